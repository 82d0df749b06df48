#include "widgets/WidgetHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QWidget>

bool IsShiftDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

bool IsCtrlDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

QRect SizedRect(int width, int height) { return QRect(0, 0, width, height); }

void CenterInRect(QRect& box, const QRect& area) {
  box.moveTo(area.left() + (area.width() - box.width()) / 2, area.top() + (area.height() - box.height()) / 2);
}

int ScreenRoom(const QWidget* window) {
  const QScreen* s = window->screen();
  if (s == nullptr) return QWIDGETSIZE_MAX;
  // Before the window manager framed the window, a title bar's height stands in for the frame.
  const int frame = qMax(window->frameGeometry().height() - window->height(),
                         window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return s->availableGeometry().height() - frame;
}

void CentreOnScreen(QWidget* window) {
  if (const QScreen* s = window->screen()) {
    const QRect frame = window->frameGeometry();
    window->move(s->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
}

void FollowStayOnTop(QWidget* window, bool onTop) {
  // Changing the style re-creates the window, which would end a modal dialog's run at
  // once; modal dialogs stay above their owner as its transient windows anyway.
  if (!window->isVisible() || window->isModal()) return;
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->show();
}

QString TimeSeparator() {
  static const QString separator = [] {
    for (const QChar c : QLocale().timeFormat(QLocale::ShortFormat)) {
      if (!c.isLetter() && !c.isSpace()) return QString(c);
    }
    return QStringLiteral(":");
  }();
  return separator;
}

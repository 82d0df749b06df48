/*
 * Applies remembered window bounds and keeps windows on screen. Capture and apply work on the
 * client geometry. FitToDesktop clamps to the union of all screens, and FitToScreen clamps a
 * visible window's frame to one screen's available area. KeepWithinScreen reruns FitToScreen on
 * every show and resize through an event filter. PlaceBesideOwner tries four sides of the owner
 * before falling back to FitToScreen.
 */
#include "widgets/FormLocationWidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/FormLocation.h"

namespace {

class TScreenKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter only observes: returning false lets the show or resize reach the window.
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) FitToScreen(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

QRect DesktopArea() {
  QRect area;
  // The union may include gaps that no screen shows. With no screens it stays empty.
  for (const QScreen* screen : QGuiApplication::screens()) area = area.united(screen->geometry());
  return area;
}

void CaptureFormLocation(TFormLocation& location, const QWidget* window) {
  // normalGeometry() is the normal-state rectangle also while maximised.
  const QRect normal = window->normalGeometry();
  // An invalid normal geometry falls back to the current geometry.
  location.Capture(normal.isValid() ? normal : window->geometry());
}

bool ApplyFormLocation(const TFormLocation& location, QWidget* window) {
  const std::optional<QRect> bounds = location.ApplyGeometry();
  if (!bounds) return false;
  // The window is brought back to its normal state before the bounds are set on it.
  if (window->isMaximized() || window->isMinimized()) window->showNormal();
  window->setGeometry(*bounds);
  return true;
}

bool RestoreFormLocation(const TFormLocation& location, QWidget* window) {
  if (!ApplyFormLocation(location, window)) return false;
  FitToDesktop(window);
  return true;
}

void FitToDesktop(QWidget* window) {
  const QRect area = DesktopArea();
  // With no screens there is nothing to fit against.
  if (area.isEmpty()) return;
  const QRect fitted = TFormLocation::FitToDesktop(window->geometry(), area);
  if (fitted != window->geometry()) window->setGeometry(fitted);
}

void FitToScreen(QWidget* window) {
  // A hidden window is left alone: moving it would stop its centring on the owner when shown.
  if (!window->isWindow() || !window->isVisible() || window->isMaximized() || window->isFullScreen()) return;
  const QRect frame = window->frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = window->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame's parts beyond the client area: the title bar and the borders.
  const QSize extra = frame.size() - window->size();
  const QSize wanted(qMin(frame.width(), area.width()), qMin(frame.height(), area.height()));
  // The minimum size wins over the screen, so a window with a large minimum can remain bigger than
  // the area.
  const QSize client = (wanted - extra).expandedTo(window->minimumSize());
  if (client != window->size()) window->resize(client);
  // The frame is measured again after the resize, because its size may have changed.
  const QSize size = window->frameGeometry().size();
  // The upper bound is kept at least at the area's edge, so a window larger than the area is
  // pinned to the left or top. For an area 1920 wide starting at 0 and a frame 800 wide at left
  // 1500, the frame moves to 1120.
  const QPoint place(qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - size.width())),
                     qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - size.height())));
  if (place != frame.topLeft()) window->move(place);
}

// The filter is a child of the window and is deleted with it.
void KeepWithinScreen(QWidget* window) { window->installEventFilter(new TScreenKeeper(window)); }

void PlaceBesideOwner(QWidget* window, const QWidget* owner) {
  const QRect ownerFrame = owner->frameGeometry();
  const QScreen* screen = owner->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  constexpr int Gap = 8;
  // top keeps a placement to either side within the area vertically, and left keeps a placement
  // above or below within it horizontally.
  const int top = qBound(area.top(), ownerFrame.top(), qMax(area.top(), area.bottom() + 1 - size.height()));
  const int left = qBound(area.left(), ownerFrame.left(), qMax(area.left(), area.right() + 1 - size.width()));
  const QPoint right(ownerFrame.right() + 1 + Gap, top);
  const QPoint leftSide(ownerFrame.left() - Gap - size.width(), top);
  const QPoint sides[] = {right, leftSide, QPoint(left, ownerFrame.bottom() + 1 + Gap),
                          QPoint(left, ownerFrame.top() - Gap - size.height())};
  for (const QPoint& place : sides) {
    // contains needs the whole frame inside the area, so a side with only partial room is passed
    // over.
    if (area.contains(QRect(place, size))) {
      window->move(place);
      return;
    }
  }
  // Compares the free space right of the owner with the space left of it; a tie goes right.
  // FitToScreen does nothing here while the window is hidden.
  const bool roomierRight = area.right() - ownerFrame.right() >= ownerFrame.left() - area.left();
  window->move(roomierRight ? right : leftSide);
  FitToScreen(window);
}

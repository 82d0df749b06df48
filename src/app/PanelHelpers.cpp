#include "app/PanelHelpers.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

QFont PixelFont(const QFont& base, int pixels, bool bold) {
  QFont f = base;
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// "Courier New" where it is installed, else the usual monospace faces of Linux desktops
// (fontconfig would stand in a thin Courier clone for it, hard to read on screen).
QFont DigestFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QStringList families;
  const QStringList installed = QFontDatabase::families();
  for (const char* name : {"Courier New", "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"}) {
    if (installed.contains(QString::fromLatin1(name))) families << QString::fromLatin1(name);
  }
  families << f.family();
  f.setFamilies(families);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setPixelSize(13);
  return f;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(readOnly);
  return edit;
}

QToolButton* NewFlatButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
  button->setStatusTip(hint);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

void SetEditText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  // Digests and properties read from their start; the file box shows the file's name at its end.
  if (edit->isReadOnly()) edit->setCursorPosition(0);
}

TDisplayBatch::TDisplayBatch(QObject* owner, const std::function<void()>& write) : Timer_(new QTimer(owner)) {
  Timer_->setSingleShot(true);
  Timer_->setInterval(DelayMs);
  QObject::connect(Timer_, &QTimer::timeout, owner, write);
}

void TDisplayBatch::Schedule() {
  if (!Timer_->isActive()) Timer_->start();
}

void TDisplayBatch::Written() { Timer_->stop(); }

#pragma once
// What the panels of the main window share: fonts, the small controls they are
// made of, and the batching of display changes.
#include <QFont>
#include <QIcon>
#include <QString>
#include <functional>

class QLineEdit;
class QObject;
class QTimer;
class QToolButton;
class QWidget;

// base at the given pixel size.
QFont PixelFont(const QFont& base, int pixels, bool bold = false);
// The monospace font of the digest boxes, 13 pixels.
QFont DigestFont();

QLineEdit* NewEdit(QWidget* parent, const QString& name, bool readOnly);
// A flat button, reached with Tab, whose hint shows in the status bar.
QToolButton* NewFlatButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& hint);
// Sets the box's text unless it already shows it. A read-only box shows its start.
void SetEditText(QLineEdit* edit, const QString& text);

// The worker's events change the display far more often than a screen can show:
// a panel collects the changes and writes them to its controls a few dozen times a
// second. Everything that reads those controls writes the pending changes first.
class TDisplayBatch {
 public:
  // write: writes the pending changes; it runs DelayMs after the first change.
  TDisplayBatch(QObject* owner, const std::function<void()>& write);
  // A change is pending.
  void Schedule();
  // The pending changes were written.
  void Written();
  static constexpr int DelayMs = 30;

 private:
  QTimer* Timer_;
};

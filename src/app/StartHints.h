#pragma once
// TStartHints: the two hints laid over the file box and the file panel until the first
// path is added: "Drag and drop your files and folders" and "Hold SHIFT to compare to
// next or CTRL to compare two files", in navy on the colour of a text box, or in a
// shade of navy that reads on it (a dark theme's boxes are dark).
#include <QWidget>

class TStartHints : public QWidget {
  Q_OBJECT
 public:
  explicit TStartHints(QWidget* parent);

  // Hides the hints for the rest of the run.
  void HideHints();
  // Covers area (in the parent's coordinates) while the hints show.
  void Cover(const QRect& area);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QWidget* NewHint(const char* name, const char* caption, int pixels, int height);
  void ApplyColours();

  QWidget* Panel_DragAndDrop = nullptr;
  QWidget* Panel_HoldControl = nullptr;
};

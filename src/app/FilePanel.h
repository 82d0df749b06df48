#pragma once
// TFilePanel: the file box (the full path of the file last started, or one typed
// by the user) with the rehash button at its right, above the frame that shows
// the file's size, attributes and times. Enter in the file box asks for a rehash,
// Escape for a skip.
#include <QWidget>
#include <optional>

#include "app/PanelHelpers.h"
#include "engine/HashList.h"
#include "util/FileProperties.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;

class TFilePanel : public QWidget {
  Q_OBJECT
 public:
  // rehash: the command of the button beside the file box.
  explicit TFilePanel(QAction* rehash, QWidget* parent = nullptr);

  void ShowFileName(const QString& name);
  void ShowProperties(const TFileProperties& properties);
  // Empties the file box and the four boxes of the frame.
  void Clear();
  // Writes pending changes to the boxes now.
  void Flush();
  // The file box's text, as typed.
  QString FileName();
  // The file box, then each label with a blank and its box, then "type: digest" for each
  // of the digests; every line ends in CR LF.
  QString InformationText(const THashList& digests = THashList());
  // From the top of the file box to the bottom of the frame, in the panel's coordinates.
  QRect BoxesArea() const;

 signals:
  void EnterPressed();
  void EscapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFileInfo();

  QLineEdit* EditFile = nullptr;
  QFrame* GroupBoxFileInfo = nullptr;
  QLabel* LabelFileSize = nullptr;
  QLineEdit* EditFileSize = nullptr;
  QLabel* LabelAttributes = nullptr;
  QLineEdit* EditAttributes = nullptr;
  QLabel* LabelFileTimeCreated = nullptr;
  QLineEdit* EditFileTimeCreated = nullptr;
  QLabel* LabelFileTimeModified = nullptr;
  QLineEdit* EditFileTimeModified = nullptr;

  struct TPending {
    std::optional<QString> FileName;
    enum { None, Clear, Show } Boxes = None;
    TFileProperties Properties;
  } Pending_;
  TDisplayBatch Batch_;
};

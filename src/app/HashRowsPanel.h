#pragma once
// THashRowsPanel: one row per digest type, in the type table's order. A row is a
// select button, a tick box with the type's label, the digest box, a copy and a
// compare button. The ticks choose what the worker computes for the next files;
// the boxes show the digests of the last file or text, in the case chosen by the user.
// The ten rows are always shown; the types after them only when the user chose them.
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "app/PanelHelpers.h"
#include "engine/HashList.h"
#include "engine/HashTypes.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QToolButton;

class THashRowsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit THashRowsPanel(QWidget* parent = nullptr);

  // Appends " (<type name>)" to the hints of the copy and compare buttons: once,
  // after the window's texts were translated.
  void NameTypesInHints();

  // The ticked rows among those shown.
  THashTypes TickedTypes() const;
  // Ticks exactly the types of the set; TickedTypesChanged is not emitted.
  void SetTickedTypes(THashTypes types);
  // The ten and the types beyond them shown as rows.
  THashTypes ShownTypes() const { return Shown_; }
  // Shows the rows of the types beyond the ten that are in the set and hides the others.
  // With tickNew, rows that were hidden start ticked and TickedTypesChanged is emitted
  // when the ticked set changed.
  void ShowMoreTypes(THashTypes more, bool tickNew);

  // Each box := the list's digest of its type in the given case (empty when the list has none).
  // The list is kept until the boxes are written, not copied: a finished file's shares its record.
  void ShowDigests(std::shared_ptr<const THashList> hashes, bool upperCase);
  void ClearDigests();
  // Re-cases the digests shown (ASCII letters only).
  void ConvertDigestCase(bool upperCase);
  // The digest box's text as shown.
  QString DigestText(THashType type);
  // Empties the list, then stores under its type the text of each ticked row whose box is not empty.
  void CollectDigests(THashList& hashes);
  // The row a command without a row of its own works on: the row holding the keyboard
  // focus, else the first ticked row that shows a digest, else the first ticked row.
  THashType CommandType() const;
  // Writes pending digests to the boxes now.
  void Flush();

 signals:
  // A tick box changed, or a select button left its row alone ticked.
  void TickedTypesChanged();
  // A copy button put its row's digest on the clipboard.
  void DigestCopied(THashType type);
  // A compare button was clicked.
  void CompareRequested(THashType type);
  // The context menu of a tick box, at a global position.
  void TickMenuRequested(const QPoint& position);

 private:
  struct THashRow {
    QLineEdit* DigestEdit = nullptr;
    QCheckBox* CheckBox = nullptr;
    QToolButton* CopyButton = nullptr;
    QToolButton* CompareButton = nullptr;
    QToolButton* SelectButton = nullptr;
    std::array<QWidget*, 5> Controls() const;
  };
  void BuildRow(THashType type, int line, const QFont& tickFont, const QFont& digestFont);
  void FitTickBoxes();
  void SelectOnly(THashType type);
  void CopyDigest(THashType type);
  THashRow& Row(THashType type) { return Rows_[static_cast<size_t>(type)]; }
  const THashRow& Row(THashType type) const { return Rows_[static_cast<size_t>(type)]; }

  std::array<THashRow, HashTypeCount> Rows_{};  // indexed by type; htNone stays empty
  THashTypes Shown_ = AllHashTypes();
  QGridLayout* Grid_ = nullptr;
  struct TPendingDigests {
    std::shared_ptr<const THashList> Hashes;  // nullptr: none
    bool UpperCase = false;
  };
  std::optional<TPendingDigests> Pending_;
  TDisplayBatch Batch_;
};

// The rows in a frameless area that scrolls them vertically when the window may not be
// as tall as all of them (a short screen with many rows chosen). A control of the rows
// that takes the keyboard focus is scrolled into view.
class THashRowsScroll : public QScrollArea {
  Q_OBJECT
 public:
  THashRowsScroll(THashRowsPanel* rows, QWidget* parent);

  // As tall as the rows, but at most limit (and at least a few rows); returns by how
  // many pixels the area grew (or shrank).
  int FitHeight(int limit);
  // Room for the rows and, when they scroll, the scroll bar beside them.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int ScrollBarRoom() const;
  bool Scrolls_ = false;  // fitted lower than the rows: the scroll bar takes room beside them
};

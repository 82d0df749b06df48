#pragma once
// The rows of the verify window: one per listed file as it is checked, each line
// not understood in its place, and the file being read as a last row that shows
// its progress. Rows are appended in batches; nothing is ever re-sorted.
// "Failures only" is a filter of the model itself, over an index of the failed
// rows that grows with them, so that switching it costs nothing at a million rows.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <array>
#include <vector>

#include "dialogs/VerifyRowStore.h"
#include "verify/VerifyRunner.h"

class TVerifyTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { ColumnLine, ColumnName, ColumnType, ColumnStatus, ColumnExpected, ColumnComputed, ColumnCount };
  static constexpr int StatusCount = int(TVerifyStatus::Cancelled) + 1;
  // The most characters a cell shows of a name or line; a longer one shows its
  // start and end.
  static constexpr int MaxCellChars = 1000;

  explicit TVerifyTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Clear();
  void Append(std::vector<TVerifyRow> rows);
  // The file being read, from the runner's progress; none when its line is 0.
  void SetCurrent(const TVerifyProgress& progress);
  // Shows only the rows that did not come out OK (and the file being read).
  void SetFailuresOnly(bool on);
  bool FailuresOnly() const { return FailuresOnly_; }
  // The status colours and pictures are chosen to read well on background.
  void SetColours(const QColor& background, const QColor& text);

  // Checked rows, counted from the first, whatever the filter shows.
  TVerifyRow Row(int row) const { return Rows_.Row(size_t(row)); }
  int CheckedRows() const { return int(Rows_.Size()); }
  int Count(TVerifyStatus status) const { return Counts_[size_t(status)]; }
  size_t MemoryBytes() const;
  // The lines digrexsum -c prints on standard output for the rows so far, each
  // ended with a line break; with the filter on, those of the rows it shows,
  // which are the lines digrexsum -c --quiet prints.
  QString ReportText() const;

  static QString StatusText(TVerifyStatus status);
  static bool IsFailure(TVerifyStatus status) { return status != TVerifyStatus::Ok; }
  QColor StatusColour(TVerifyStatus status) const { return Colours_[size_t(status)]; }

 private:
  bool HasCurrent() const { return Current_.CurrentLine > 0; }
  int ShownRows() const { return FailuresOnly_ ? int(Failed_.size()) : int(Rows_.Size()); }
  QVariant CurrentData(int column, int role) const;
  QVariant RowData(size_t row, int column, int role) const;
  QString ReportVerdict(size_t row) const;

  std::array<QIcon, StatusCount> Icons_;
  std::array<QColor, StatusCount> Colours_;
  QIcon CheckingIcon_;
  TVerifyRowStore Rows_;
  std::vector<uint32_t> Failed_;  // rows that are no OK, in order
  std::array<int, StatusCount> Counts_{};
  bool FailuresOnly_ = false;
  TVerifyProgress Current_;
  int CurrentPercent_ = 0;
};

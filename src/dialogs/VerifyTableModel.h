#pragma once
// The rows of the verify window: one per listed file as it is checked, each line
// not understood in its place, and the file being read as a last row that shows
// its progress. Rows are appended in batches; nothing is ever re-sorted.
// The filter (every row, failures only, or one status) is the model's own, over
// an index of the rows it shows that grows with them: the failed rows' index
// is kept all along, so that switching to it costs nothing at a million rows.
// An audit's rows add NEW and MOVED ("old → new") and give the report
// digrexsum --audit prints.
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
  static constexpr int StatusCount = int(TVerifyStatus::Moved) + 1;
  // Filters besides one status (0 to StatusCount - 1).
  static constexpr int FilterAll = -1;
  static constexpr int FilterFailures = -2;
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
  // Shows every row, the rows that did not come out OK, or the rows of one
  // status; the file being read is shown whatever the filter.
  void SetFilter(int filter);
  int Filter() const { return Filter_; }
  // The report is digrexsum --audit's rather than digrexsum -c's.
  void SetAudit(bool on) { Audit_ = on; }
  // The status colours and pictures are chosen to read well on background.
  void SetColours(const QColor& background, const QColor& text);

  // Checked rows, counted from the first, whatever the filter shows.
  TVerifyRow Row(int row) const { return Rows_.Row(size_t(row)); }
  int CheckedRows() const { return int(Rows_.Size()); }
  int Count(TVerifyStatus status) const { return Counts_[size_t(status)]; }
  size_t MemoryBytes() const;
  // The lines digrexsum -c prints on standard output for the rows so far, each
  // ended with a line break (digrexsum --audit's for an audit); filtered, those
  // of the rows shown: with failures only, the lines of --quiet.
  QString ReportText() const;

  static QString StatusText(TVerifyStatus status);
  static bool IsFailure(TVerifyStatus status) { return status != TVerifyStatus::Ok; }
  QColor StatusColour(TVerifyStatus status) const { return Colours_[size_t(status)]; }

 private:
  bool HasCurrent() const { return Current_.CurrentLine > 0; }
  // The rows shown, when not every row is.
  const std::vector<uint32_t>* Shown() const {
    return Filter_ == FilterAll ? nullptr : Filter_ == FilterFailures ? &Failed_ : &Selected_;
  }
  int ShownRows() const { return Shown() != nullptr ? int(Shown()->size()) : int(Rows_.Size()); }
  bool Shows(TVerifyStatus status) const {
    return Filter_ == FilterAll || (Filter_ == FilterFailures ? IsFailure(status) : int(status) == Filter_);
  }
  QString ReportLine(size_t row) const;
  QVariant CurrentData(int column, int role) const;
  QVariant RowData(size_t row, int column, int role) const;

  std::array<QIcon, StatusCount> Icons_;
  std::array<QColor, StatusCount> Colours_;
  QIcon CheckingIcon_;
  TVerifyRowStore Rows_;
  std::vector<uint32_t> Failed_;    // rows that are no OK, in order
  std::vector<uint32_t> Selected_;  // with a filter of one status, its rows
  std::array<int, StatusCount> Counts_{};
  int Filter_ = FilterAll;
  bool Audit_ = false;
  TVerifyProgress Current_;
  int CurrentPercent_ = 0;
};

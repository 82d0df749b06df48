#pragma once
// The rows of the verify window: one per listed file as it is checked, each line
// not understood in its place, and the file being read as a last row that shows
// its progress. Rows are appended in batches; nothing is ever re-sorted.
#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <vector>

#include "verify/VerifyRunner.h"

class TVerifyTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { ColumnLine, ColumnName, ColumnType, ColumnStatus, ColumnExpected, ColumnComputed, ColumnCount };
  // Data role: true for the rows "failures only" keeps.
  static constexpr int FailureRole = Qt::UserRole + 1;
  static constexpr int StatusCount = int(TVerifyStatus::Skipped) + 1;

  explicit TVerifyTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Clear();
  void Append(std::vector<TVerifyRow> rows);
  // The file being read (line 0: none) and how far it is, 0..100.
  void SetCurrent(int line, const QString& name, int percent);

  const TVerifyRow& Row(int row) const { return Rows_[size_t(row)]; }
  int CheckedRows() const { return int(Rows_.size()); }
  int Count(TVerifyStatus status) const { return Counts_[size_t(status)]; }
  // The lines digrexsum -c prints on standard output for the rows so far, each
  // ended with a line break.
  QString ReportText() const;

  static QString StatusText(TVerifyStatus status);
  static QColor StatusColour(TVerifyStatus status);
  static QIcon StatusIcon(TVerifyStatus status);

 private:
  bool HasCurrent() const { return CurrentLine_ > 0; }
  QVariant CurrentData(int column, int role) const;

  // Made once: an icon made anew for each cell painted decodes its pictures again.
  std::array<QIcon, StatusCount> Icons_;
  QIcon CheckingIcon_;
  std::vector<TVerifyRow> Rows_;
  std::array<int, StatusCount> Counts_{};
  int CurrentLine_ = 0;
  QString CurrentName_;
  int CurrentPercent_ = 0;
};

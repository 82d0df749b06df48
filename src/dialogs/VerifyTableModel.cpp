#include "dialogs/VerifyTableModel.h"

#include <QColor>
#include <QIcon>

#include "i18n/ResourceStrings.h"
#include "checksums/VerifyReport.h"
#include "widgets/Icons.h"

namespace {

QString TypeText(const TVerifyRow& row) {
  if (row.Matched != htNone) return HashTypeToName(row.Matched);
  QStringList names;
  for (THashType t : HashTypesIn(row.Candidates)) names << HashTypeToName(t);
  return names.join(u'/');
}

bool IsFailure(TVerifyStatus status) { return status != TVerifyStatus::Ok && status != TVerifyStatus::Skipped; }

}  // namespace

TVerifyTableModel::TVerifyTableModel(QObject* parent)
    : QAbstractTableModel(parent), CheckingIcon_(ThemeIcon("view-refresh", QStyle::SP_BrowserReload)) {
  for (int status = 0; status < StatusCount; ++status) Icons_[size_t(status)] = StatusIcon(TVerifyStatus(status));
}

int TVerifyTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(Rows_.size()) + (HasCurrent() ? 1 : 0);
}

int TVerifyTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TVerifyTableModel::StatusText(TVerifyStatus status) {
  static constexpr rs::Id Texts[StatusCount] = {rs::fverify_sstatusok,         rs::fverify_sstatusfailed,
                                                rs::fverify_sstatusmissing,    rs::fverify_sstatusunreadable,
                                                rs::fverify_sstatusnotunderstood, rs::fverify_sstatusskipped};
  return RS(Texts[int(status)]);
}

QColor TVerifyTableModel::StatusColour(TVerifyStatus status) {
  static const QColor Colours[StatusCount] = {QColor(0x1b, 0x7f, 0x37), QColor(0xc6, 0x28, 0x28),
                                              QColor(0xb2, 0x5e, 0x00), QColor(0x8e, 0x24, 0xaa),
                                              QColor(0x60, 0x60, 0x60), QColor(0x60, 0x60, 0x60)};
  return Colours[int(status)];
}

QIcon TVerifyTableModel::StatusIcon(TVerifyStatus status) {
  switch (status) {
    case TVerifyStatus::Ok: return ThemeIcon("emblem-ok-symbolic", QStyle::SP_DialogApplyButton);
    case TVerifyStatus::Failed: return ThemeIcon("dialog-error", QStyle::SP_MessageBoxCritical);
    case TVerifyStatus::Missing: return ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView);
    case TVerifyStatus::Unreadable: return ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning);
    case TVerifyStatus::NotUnderstood: return ThemeIcon("dialog-question", QStyle::SP_MessageBoxQuestion);
    case TVerifyStatus::Skipped: return ThemeIcon("media-skip-forward", QStyle::SP_MediaSkipForward);
  }
  return {};
}

QVariant TVerifyTableModel::CurrentData(int column, int role) const {
  if (role == Qt::DisplayRole && column == ColumnLine) return CurrentLine_;
  if (role == Qt::DisplayRole && column == ColumnName) return CurrentName_;
  if (role == Qt::DisplayRole && column == ColumnStatus)
    return RSFormat(rs::fverify_sstatuschecking, {QString::number(CurrentPercent_)});
  if (role == Qt::DecorationRole && column == ColumnStatus) return CheckingIcon_;
  if (role == FailureRole) return true;
  return {};
}

QVariant TVerifyTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (size_t(index.row()) >= Rows_.size()) return CurrentData(index.column(), role);
  const TVerifyRow& row = Rows_[size_t(index.row())];
  if (role == FailureRole) return IsFailure(row.Status);
  if (role == Qt::TextAlignmentRole && index.column() == ColumnLine)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (index.column() == ColumnStatus && role == Qt::ForegroundRole) return StatusColour(row.Status);
  if (index.column() == ColumnStatus && role == Qt::DecorationRole) return Icons_[size_t(row.Status)];
  if (role == Qt::ToolTipRole && !row.Detail.isEmpty()) return row.Detail;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case ColumnLine: return row.LineNumber;
    case ColumnName: return row.Name;
    case ColumnType: return row.Status == TVerifyStatus::NotUnderstood ? QString() : TypeText(row);
    case ColumnStatus:
      return row.Detail.isEmpty() ? StatusText(row.Status) : StatusText(row.Status) + QStringLiteral(": ") + row.Detail;
    case ColumnExpected: return row.Expected;
    case ColumnComputed: return row.Computed;
    default: return {};
  }
}

QVariant TVerifyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static constexpr rs::Id Captions[ColumnCount] = {rs::fverify_scolline,   rs::fverify_scolname,
                                                   rs::fverify_scoltype,   rs::fverify_scolstatus,
                                                   rs::fverify_scolexpected, rs::fverify_scolcomputed};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return RS(Captions[section]);
}

void TVerifyTableModel::Clear() {
  beginResetModel();
  Rows_.clear();
  Counts_.fill(0);
  CurrentLine_ = 0;
  endResetModel();
}

void TVerifyTableModel::Append(std::vector<TVerifyRow> rows) {
  if (rows.empty()) return;
  const bool hadCurrent = HasCurrent();
  if (hadCurrent) {
    // The file being read becomes a finished row; the rest are new.
    const int last = int(Rows_.size());
    Rows_.push_back(std::move(rows.front()));
    ++Counts_[size_t(Rows_.back().Status)];
    CurrentLine_ = 0;
    emit dataChanged(index(last, 0), index(last, ColumnCount - 1));
    rows.erase(rows.begin());
    if (rows.empty()) return;
  }
  const int first = int(Rows_.size());
  beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
  for (TVerifyRow& row : rows) {
    ++Counts_[size_t(row.Status)];
    Rows_.push_back(std::move(row));
  }
  endInsertRows();
}

void TVerifyTableModel::SetCurrent(int line, const QString& name, int percent) {
  const int row = int(Rows_.size());
  if (line <= 0) {
    if (!HasCurrent()) return;
    beginRemoveRows(QModelIndex(), row, row);
    CurrentLine_ = 0;
    endRemoveRows();
    return;
  }
  if (!HasCurrent()) {
    beginInsertRows(QModelIndex(), row, row);
    CurrentLine_ = line;
    CurrentName_ = name;
    CurrentPercent_ = percent;
    endInsertRows();
    return;
  }
  CurrentLine_ = line;
  CurrentName_ = name;
  CurrentPercent_ = percent;
  emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString TVerifyTableModel::ReportText() const {
  QString text;
  for (const TVerifyRow& row : Rows_)
    if (row.Reported()) text += VerifyReportLine(row.Name, row.Verdict) + u'\n';
  return text;
}

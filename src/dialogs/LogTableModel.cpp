/*
 * Holds the log viewer's rows and hands them to the views in timed batches. AddFile appends a
 * record at once but only schedules a flush, and UpdateFile marks a row filled and, for a row the
 * views already have, widens a dirty range. Flush, run by a single-shot timer no more often than
 * every FlushIntervalMs, reports the dirty range with one dataChanged and then inserts every row
 * added since with one beginInsertRows. Views see only the Committed_ rows, while CellText reaches
 * unflushed rows too.
 */
#include "dialogs/LogTableModel.h"

#include "engine/HashTypes.h"
#include "util/TextFormat.h"

namespace {
// Rows reach the views at most ten times a second: a stream of files repaints the table
// no more often than a reader can follow, while a file after a quiet spell shows at once.
constexpr int FlushIntervalMs = 100;

// Sizes are right-aligned so their digits line up; every other column starts at the left.
Qt::Alignment CellAlignment(int column) {
  return (column == TLogTableModel::ColumnSize ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
}  // namespace

TLogTableModel::TLogTableModel(QObject* parent) : QAbstractTableModel(parent) {
  Captions_ << QStringLiteral("#") << QStringLiteral("File") << QStringLiteral("Size");
  for (THashType t : EveryKnownHashType()) Captions_ << HashTypeToName(t);
  FlushTimer_.setSingleShot(true);
  connect(&FlushTimer_, &QTimer::timeout, this, &TLogTableModel::Flush);
}

// Committed_, not TotalRows: rows added since the last Flush stay hidden from views until Flush
// inserts them.
int TLogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Committed_; }

int TLogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TLogTableModel::CellText(int row, int column) const {
  if (row < 0 || row >= TotalRows()) return {};
  const THashFile& r = *Rows_[static_cast<size_t>(row)];
  const bool filled = Filled_[static_cast<size_t>(row)];
  switch (column) {
    case ColumnNumber:
      return QString::number(row + 1);
    case ColumnFile:
      return r.FileName;
    case ColumnSize:
      // Size and digests stay blank until UpdateFile marks the row filled; an invalid size stays
      // blank even then.
      return filled && r.Properties.Valid ? FormatThousands(QLatin1Char(','), r.Properties.Size) : QString();
    default:
      if (column < FirstDigestColumn || column >= ColumnCount || !filled) return {};
      // Column FirstDigestColumn is type 1, so column 5 asks GetHash(3); DigestColumn maps a type
      // back to its column.
      return r.Hashes.GetHash(column - FirstDigestColumn + 1);
  }
}

QVariant TLogTableModel::data(const QModelIndex& index, int role) const {
  // Rows past Committed_ give nothing, matching what rowCount told the views.
  if (!index.isValid() || index.row() >= Committed_) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return QVariant(CellAlignment(index.column()));
  return {};
}

QVariant TLogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  if (role == Qt::DisplayRole) return Captions_[section];
  // Over the side its cells keep; both mirror in a right-to-left window (FormLogViewer.cpp).
  if (role == Qt::TextAlignmentRole) return QVariant(CellAlignment(section));
  return {};
}

bool TLogTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return false;
  Captions_[section] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}

Qt::ItemFlags TLogTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TLogTableModel::AddFile(const THashFilePtr& record) {
  // The index taken before the push, so the first record gets 0 and each next one its own row.
  record->LogIndex = TotalRows();
  Rows_.push_back(record);
  Filled_.push_back(false);
  ScheduleFlush();
}

void TLogTableModel::UpdateFile(const THashFile* record) {
  const int row = record->LogIndex;
  // A record whose LogIndex no longer points back at itself, as after ClearRows, is ignored.
  if (row < 0 || row >= TotalRows() || Rows_[static_cast<size_t>(row)].get() != record) return;
  Filled_[static_cast<size_t>(row)] = true;
  // An uncommitted row needs no dataChanged: Flush inserts it already filled.
  if (row < Committed_) {
    // The dirty range spans every row between: updating rows 7 and then 2 reports rows 2 to 7 in
    // one signal.
    DirtyFirst_ = DirtyFirst_ < 0 ? row : qMin(DirtyFirst_, row);
    DirtyLast_ = qMax(DirtyLast_, row);
    ScheduleFlush();
  }
}

void TLogTableModel::ClearRows() {
  // Stopped first so that no pending flush runs against the emptied rows.
  FlushTimer_.stop();
  beginResetModel();
  std::vector<THashFilePtr>().swap(Rows_);  // their room too
  std::vector<bool>().swap(Filled_);
  Committed_ = 0;
  DirtyFirst_ = DirtyLast_ = -1;
  endResetModel();
}

void TLogTableModel::Flush() {
  FlushTimer_.stop();
  SinceFlush_.start();
  if (DirtyFirst_ >= 0) {
    // Changes go out before the insertion; every dirty row is below Committed_, so its indexes are
    // valid then.
    emit dataChanged(index(DirtyFirst_, 0), index(DirtyLast_, ColumnCount - 1));
    DirtyFirst_ = DirtyLast_ = -1;
  }
  const int total = TotalRows();
  if (total > Committed_) {
    beginInsertRows(QModelIndex(), Committed_, total - 1);
    Committed_ = total;
    endInsertRows();
  }
}

void TLogTableModel::ScheduleFlush() {
  if (FlushTimer_.isActive()) return;
  // Never flushed counts as a full interval ago, so the first row shows at once. Otherwise the
  // delay is 100 ms minus the time since: a flush 30 ms ago waits 70 ms, one 250 ms ago waits 0.
  const qint64 since = SinceFlush_.isValid() ? SinceFlush_.elapsed() : FlushIntervalMs;
  FlushTimer_.start(static_cast<int>(qMax<qint64>(0, FlushIntervalMs - since)));
}

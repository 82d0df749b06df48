/*
 * Presents a verify or audit run as table rows: the finished ones from a TVerifyRowStore and,
 * last, the file being read. Append stores finished rows, counts them per status and records their
 * numbers in Failed_, and in Selected_ when they match a status filter; Shown() gives the row
 * numbers a filter picks, or null when every row is shown, and data maps view rows through it.
 * SetCurrent adds, refreshes or removes the extra last row, and Append removes it before
 * inserting. SetColours recolours the status texts and icons for the background, and ReportText
 * turns the rows into report lines.
 */
#include "dialogs/VerifyTableModel.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>

#include "i18n/ResourceStrings.h"
#include "checksums/VerifyReport.h"
#include "verify/Audit.h"
#include "widgets/Contrast.h"
#include "widgets/Icons.h"

namespace {

QString TypeText(THashType matched, THashTypes candidates) {
  // A known type gives its own name; otherwise the candidate types' names are joined with '/', as
  // "A/B" for two.
  if (matched != htNone) return HashTypeToName(matched);
  QStringList names;
  for (THashType t : HashTypesIn(candidates)) names << HashTypeToName(t);
  return names.join(u'/');
}

// Both digests of a row in one letter case: upper only where the list wrote its
// digest in upper case.
bool ShowUpperCase(const QString& expected) {
  // Digits do not decide: "AB12" gives true, "ab12" and "1234" give false, and any lower-case
  // letter gives false at once.
  bool upper = false;
  for (QChar c : expected) {
    if (c >= u'a' && c <= u'z') return false;
    upper = upper || (c >= u'A' && c <= u'Z');
  }
  return upper;
}

// Each status gets ThemeIcon of a name and a QStyle picture; a value that none of the cases names
// gives an empty icon.
QIcon StatusPicture(TVerifyStatus status) {
  switch (status) {
    case TVerifyStatus::Ok: return ThemeIcon("emblem-ok-symbolic", QStyle::SP_DialogApplyButton);
    case TVerifyStatus::Failed: return ThemeIcon("dialog-error", QStyle::SP_MessageBoxCritical);
    case TVerifyStatus::Missing: return ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView);
    case TVerifyStatus::Unreadable: return ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning);
    case TVerifyStatus::NotUnderstood: return ThemeIcon("dialog-question", QStyle::SP_MessageBoxQuestion);
    case TVerifyStatus::Skipped: return ThemeIcon("media-skip-forward", QStyle::SP_MediaSkipForward);
    case TVerifyStatus::Cancelled: return ThemeIcon("process-stop", QStyle::SP_BrowserStop);
    case TVerifyStatus::New: return ThemeIcon("list-add", QStyle::SP_FileIcon);
    case TVerifyStatus::Moved: return ThemeIcon("go-next-symbolic", QStyle::SP_ArrowForward);
  }
  return {};
}

// Lightness above 200 with saturation below 80, both on QColor's 0 to 255 scale.
bool IsLightGrey(const QColor& pixel) { return pixel.lightness() > 200 && pixel.hslSaturation() < 80; }

// Every visible pixel grey: a symbolic picture, which the icon engine may already
// have drawn in a dark palette's light text colour. It has no marks of its own.
bool IsGrey(const QImage& image) {
  // Fully transparent pixels are ignored; a single visible pixel of saturation 80 or more makes
  // the picture coloured.
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) > 0 && QColor::fromRgba(line[x]).hslSaturation() >= 80) return false;
  }
  return true;
}

// The picture in colour, its white marks (the "!" in a red disc) in the
// background's colour: a symbolic picture drawn for light backgrounds would all
// but vanish on a dark one, and so would a dark red disc.
QIcon Tinted(const QIcon& icon, const QColor& colour, const QColor& background) {
  QIcon tinted;
  // One pixmap per common icon size; a size for which the icon gives no image is left out.
  for (int size : {16, 22, 32, 48}) {
    QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    const bool symbolic = IsGrey(image);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = QColor::fromRgba(line[x]);
        // In a coloured picture the light grey pixels are its marks and take the background; every
        // other pixel, and every pixel of a symbolic picture, takes the colour, and alpha is kept
        // so the shape stays.
        const bool mark = !symbolic && IsLightGrey(pixel);
        const QColor ink = mark ? background : colour;
        line[x] = qRgba(ink.red(), ink.green(), ink.blue(), pixel.alpha());
      }
    }
    tinted.addPixmap(QPixmap::fromImage(image));
  }
  return tinted;
}

// The hues of the statuses, as seen on a light background.
const QColor StatusHues[TVerifyTableModel::StatusCount] = {
    QColor(0x1b, 0x7f, 0x37), QColor(0xc6, 0x28, 0x28), QColor(0xb2, 0x5e, 0x00), QColor(0x8e, 0x24, 0xaa),
    QColor(0x60, 0x60, 0x60), QColor(0x60, 0x60, 0x60), QColor(0x60, 0x60, 0x60), QColor(0x15, 0x65, 0xc0),
    QColor(0x00, 0x79, 0x6b)};

// The audit's category of a row that is none of skipped, cancelled or not understood.
TAuditCategory CategoryOf(TVerifyStatus status) {
  switch (status) {
    case TVerifyStatus::Ok: return TAuditCategory::Ok;
    case TVerifyStatus::Failed: return TAuditCategory::Changed;
    case TVerifyStatus::Missing: return TAuditCategory::Missing;
    case TVerifyStatus::New: return TAuditCategory::New;
    case TVerifyStatus::Moved: return TAuditCategory::Moved;
    default: return TAuditCategory::Unreadable;
  }
}

}  // namespace

TVerifyTableModel::TVerifyTableModel(QObject* parent) : QAbstractTableModel(parent) {
  // Colours for a white background and black text, until SetColours is called again.
  SetColours(Qt::white, Qt::black);
}

void TVerifyTableModel::SetColours(const QColor& background, const QColor& text) {
  for (int status = 0; status < StatusCount; ++status) {
    // StatusHues is indexed by int(status), like StatusText's table; each hue becomes what
    // ReadableOn gives for this background, and the icon is tinted in that same colour.
    Colours_[size_t(status)] = ReadableOn(StatusHues[status], background);
    Icons_[size_t(status)] = Tinted(StatusPicture(TVerifyStatus(status)), Colours_[size_t(status)], background);
  }
  CheckingIcon_ = Tinted(ThemeIcon("view-refresh", QStyle::SP_BrowserReload), ReadableOn(text, background), background);
  // Existing rows repaint with the new colours; with no rows index(-1, …) would be invalid, so
  // nothing is sent.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TVerifyTableModel::rowCount(const QModelIndex& parent) const {
  // The shown rows, plus one while a file is being read.
  return parent.isValid() ? 0 : ShownRows() + (HasCurrent() ? 1 : 0);
}

int TVerifyTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TVerifyTableModel::StatusText(TVerifyStatus status) {
  // Indexed by int(status); the entries must stay in TVerifyStatus's order.
  static constexpr rs::Id Texts[StatusCount] = {
      rs::fverify_sstatusok,         rs::fverify_sstatusfailed,  rs::fverify_sstatusmissing,
      rs::fverify_sstatusunreadable, rs::fverify_sstatusnotunderstood, rs::fverify_sstatusskipped,
      rs::fverify_sstatuscancelled, rs::fverify_sstatusnew,           rs::fverify_sstatusmoved};
  return RS(Texts[int(status)]);
}

QVariant TVerifyTableModel::CurrentData(int column, int role) const {
  if (role == Qt::TextAlignmentRole && column == ColumnLine) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // The status cell of the file being read always shows the checking icon.
  if (role == Qt::DecorationRole && column == ColumnStatus) return CheckingIcon_;
  if (role != Qt::DisplayRole) return {};
  const QString& expected = Current_.CurrentExpected;
  switch (column) {
    case ColumnLine: return Current_.CurrentLine;
    case ColumnName:
      // A long name keeps MaxCellChars / 2 units from each end around "…"; for a limit of 200, 100
      // and 100.
      return Current_.Current.size() <= MaxCellChars
                 ? Current_.Current
                 : Current_.Current.left(MaxCellChars / 2) + QChar(0x2026) + Current_.Current.right(MaxCellChars / 2);
    case ColumnType: return TypeText(htNone, Current_.CurrentCandidates);
    case ColumnStatus: return RSFormat(rs::fverify_sstatuschecking, {QString::number(CurrentPercent_)});
    case ColumnExpected: return ApplyDigestCase(expected, ShowUpperCase(expected));
    // The computed column stays empty, as no digest exists before the file is finished.
    default: return {};
  }
}

QVariant TVerifyTableModel::RowData(size_t row, int column, int role) const {
  const TVerifyStatus status = Rows_.Status(row);
  if (role == Qt::TextAlignmentRole && column == ColumnLine) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // Colour and icon belong to the status cell only; the tooltip below, the row's detail, is on
  // every cell.
  if (column == ColumnStatus && role == Qt::ForegroundRole) return Colours_[size_t(status)];
  if (column == ColumnStatus && role == Qt::DecorationRole) return Icons_[size_t(status)];
  if (role == Qt::ToolTipRole) {
    const QString detail = Rows_.Detail(row);
    return detail.isEmpty() ? QVariant() : QVariant(detail);
  }
  if (role != Qt::DisplayRole) return {};
  switch (column) {
    case ColumnLine: return Rows_.Line(row) > 0 ? QVariant(Rows_.Line(row)) : QVariant();  // NEW: no line
    case ColumnName:
      // A moved file shows both names, each cut to half the limit so the pair stays near one
      // name's width.
      if (status == TVerifyStatus::Moved)
        return Rows_.CellName(row, MaxCellChars / 2) + QStringLiteral(" → ") +
               Rows_.CellNewName(row, MaxCellChars / 2);
      return Rows_.CellName(row, MaxCellChars);
    case ColumnType:
      return status == TVerifyStatus::NotUnderstood ? QString() : TypeText(Rows_.Matched(row), Rows_.Candidates(row));
    case ColumnStatus: {
      const QString detail = Rows_.Detail(row);
      return detail.isEmpty() ? StatusText(status) : StatusText(status) + QStringLiteral(": ") + detail;
    }
    case ColumnExpected:
    case ColumnComputed: {
      const QString expected = Rows_.Expected(row);
      const bool upper = ShowUpperCase(expected);
      // Both digests take the case that ShowUpperCase finds in the listed digest, so the two cells
      // of a row are shown in one letter case.
      return ApplyDigestCase(column == ColumnExpected ? expected : Rows_.Computed(row), upper);
    }
    default: return {};
  }
}

QVariant TVerifyTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0) return {};
  // At or past ShownRows is the row of the file being read, of which rowCount allows at most one.
  if (index.row() >= ShownRows()) return CurrentData(index.column(), role);
  // With a filter, view row i is stored row (*Shown())[i]; without one, the same number.
  const size_t row = Shown() != nullptr ? (*Shown())[size_t(index.row())] : size_t(index.row());
  return RowData(row, index.column(), role);
}

QVariant TVerifyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static constexpr rs::Id Captions[ColumnCount] = {rs::fverify_scolline,   rs::fverify_scolname,
                                                   rs::fverify_scoltype,   rs::fverify_scolstatus,
                                                   rs::fverify_scolexpected, rs::fverify_scolcomputed};
  // Captions are in column order; only horizontal display text is given.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return RS(Captions[section]);
}

void TVerifyTableModel::Clear() {
  // Filter_ is kept across Clear, so a new run starts with the filter chosen; Append refills
  // Selected_ as rows come.
  beginResetModel();
  Rows_.Clear();
  Failed_ = {};
  Selected_ = {};
  Counts_.fill(0);
  Current_ = TVerifyProgress();
  endResetModel();
}

void TVerifyTableModel::SetFilter(int filter) {
  // Choosing the filter already set returns before any model reset.
  if (filter == Filter_) return;
  beginResetModel();
  Filter_ = filter;
  Selected_ = {};
  // Only a filter of 0 or more names a status; a negative one leaves Selected_ empty. The whole
  // store is scanned once per change.
  if (filter >= 0)
    for (size_t row = 0; row < Rows_.Size(); ++row)
      if (int(Rows_.Status(row)) == filter) Selected_.push_back(uint32_t(row));
  endResetModel();
}

void TVerifyTableModel::Append(std::vector<TVerifyRow> rows) {
  if (rows.empty()) return;
  // The file being read is the last row; the new rows take its place and follow it.
  if (HasCurrent()) {
    // Clearing CurrentLine inside the remove drops the extra row, so the new rows go where it was
    // and SetCurrent adds it again after them.
    const int last = ShownRows();
    beginRemoveRows(QModelIndex(), last, last);
    Current_.CurrentLine = 0;
    endRemoveRows();
  }
  int shown = 0;
  // Counted first because beginInsertRows needs the range before the rows exist; rows a filter
  // hides are stored without being inserted.
  for (const TVerifyRow& row : rows) shown += Shows(row.Status) ? 1 : 0;
  const int first = ShownRows();
  if (shown > 0) beginInsertRows(QModelIndex(), first, first + shown - 1);
  for (const TVerifyRow& row : rows) {
    // Rows_.Size() before Rows_.Append is the number the new row gets, so Failed_ and Selected_
    // hold stored row numbers in ascending order.
    if (IsFailure(row.Status)) Failed_.push_back(uint32_t(Rows_.Size()));
    if (Filter_ >= 0 && int(row.Status) == Filter_) Selected_.push_back(uint32_t(Rows_.Size()));
    ++Counts_[size_t(row.Status)];
    Rows_.Append(row);
  }
  if (shown > 0) endInsertRows();
}

void TVerifyTableModel::SetCurrent(const TVerifyProgress& progress) {
  const int row = ShownRows();
  const bool had = HasCurrent();
  // A file counts as current only with a line above 0 and a name.
  const bool has = progress.CurrentLine > 0 && !progress.Current.isEmpty();
  if (!has && !had) return;
  // Four cases: neither old nor new does nothing, old only removes the row, new only inserts it,
  // and both repaint it.
  if (!has) {
    beginRemoveRows(QModelIndex(), row, row);
    Current_.CurrentLine = 0;
    endRemoveRows();
    return;
  }
  if (!had) beginInsertRows(QModelIndex(), row, row);
  Current_ = progress;
  // Percent of the file read, capped at 100: 512 of 2048 bytes gives 25, and a size of 0 gives 0.
  CurrentPercent_ =
      progress.CurrentSize > 0 ? int(std::min<uint64_t>(progress.CurrentDone * 100 / progress.CurrentSize, 100)) : 0;
  if (!had)
    endInsertRows();
  else
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString TVerifyTableModel::ReportLine(size_t row) const {
  const TVerifyStatus status = Rows_.Status(row);
  switch (status) {
    // Skipped and cancelled rows get a fixed word; rows not understood give no line at all.
    case TVerifyStatus::Skipped: return VerifyReportLine(Rows_.Name(row), QStringLiteral("SKIPPED"));
    case TVerifyStatus::Cancelled: return VerifyReportLine(Rows_.Name(row), QStringLiteral("CANCELLED"));
    case TVerifyStatus::NotUnderstood: return {};
    default: break;
  }
  if (!Audit_) {
    const QString verdict = Rows_.Verdict(row);
    // A verify run reports the row's verdict; an empty verdict gives no line.
    return verdict.isEmpty() ? QString() : VerifyReportLine(Rows_.Name(row), verdict);
  }
  // An audit reports by category and names instead of by verdict.
  TAuditRow audited;
  audited.Category = CategoryOf(status);
  audited.Name = Rows_.Name(row);
  audited.NewName = Rows_.NewName(row);
  return AuditReportLine(audited);
}

QString TVerifyTableModel::ReportText() const {
  QString text;
  const auto add = [this, &text](size_t row) {
    const QString line = ReportLine(row);
    if (!line.isEmpty()) text += line + u'\n';
  };
  // With a filter only the rows shown are reported, in their order; each line ends with '\n' only.
  if (Shown() != nullptr)
    for (uint32_t row : *Shown()) add(row);
  else
    for (size_t row = 0; row < Rows_.Size(); ++row) add(row);
  return text;
}

size_t TVerifyTableModel::MemoryBytes() const {
  // The store's bytes plus the capacity of both index vectors.
  return Rows_.MemoryBytes() + (Failed_.capacity() + Selected_.capacity()) * sizeof(uint32_t);
}

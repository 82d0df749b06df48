/*
 * Builds a grid of digest rows, one per known hash type, each with a select button, a tick box, a
 * digest box and copy and compare buttons, and wraps the grid in an area that scrolls vertically.
 * Digests to show wait in Pending_ until Flush writes them; the batch object calls Flush later,
 * and every method that reads, copies or re-cases the boxes calls it first, so they never work on
 * older text. Shown_ decides which rows are visible and which rows TickedTypes, CommandType and
 * CollectDigests look at; only ShowMoreTypes changes it. Tick changes go out as
 * TickedTypesChanged, except through SetTickedTypes, which blocks the boxes' signals.
 */
#include "app/HashRowsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "i18n/ResourceStrings.h"
#include "widgets/Icons.h"

namespace {

// Digest boxes and buttons are RowHeight - 2 pixels high, and each shown grid row is given at
// least RowHeight.
constexpr int RowHeight = 24;
// The rows an area that scrolls shows at least.
constexpr int FewestRowsShown = 4;

// The widest label of the rows shown.
int WidestLabel(const QFontMetrics& metrics, THashTypes shown) {
  int widest = 0;
  // Only the types in the set count, so hidden rows' labels never widen the tick boxes.
  for (THashType t : HashTypesIn(shown)) widest = qMax(widest, metrics.horizontalAdvance(HashTypeLabel(t)));
  return widest;
}

}  // namespace

// The batch calls Flush, so digests handed to ShowDigests reach the boxes when the batch fires or
// when a reader flushes first.
THashRowsPanel::THashRowsPanel(QWidget* parent) : QWidget(parent), Batch_(this, [this] { Flush(); }) {
  setObjectName(QStringLiteral("Panel_HashRows"));
  Grid_ = new QGridLayout(this);
  Grid_->setContentsMargins(0, 0, 0, 0);
  Grid_->setHorizontalSpacing(2);
  Grid_->setVerticalSpacing(0);
  // Column 2 holds the digest boxes; being the only stretching column, it takes all extra width.
  Grid_->setColumnStretch(2, 1);
  const QFont tickFont = PixelFont(font(), 15);
  const QFont digestFont = DigestFont();
  int line = 0;
  // The grid row index follows EveryKnownHashType's order; ShowMoreTypes walks the same order to
  // set each grid row's height by that index.
  for (THashType t : EveryKnownHashType()) BuildRow(t, line++, tickFont, digestFont);
  // No extra types: every row beyond AllHashTypes is hidden and the tick boxes get their width;
  // with tickNew false no signal goes out while the panel is built.
  ShowMoreTypes(0, false);
}

std::array<QWidget*, 5> THashRowsPanel::THashRow::Controls() const {
  // The same five controls are hidden together by ShowMoreTypes and searched for the focus by
  // CommandType.
  return {DigestEdit, CheckBox, CopyButton, CompareButton, SelectButton};
}

void THashRowsPanel::BuildRow(THashType type, int line, const QFont& tickFont, const QFont& digestFont) {
  const QString label = HashTypeLabel(type);
  THashRow& row = Row(type);
  // The arrow points at the tick box beside it, which right to left is on its left.
  const QIcon arrow = SilhouetteIcon(ThemeIcon("go-next", QStyle::SP_ArrowRight));
  // In a right-to-left layout the arrow is mirrored, so it still points at the tick box.
  row.SelectButton = NewFlatButton(this, QStringLiteral("SB_Select") + label,
                                   layoutDirection() == Qt::RightToLeft ? MirroredIcon(arrow) : arrow, QString());
  row.SelectButton->setFixedSize(16, RowHeight - 2);
  row.SelectButton->setIconSize(QSize(12, 12));
  row.SelectButton->setAccessibleName(RSFormat(rs::fmain_sselectonly, {HashTypeToName(type)}));
  row.CheckBox = new QCheckBox(label, this);
  row.CheckBox->setObjectName(QStringLiteral("CheckBox") + label);
  row.CheckBox->setFont(tickFont);
  // Every row starts ticked, hidden rows included.
  row.CheckBox->setChecked(true);
  // The box's context menu is not shown here; its position goes out through TickMenuRequested.
  row.CheckBox->setContextMenuPolicy(Qt::CustomContextMenu);
  row.DigestEdit = NewEdit(this, QStringLiteral("Edit") + label, true);
  row.DigestEdit->setFont(digestFont);
  row.DigestEdit->setFixedHeight(RowHeight - 2);
  row.DigestEdit->setAccessibleName(RSFormat(rs::fmain_sdigestname, {HashTypeToName(type)}));
  // Room for a 40-digit digest (SHA1, RipeMD160); longer ones scroll.
  row.DigestEdit->setMinimumWidth(QFontMetrics(digestFont).horizontalAdvance(QString(40, QLatin1Char('0'))) + 10);
  // Their shapes in the text colour: as strong as the row's words on any theme.
  row.CopyButton = NewFlatButton(this, QStringLiteral("SB_Copy") + label,
                                 SilhouetteIcon(ThemeIcon("edit-copy", QStyle::SP_FileDialogDetailedView)),
                                 QStringLiteral("Copy to clipboard"));
  row.CompareButton = NewFlatButton(this, QStringLiteral("SB_Compare") + label,
                                    SilhouetteIcon(ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView)),
                                    QStringLiteral("Compare hash"));
  // Copy and compare buttons are RowHeight wide and RowHeight - 2 high.
  for (QToolButton* b : {row.CopyButton, row.CompareButton}) b->setFixedSize(RowHeight, RowHeight - 2);
  Grid_->addWidget(row.SelectButton, line, 0);
  Grid_->addWidget(row.CheckBox, line, 1);
  Grid_->addWidget(row.DigestEdit, line, 2);
  Grid_->addWidget(row.CopyButton, line, 3);
  Grid_->addWidget(row.CompareButton, line, 4);

  connect(row.CheckBox, &QCheckBox::toggled, this, &THashRowsPanel::TickedTypesChanged);
  connect(row.SelectButton, &QToolButton::clicked, this, [this, type] { SelectOnly(type); });
  connect(row.CopyButton, &QToolButton::clicked, this, [this, type] { CopyDigest(type); });
  connect(row.CompareButton, &QToolButton::clicked, this, [this, type] {
    // The boxes hold the latest digests before the compare request goes out.
    Flush();
    emit CompareRequested(type);
  });
  connect(row.CheckBox, &QWidget::customContextMenuRequested, this,
          [this, box = row.CheckBox](const QPoint& p) { emit TickMenuRequested(box->mapToGlobal(p)); });
}

void THashRowsPanel::ShowMoreTypes(THashTypes more, bool tickNew) {
  const THashTypes ticked = TickedTypes();
  // Only the bits of more that are extra types count; the always-shown types are in the set
  // whatever more holds.
  const THashTypes shown = AllHashTypes() | (more & ExtraHashTypes());
  int line = 0;
  for (THashType t : EveryKnownHashType()) {
    const bool show = HasHashType(shown, t);
    THashRow& row = Row(t);
    // Only rows that were hidden until now get ticked, with the box's signals blocked, so at most
    // one TickedTypesChanged goes out at the end.
    if (show && tickNew && !HasHashType(Shown_, t)) {
      const QSignalBlocker block(row.CheckBox);
      row.CheckBox->setChecked(true);
    }
    for (QWidget* w : row.Controls()) w->setHidden(!show);
    // A hidden row takes no room.
    Grid_->setRowMinimumHeight(line++, show ? RowHeight : 0);
  }
  Shown_ = shown;
  FitTickBoxes();
  Grid_->invalidate();
  // Compares the ticked sets among shown rows before and after: with CRC32 ticked and a hidden row
  // still checked from before, showing it makes the set two types and the signal goes out.
  if (tickNew && TickedTypes() != ticked) emit TickedTypesChanged();
}

void THashRowsPanel::FitTickBoxes() {
  // As wide as the widest label shown, so the ten alone look as they always did.
  const int width = WidestLabel(QFontMetrics(PixelFont(font(), 15)), Shown_) + 28;
  for (THashType t : EveryKnownHashType()) Row(t).CheckBox->setMinimumWidth(width);
}

void THashRowsPanel::NameTypesInHints() {
  for (THashType t : EveryKnownHashType()) {
    const QString suffix = QStringLiteral(" (") + HashTypeToName(t) + QLatin1Char(')');
    for (QToolButton* button : {Row(t).CopyButton, Row(t).CompareButton}) {
      // The suffix is added to whatever hint the button has, and the accessible name is set to the
      // result.
      button->setStatusTip(button->statusTip() + suffix);
      button->setAccessibleName(button->statusTip());
    }
  }
}

THashTypes THashRowsPanel::TickedTypes() const {
  THashTypes types = 0;
  // Rows outside Shown_ never count, whatever their boxes hold.
  for (THashType t : HashTypesIn(Shown_)) {
    if (Row(t).CheckBox->isChecked()) types |= HashTypeBit(t);
  }
  return types;
}

void THashRowsPanel::SetTickedTypes(THashTypes types) {
  for (THashType t : EveryKnownHashType()) {
    // Signals are blocked box by box, hidden rows included, so no TickedTypesChanged goes out
    // here.
    const QSignalBlocker block(Row(t).CheckBox);
    Row(t).CheckBox->setChecked(HasHashType(types, t));
  }
}

void THashRowsPanel::SelectOnly(THashType type) {
  // The one signal after all boxes are set, not one for each box.
  SetTickedTypes(HashTypeBit(type));
  emit TickedTypesChanged();
}

THashType THashRowsPanel::CommandType() const {
  const QWidget* focus = QApplication::focusWidget();
  THashType ticked = htNone, shown = htNone;
  for (THashType t : HashTypesIn(Shown_)) {
    const THashRow& row = Row(t);
    const auto controls = row.Controls();
    // The focused row wins at once, even when unticked; only shown rows are searched.
    if (focus != nullptr && std::find(controls.begin(), controls.end(), focus) != controls.end()) return t;
    if (!row.CheckBox->isChecked()) continue;
    if (ticked == htNone) ticked = t;
    if (shown == htNone && !row.DigestEdit->text().isEmpty()) shown = t;
  }
  if (shown != htNone) return shown;
  // With no shown row ticked, the answer is CRC32.
  return ticked != htNone ? ticked : htCRC32;
}

void THashRowsPanel::CopyDigest(THashType type) {
  // Flushing first puts the latest digest on the clipboard; selectAll highlights the copied text
  // in its box.
  Flush();
  QLineEdit* edit = Row(type).DigestEdit;
  edit->selectAll();
  QApplication::clipboard()->setText(edit->text());
  emit DigestCopied(type);
}

void THashRowsPanel::ShowDigests(std::shared_ptr<const THashList> hashes, bool upperCase) {
  // Replaces any list still pending, so only the latest reaches the boxes.
  Pending_ = TPendingDigests{std::move(hashes), upperCase};
  Batch_.Schedule();
}

// A null list empties every box at the next flush.
void THashRowsPanel::ClearDigests() { ShowDigests(nullptr, false); }

void THashRowsPanel::Flush() {
  Batch_.Written();
  if (!Pending_) return;
  // Pending_ is emptied before the boxes are written.
  const TPendingDigests pending = std::move(*Pending_);
  Pending_.reset();
  for (THashType t : EveryKnownHashType()) {
    // Each known type's box is written, hidden rows included; a type the list lacks gets an empty
    // box.
    const QString digest = pending.Hashes ? pending.Hashes->GetHash(t) : QString();
    SetEditText(Row(t).DigestEdit, ApplyDigestCase(digest, pending.UpperCase));
  }
}

void THashRowsPanel::ConvertDigestCase(bool upperCase) {
  // Flushing first re-cases the newest digests, and keeps a later flush from writing them in the
  // old case.
  Flush();
  for (THashType t : EveryKnownHashType()) {
    QLineEdit* edit = Row(t).DigestEdit;
    edit->setText(ApplyDigestCase(edit->text(), upperCase));
  }
}

QString THashRowsPanel::DigestText(THashType type) {
  Flush();
  return Row(type).DigestEdit->text();
}

void THashRowsPanel::CollectDigests(THashList& hashes) {
  Flush();
  hashes.Clear();
  for (THashType t : HashTypesIn(Shown_)) {
    const THashRow& row = Row(t);
    // Only shown, ticked rows with text are stored, under their types.
    if (row.CheckBox->isChecked() && !row.DigestEdit->text().isEmpty()) hashes.SetHash(t, row.DigestEdit->text());
  }
}

THashRowsScroll::THashRowsScroll(THashRowsPanel* rows, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("ScrollBox_HashRows"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The panel follows the area's width; with no horizontal bar the rows never scroll sideways.
  setWidgetResizable(true);
  setWidget(rows);
  // The body's own colour shows through, as before the rows had an area of their own.
  rows->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  // The area itself takes no focus; the rows' controls do.
  setFocusPolicy(Qt::NoFocus);
  // Tab, Shift+Tab and mnemonics move the focus from outside too, where the area's
  // own focusNextPrevChild never sees it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Scrolls just enough to show the focused control, with no horizontal margin and 2 pixels
    // above and below it.
    if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now)) ensureWidgetVisible(now, 0, 2);
  });
}

int THashRowsScroll::FitHeight(int limit) {
  const int before = height();
  const int full = widget()->sizeHint().height();
  // Rows 240 high: a limit of 150 gives 150, a limit of 50 still gives 96 (four rows), a limit of
  // 300 gives 240.
  setFixedHeight(qMin(full, qMax(limit, FewestRowsShown * RowHeight)));
  // Read by ScrollBarRoom, so the size hints make room for the bar only while it can show.
  Scrolls_ = full > height();
  updateGeometry();
  return height() - before;
}

int THashRowsScroll::ScrollBarRoom() const { return Scrolls_ ? verticalScrollBar()->sizeHint().width() : 0; }

QSize THashRowsScroll::sizeHint() const {
  // The height is the area's own fitted one, not the rows'.
  return QSize(widget()->sizeHint().width() + ScrollBarRoom(), height());
}

QSize THashRowsScroll::minimumSizeHint() const {
  return QSize(widget()->minimumSizeHint().width() + ScrollBarRoom(), height());
}

/*
 * Stores the messages panel's lines as text plus kind in a list model, and a delegate paints each
 * line in its kind's colours. The panel stamps warning and error lines with the time and counts
 * them; it appends detail lines as given and does not count them. Every added line emits
 * MessageAdded. The list stays scrolled to its newest line while the user is at the bottom. Clear
 * empties the model and both counts together, so Severity gives mkDetail afterwards.
 */
#include "app/MessageList.h"

#include <QFrame>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextOption>
#include <QTime>
#include <QVBoxLayout>

#include "i18n/ResourceStrings.h"
#include "widgets/Contrast.h"
#include "widgets/WidgetHelpers.h"

namespace {

// Pixels kept free at each side of a line; sizeHint adds it twice, so text inset by it at both
// ends still fits its row.
constexpr int TextMargin = 3;

// "[14:03:09] " with the locale's time separator.
QString TimeStamp() {
  const QTime now = QTime::currentTime();
  // Each field is formatted on its own so the locale's separator goes between them instead of a
  // fixed colon in one format string.
  const QString separator = TimeSeparator();
  return QLatin1Char('[') + now.toString(QStringLiteral("HH")) + separator + now.toString(QStringLiteral("mm")) +
         separator + now.toString(QStringLiteral("ss")) + QStringLiteral("] ");
}

}  // namespace

int TMessageListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows, and any valid parent has none.
  return parent.isValid() ? 0 : static_cast<int>(Entries_.size());
}

QVariant TMessageListModel::data(const QModelIndex& index, int role) const {
  // An index past the last row, for example one kept from before Clear, gives an empty value.
  if (!index.isValid() || index.row() >= Count()) return {};
  const TEntry& e = Entries_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) return e.Text;
  // The kind travels as an int through KindRole; paint casts it back to TMessageKind.
  if (role == KindRole) return static_cast<int>(e.Kind);
  return {};
}

void TMessageListModel::Append(const QString& text, TMessageKind kind) {
  const int row = Count();
  // The insertion is announced around the push so views add just that row; the scroll bar's range
  // change that follows is what keeps the newest line in sight.
  beginInsertRows(QModelIndex(), row, row);
  Entries_.push_back({text, kind});
  endInsertRows();
}

void TMessageListModel::Clear() {
  // An empty list is left alone, so views get no reset signals for nothing.
  if (Entries_.empty()) return;
  beginResetModel();
  Entries_.clear();
  endResetModel();
}

QColor TMessageItemDelegate::BackgroundColor(TMessageKind kind, const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  QColor tint;
  switch (kind) {
    case mkWarning:
      tint = QColor(255, 223, 102);
      break;
    case mkError:
      tint = QColor(255, 154, 154);
      break;
    default:
      // Detail lines and any other kind use the list's own background.
      return base;
  }
  // On a dark list the light amber and red would glare: a dark shade of each instead.
  return IsDarkColour(base) ? BlendColours(base, tint, 0.35) : tint;
}

QColor TMessageItemDelegate::TextColor(TMessageKind kind, const QPalette& palette) {
  return ReadableOn(palette.color(QPalette::Text), BackgroundColor(kind, palette));
}

void TMessageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const auto kind = static_cast<TMessageKind>(index.data(TMessageListModel::KindRole).toInt());
  // The painter is shared by every item: saving and restoring keeps this line's pen and font from
  // reaching the next.
  painter->save();
  painter->fillRect(option.rect, BackgroundColor(kind, option.palette));
  painter->setPen(TextColor(kind, option.palette));
  painter->setFont(option.font);
  QString text = index.data(Qt::DisplayRole).toString();
  // Every row is one font height high, so a newline would push text out of sight; it is shown as a
  // space instead.
  text.replace(u'\n', u' ');
  // A detail line is often a path: its own letters order it, not the window's direction,
  // so a right-to-left window does not move its leading "/" to the end.
  QTextOption textOption(QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignTop));
  textOption.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  textOption.setWrapMode(QTextOption::NoWrap);
  // A few pixels from the list's edges, so that no letter is cut at either.
  painter->drawText(QRectF(option.rect).adjusted(TextMargin, 0, -TextMargin, 0), text, textOption);
  painter->restore();
}

QSize TMessageItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The width is the whole text plus both margins, so a long path can be scrolled to sideways; the
  // height is one line.
  return {option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * TextMargin,
          option.fontMetrics.height()};
}

TMessagesPanel::TMessagesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Messages"));
  setMinimumHeight(0);
  // Ignored vertically: the band takes whatever height the window leaves it, down to zero.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* border = new QFrame(this);
  border->setObjectName(QStringLiteral("Bevel_Border"));
  border->setFrameShape(QFrame::HLine);
  border->setFrameShadow(QFrame::Sunken);
  layout->addWidget(border);
  Model_ = new TMessageListModel(this);
  auto* list = List_ = new QListView(this);
  list->setObjectName(QStringLiteral("ListBox_Messages"));
  list->setModel(Model_);
  list->setAccessibleName(RS(rs::fmain_smessages));
  list->setItemDelegate(new TMessageItemDelegate(list));
  list->setFrameShape(QFrame::NoFrame);
  // All rows are one line high, so the view can measure one row instead of all of them.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setMinimumHeight(0);
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this,
          [this, list](const QPoint& p) { emit MenuRequested(list->viewport()->mapToGlobal(p)); });
  layout->addWidget(list, 1);
  // The list follows the newest line from its first showing, through every change of its
  // height, until the user scrolls up; back at the bottom, it follows again.
  QScrollBar* bar = list->verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
    if (Following_) bar->setValue(maximum);
  });
  // Say the maximum is 40: scrolling to 30 stops following, new lines then raise the maximum but
  // leave the view at 30, and dragging back to the maximum turns following on again.
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { Following_ = value >= bar->maximum(); });
}

void TMessagesPanel::AddMessage(TMessageKind kind, const QString& text) {
  // Only errors and warnings are counted; any other kind given here is added with its time stamp
  // but leaves both counts as they are.
  if (kind == mkError) {
    ++ErrorCount_;
  } else if (kind == mkWarning) {
    ++WarningCount_;
  }
  Model_->Append(TimeStamp() + text, kind);
  emit MessageAdded(kind);
}

void TMessagesPanel::AddMessageDetail(const QString& text) {
  Model_->Append(text, mkDetail);
  emit MessageAdded(mkDetail);
}

void TMessagesPanel::AddMessage(TMessageKind kind, const QString& text, const QStringList& details) {
  AddMessage(kind, text);
  // Each detail goes right after its message and emits MessageAdded with mkDetail.
  for (const QString& detail : details) AddMessageDetail(detail);
}

void TMessagesPanel::Clear() {
  Model_->Clear();
  WarningCount_ = 0;
  ErrorCount_ = 0;
  // Emitted after the counts are reset, so a handler that reads Severity gets mkDetail.
  emit Cleared();
}

TMessageKind TMessagesPanel::Severity() const {
  if (ErrorCount_ > 0) return mkError;
  if (WarningCount_ > 0) return mkWarning;
  return mkDetail;
}

QString TMessagesPanel::AllText() const {
  QString text;
  for (int i = 0; i < Model_->Count(); ++i) {
    text += Model_->Text(i);
    // CR LF follows every line, the last included; an empty list gives an empty string.
    text += QStringLiteral("\r\n");
  }
  return text;
}

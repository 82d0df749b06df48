/*
 * Lays out, paints and describes a row of status panels, batching repaints and reporting the
 * mouse. SetPanels sizes the text, icon and icon-name lists to one empty slot per panel.
 * SetPanelText and SetPanelIcon mark a bit through RepaintPanel and start a single-shot timer,
 * whose timeout repaints just the marked rectangles and refreshes the screen-reader description.
 * PanelWidths is recomputed on every PanelRect, paint and hit test, so layout follows the current
 * width, font and direction without a cache.
 */
#include "app/StatusBar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>

namespace {

constexpr int TextMargin = 4;  // on each side of a panel's text

// A panel's alignment mirrors with the bar (its "left" is where reading starts), while
// the text runs in its own direction: "4.77 MB/s" stays left to right in a
// right-to-left bar, a Hebrew status text right to left.
QTextOption PanelTextOption(Qt::LayoutDirection bar, Qt::Alignment alignment, const QString& text) {
  // visualAlignment swaps left and right for a right-to-left bar; AlignAbsolute keeps the text's
  // own direction from swapping it back.
  QTextOption option(QStyle::visualAlignment(bar, alignment) | Qt::AlignAbsolute | Qt::AlignVCenter);
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  return option;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  RepaintTimer_.setSingleShot(true);
  RepaintTimer_.setInterval(RepaintDelayMs);
  // The first change starts the timer and later ones within RepaintDelayMs only add bits, so a
  // burst of updates costs one repaint per panel.
  connect(&RepaintTimer_, &QTimer::timeout, this, [this] {
    for (int i = 0; i < PanelCount(); ++i) {
      if (Dirty_ & (1u << i)) update(PanelRect(i));
    }
    // The bits are cleared only after every marked panel has been queued with update().
    Dirty_ = 0;
    DescribeForScreenReaders();
  });
}

void TStatusBar::SetPanels(const QList<TPanel>& panels) {
  Panels_ = panels;
  Texts_ = QStringList();
  Icons_.clear();
  IconNames_ = QStringList();
  for (int i = 0; i < Panels_.size(); ++i) {
    Texts_.append(QString());
    Icons_.append(QIcon());
    IconNames_.append(QString());
  }
  updateGeometry();
  update();
}

// A 14 px font height gives the 16 px floor; a 24 px height gives 22.
int TStatusBar::IconSize() const { return qMax(16, fontMetrics().height() - 2); }

int TStatusBar::FixedWidth(const TPanel& panel) const {
  int needed = 0;
  if (panel.Picture) needed = IconSize() + 2 * TextMargin;
  // A sample replaces the picture's need: a 30 px sample gives 30 + 8 + 2 = 40, which wins over a
  // Width of 36.
  if (!panel.Sample.isEmpty()) needed = fontMetrics().horizontalAdvance(panel.Sample) + 2 * TextMargin + 2;
  return qMax(panel.Width, needed);
}

QList<int> TStatusBar::PanelWidths() const {
  QList<int> widths;
  int used = 0;
  for (const TPanel& p : Panels_) {
    widths.append(p.Width >= 0 ? FixedWidth(p) : -1);
    if (p.Width >= 0) used += widths.last();
  }
  for (int& w : widths) {
    // Each -1 panel gets the whole remainder, clamped at 0: a 300 px bar with fixed panels of 40
    // and 60 leaves 200.
    if (w < 0) w = qMax(0, width() - used);
  }
  return widths;
}

QRect TStatusBar::PanelRect(int index) const {
  const QList<int> widths = PanelWidths();
  if (index < 0 || index >= widths.size()) return {};
  int start = 0;
  for (int i = 0; i < index; ++i) start += widths[i];
  // Right to left, the first panel sits at the right edge.
  const int left = layoutDirection() == Qt::RightToLeft ? width() - start - widths[index] : start;
  return QRect(left, 0, widths[index], height());
}

QString TStatusBar::PanelText(int index) const {
  // The hook runs before the index check, so pending writes land even for an index out of range.
  if (BeforeRead_) BeforeRead_();
  return index >= 0 && index < Texts_.size() ? Texts_[index] : QString();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  // An unchanged text returns before RepaintPanel, so repeated identical updates schedule nothing.
  if (index < 0 || index >= Texts_.size() || Texts_[index] == text) return;
  Texts_[index] = text;
  RepaintPanel(index);
}

QIcon TStatusBar::PanelIcon(int index) const { return index >= 0 && index < Icons_.size() ? Icons_[index] : QIcon(); }

void TStatusBar::SetPanelIcon(int index, const QIcon& icon, const QString& name) {
  if (index < 0 || index >= Icons_.size()) return;
  // Icons are compared by cache key, so the same icon with the same name causes no repaint.
  if (Icons_[index].cacheKey() == icon.cacheKey() && IconNames_[index] == name) return;
  Icons_[index] = icon;
  IconNames_[index] = name;
  RepaintPanel(index);
}

void TStatusBar::RepaintPanel(int index) {
  // Dirty_ has 32 bits, so panels from index 32 up are never queued.
  if (index < 0 || index >= 32) return;
  Dirty_ |= 1u << index;
  if (!RepaintTimer_.isActive()) RepaintTimer_.start();
}

// What the bar shows, for a screen reader: the pictures' names and the texts, in panel order.
void TStatusBar::DescribeForScreenReaders() {
  QStringList parts;
  for (int i = 0; i < PanelCount(); ++i) {
    const QString& part = Panels_[i].Picture ? IconNames_[i] : Texts_[i];
    if (!part.isEmpty()) parts << part;
  }
  const QString description = parts.join(QStringLiteral(", "));
  // The description is set only when it differs, so a repaint that changes nothing sends no
  // accessibility change.
  if (accessibleDescription() != description) setAccessibleDescription(description);
}

QSize TStatusBar::sizeHint() const {
  int w = 0;
  // Each rest panel counts as 50 px in the preferred width.
  for (const TPanel& p : Panels_) w += p.Width >= 0 ? FixedWidth(p) : 50;
  return {w, qMax(22, fontMetrics().height() + 8)};
}

// Width 0 lets the bar shrink below its panels; the rest panel then gets 0 and fixed panels run
// past the edge.
QSize TStatusBar::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TStatusBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.window());
  painter.setPen(pal.color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  const int iconSize = IconSize();
  for (int i = 0; i < Panels_.size(); ++i) {
    const QRect r = PanelRect(i);
    // Only panels touching the region being repainted are drawn, which is what keeps per-panel
    // update() cheap.
    if (!r.intersects(event->rect())) continue;
    if (i + 1 < Panels_.size()) {
      // The divider faces the next panel.
      const int x = rightToLeft ? r.left() : r.right();
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawLine(x, 4, x, r.bottom() - 3);
    }
    if (Panels_[i].Picture) {
      // An empty picture panel still gets its divider but draws nothing else.
      if (Icons_[i].isNull()) continue;
      QRect box(0, 0, iconSize, iconSize);
      box.moveCenter(r.adjusted(0, 1, -1, 0).center());
      Icons_[i].paint(&painter, box, Qt::AlignCenter, QIcon::Normal);
      continue;
    }
    const QRect inner = r.adjusted(TextMargin, 1, -TextMargin, 0);
    painter.setPen(pal.color(QPalette::WindowText));
    // The text is cut with an ellipsis to fit inside the margins, while the full text decides its
    // direction.
    painter.drawText(inner, fontMetrics().elidedText(Texts_[i], Qt::ElideRight, inner.width()),
                     PanelTextOption(layoutDirection(), Panels_[i].Alignment, Texts_[i]));
  }
}

void TStatusBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) update();
  if (event->type() == QEvent::FontChange) {
    // A new font changes sample widths, IconSize and the height hint, so the layout must ask
    // again.
    updateGeometry();
    update();
  }
  QWidget::changeEvent(event);
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseMoved(p.x(), p.y());
  QWidget::mouseMoveEvent(event);
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the bar before release does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit PanelClicked();
  QWidget::mouseReleaseEvent(event);
}

void TStatusBar::leaveEvent(QEvent* event) {
  // Leaving the bar counts as a move outside every panel.
  emit MouseMoved(-1, -1);
  QWidget::leaveEvent(event);
}

int StatusPanelAt(const TStatusBar* bar, int x, int y) {
  if (bar == nullptr) return -1;
  if (x < 0 || x > bar->width() || y < 0 || y > bar->height()) return -1;
  for (int i = 0; i < bar->PanelCount(); ++i) {
    const QRect r = bar->PanelRect(i);
    // Each panel owns its left edge but not its right, so a point on a boundary belongs to the
    // next panel.
    if (x >= r.left() && x < r.left() + r.width()) return i;
  }
  return -1;
}

int StatusPanelAtCursor(const TStatusBar* bar) {
  if (bar == nullptr) return -1;
  // QCursor::pos is global, so it is mapped into the bar's coordinates before the hit test.
  const QPoint p = bar->mapFromGlobal(QCursor::pos());
  return StatusPanelAt(bar, p.x(), p.y());
}

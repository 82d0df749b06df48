/*
 * Paints the bar itself, using only palette colours read at paint time. It draws a rounded track
 * tinted from the window colours, then a highlight-coloured chunk clipped to the track's rounded
 * outline. The label is drawn twice, each pass clipped to the part over the track or over the
 * chunk, in a colour ReadableOn picks for that ground. ChunkRect alone decides the chunk, both for
 * filling and for splitting the label.
 */
#include "widgets/ProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/Contrast.h"

namespace {

constexpr double Radius = 3.0;

}  // namespace

QColor TProgressBar::TrackColor() const {
  return BlendColours(palette().color(QPalette::Window), palette().color(QPalette::WindowText), 0.1);
}

QColor TProgressBar::TextColorOnTrack() const {
  return ReadableOn(palette().color(QPalette::WindowText), TrackColor());
}

QColor TProgressBar::TextColorOnChunk() const {
  return ReadableOn(palette().color(QPalette::HighlightedText), palette().color(QPalette::Highlight));
}

QRect TProgressBar::ChunkRect() const {
  const QRect track = rect().adjusted(1, 1, -1, -1);
  // Computed in 64 bits because maximum minus minimum can overflow int, for instance for a range
  // from INT_MIN to INT_MAX.
  const qint64 span = qint64(maximum()) - minimum();
  if (span <= 0 || value() <= minimum()) return {};
  // Example: a 100-pixel track, range 0 to 200, value 50 gives 100 × 50 / 200 = 25 pixels. A value
  // above the minimum but worth less than a pixel rounds to 0 and gives an empty chunk.
  const int width = int(qint64(track.width()) * (qint64(value()) - minimum()) / span);
  if (width <= 0) return {};
  // The chunk grows from where reading starts, unless the bar is told otherwise.
  const bool fromRight = (layoutDirection() == Qt::RightToLeft) != invertedAppearance();
  return fromRight ? QRect(track.right() - width + 1, track.top(), width, track.height())
                   : QRect(track.left(), track.top(), width, track.height());
}

void TProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel outline on pixel centres.
  const QRectF track = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QPainterPath trackPath;
  trackPath.addRoundedRect(track, Radius, Radius);
  const QColor trackColour = TrackColor();
  painter.fillPath(trackPath, trackColour);
  painter.setPen(QPen(BlendColours(trackColour, palette().color(QPalette::WindowText), 0.15), 1.0));
  painter.drawPath(trackPath);
  const QRect chunk = ChunkRect();
  if (!chunk.isEmpty()) {
    painter.save();
    painter.setClipPath(trackPath);
    painter.fillRect(chunk, palette().color(QPalette::Highlight));
    painter.restore();
  }
  const QString label = isTextVisible() ? text() : QString();
  if (label.isEmpty()) return;
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  const QRegion chunkRegion(chunk);
  // The first pass covers everything outside the chunk, so the whole label appears even when the
  // chunk is empty.
  painter.setClipRegion(QRegion(rect()).subtracted(chunkRegion));
  painter.setPen(TextColorOnTrack());
  painter.drawText(QRectF(rect()), label, option);
  if (chunk.isEmpty()) return;
  painter.setClipRegion(chunkRegion);
  painter.setPen(TextColorOnChunk());
  painter.drawText(QRectF(rect()), label, option);
}

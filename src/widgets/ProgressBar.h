#pragma once
// A progress bar that draws itself the same in every style and direction: a track
// in a shade of the window colour (not the white of a text box), a chunk in the
// highlight colour that grows from where reading starts, and nothing else while it
// stands at its minimum. Its text, when shown, is centred and readable over both the
// track and the chunk, right to left as well (some styles draw it white on white there).
#include <QProgressBar>

class TProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  using QProgressBar::QProgressBar;

  QColor TrackColor() const;
  // The text's colour over the track and over the chunk, each readable on its ground.
  QColor TextColorOnTrack() const;
  QColor TextColorOnChunk() const;
  // The chunk's rectangle; empty at the minimum.
  QRect ChunkRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

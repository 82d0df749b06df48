#pragma once
// Where a widget drew its text: the tests that check which side of a box a text sits on
// look at the dark pixels of a grabbed picture.
#include <QImage>
#include <QRect>

// The mean x of the dark (text) pixels of image inside rect; -1 without any.
inline double InkCentre(const QImage& image, const QRect& rect) {
  const QRect area = rect.intersected(image.rect());
  double sum = 0;
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y).lightness() < 90) {
        sum += x;
        ++count;
      }
    }
  }
  return count > 0 ? sum / count : -1;
}

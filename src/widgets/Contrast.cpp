/*
 * Computes WCAG 2 relative luminance and contrast, and adjusts or blends colours with them.
 * ReadableOn builds on ContrastRatio and IsDarkColour.
 */
#include "widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
// Linearises one sRGB channel in the range 0..1: small values follow a straight line, the rest the
// 2.4 power curve.
double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 added to both keeps the ratio finite. White against black gives 1.05 / 0.05 = 21, and
  // swapping a and b gives the same result.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double minRatio) {
  if (ContrastRatio(wanted, background) >= minRatio) return wanted;
  const bool darkBackground = IsDarkColour(background);
  const QColor hsl = wanted.toHsl();
  const float hue = hsl.hslHueF();
  const float saturation = hsl.hslSaturationF();
  // Walk the lightness towards white or black in small steps; the first that reads wins.
  for (int step = 1; step <= 100; ++step) {
    const float delta = float(step) / 100.0f;
    const float lightness = darkBackground ? std::min(1.0f, hsl.lightnessF() + delta)
                                           : std::max(0.0f, hsl.lightnessF() - delta);
    // An achromatic colour reports hue -1, which is turned into 0 here. Lightness clamps at 0 or
    // 1, so later steps can repeat the same candidate.
    const QColor candidate = QColor::fromHslF(hue < 0 ? 0 : hue, saturation, lightness);
    if (ContrastRatio(candidate, background) >= minRatio) return candidate;
  }
  return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

bool IsDarkColour(const QColor& colour) { return Luminance(colour) < 0.18; }

QColor BlendColours(const QColor& base, const QColor& other, double share) {
  const QColor a = base.toRgb();
  const QColor b = other.toRgb();
  const auto mix = [share](double x, double y) { return float(x * (1 - share) + y * share); };
  // Alpha is not blended, so the result is opaque. With share 0.25, a channel moving from 0
  // towards 1 becomes 0.25.
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

#pragma once
// Colours that stay readable on light and dark palettes alike: the contrast
// ratio of two colours as WCAG 2 defines it, and a colour of the wanted hue
// made lighter or darker until it reaches a ratio against the background.
//
//   label->setStyleSheet(...);  // no: colours come from the palette, or
//   QColor ink = ReadableOn(QColor(0, 128, 0), palette().color(QPalette::Window));
#include <QColor>

// The WCAG contrast ratio, from 1 (same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The WCAG figure for normal text.
inline constexpr double MinimumTextContrast = 4.5;

// wanted itself when it already contrasts enough with background; otherwise the
// same hue and saturation made darker (on a light background) or lighter (on a
// dark one) until the ratio is reached, black or white at the end of the road.
QColor ReadableOn(const QColor& wanted, const QColor& background, double minRatio = MinimumTextContrast);

// True for a colour a dark theme would use as a background: the lightness below which
// ReadableOn makes colours lighter rather than darker.
bool IsDarkColour(const QColor& colour);

// base moved towards other by share (0: base, 1: other), channel by channel.
QColor BlendColours(const QColor& base, const QColor& other, double share);

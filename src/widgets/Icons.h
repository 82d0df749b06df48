#pragma once
// Pictures of commands, buttons and status panels. Each comes from the desktop's
// icon theme (Adwaita when the desktop names none) and falls back to one of the
// style's own pictures, so no button is ever blank.
#include <QIcon>
#include <QStyle>

class QPushButton;

// Makes the freedesktop theme lookup work where no desktop environment chose a theme.
void SetupIconTheme();

// The theme icon called themeName, or the style's standard picture when the theme lacks it.
// A grey (symbolic) picture takes the palette's text colour, so that it looks enabled on
// light and dark themes alike; disabled, it is faded (see WithFadedDisabledLook).
QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback);

// The icon with grey pictures drawn in the application palette's text colour, and its
// disabled pictures its normal ones at DisabledOpacity.
QIcon WithFadedDisabledLook(const QIcon& icon);
constexpr double DisabledOpacity = 0.4;

// The icon's shape in the application palette's text colour, whatever its colours, faded
// when disabled: small pictures beside text that must read on light and dark themes.
QIcon SilhouetteIcon(const QIcon& icon);

// The icon mirrored left to right, for pictures that point the way of reading (a ▶
// that means "go on" points left in a right-to-left window).
QIcon MirroredIcon(const QIcon& icon);

// Gives a push button its picture. Right to left, the style sets the caption against the
// button's far edge, away from the picture (it mirrors the caption's alignment twice);
// such a button keeps its caption beside the picture.
void SetButtonIcon(QPushButton* button, const QIcon& icon);

#pragma once
// Remembered window positions applied to real windows. The bounds are the
// window's client rectangle in desktop coordinates (QWidget::geometry()), the
// measure setGeometry() takes back, so a captured location restores exactly.
// Also where windows open and how they stay on the screen:
//   KeepWithinScreen(this);              // in a window's constructor
//   PlaceBesideOwner(this, mainWindow);  // before it first shows
#include <QRect>

class QWidget;
class TFormLocation;

// Stores the window's normal-state bounds (also when it is maximised or minimised); sets Valid.
void CaptureFormLocation(TFormLocation& location, const QWidget* window);
// Places the window when the location is remembered and valid; true when it did.
bool ApplyFormLocation(const TFormLocation& location, QWidget* window);
// ApplyFormLocation, then FitToDesktop when the window was placed.
bool RestoreFormLocation(const TFormLocation& location, QWidget* window);
// Moves and shrinks the window into the rectangle that encloses all screens.
void FitToDesktop(QWidget* window);
// The rectangle that encloses all screens.
QRect DesktopArea();
// Moves the window, and shrinks it where it can, so that its frame lies inside the
// available area (without panels and docks) of the screen it is mostly on.
void FitToScreen(QWidget* window);
// FitToScreen each time the window is shown or changes its size, as a dialog sized to
// its contents does after it opened.
void KeepWithinScreen(QWidget* window);
// Places the window beside the owner, clear of it, on the first side with room for the
// whole window in the available area: right, left, below, above; without such room it
// goes beside the owner on the roomier side, kept on the screen.
void PlaceBesideOwner(QWidget* window, const QWidget* owner);

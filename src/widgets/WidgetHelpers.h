#pragma once
// Keyboard state and geometry helpers shared by the windows.
#include <QRect>
#include <QString>

// The Shift and Ctrl keys as the keyboard holds them right now (not as the last
// input event reported them), so a key held while a dialog closes still counts.
bool IsShiftDown();
bool IsCtrlDown();

// A box of the given size at the origin.
QRect SizedRect(int width, int height);
// Moves box so that it is centred in area (its size is kept).
void CenterInRect(QRect& box, const QRect& area);

// The user's locale's time separator (":" in most locales), looked up once.
QString TimeSeparator();

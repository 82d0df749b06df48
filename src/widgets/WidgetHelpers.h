#pragma once
// Keyboard state and geometry helpers shared by the windows.
#include <QRect>
#include <QString>

class QWidget;

// The Shift and Ctrl keys as the keyboard holds them right now (not as the last
// input event reported them), so a key held while a dialog closes still counts.
bool IsShiftDown();
bool IsCtrlDown();

// A box of the given size at the origin.
QRect SizedRect(int width, int height);
// Moves box so that it is centred in area (its size is kept).
void CenterInRect(QRect& box, const QRect& area);

// The client height a window may have on its screen, without its frame.
int ScreenRoom(const QWidget* window);
// Moves the window, frame included, to the middle of its screen.
void CentreOnScreen(QWidget* window);
// A window shown beside one that stays on top (or not) does the same; modal ones are left.
void FollowStayOnTop(QWidget* window, bool onTop);

// The user's locale's time separator (":" in most locales), looked up once.
QString TimeSeparator();

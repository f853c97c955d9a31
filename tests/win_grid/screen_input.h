// Mouse and keyboard input as the system delivers it (SendInput), at screen positions.
#pragma once

#include <windows.h>

namespace gridtest {

enum class Button { Left, Right, Middle };

void MoveMouse(POINT screen);
void PressButton(POINT screen, Button button);
void ReleaseButton(POINT screen, Button button);
void Click(POINT screen, Button button = Button::Left);
void DoubleClick(POINT screen);
// Presses the left button at `from`, moves to `to` in steps and releases it there.
void Drag(POINT from, POINT to);
void PressKey(WORD virtualKey);
// Turns the mouse wheel at `screen` by `notches` (positive: away from the operator, up the list).
void Wheel(POINT screen, int notches);

// A point of a window's client area on the screen.
POINT ScreenPoint(HWND window, int x, int y);

}  // namespace gridtest

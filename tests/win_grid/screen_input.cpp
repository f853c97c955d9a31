/*
 * Builds synthetic mouse and keyboard events at screen positions and hands each one to SendInput
 * separately, so the system routes them to the window under that point as it would real input.
 * Clicks, drags and wheel turns are built from single move, press and release events.
 */
#include "screen_input.h"

namespace gridtest {

namespace {

INPUT MouseInput(POINT screen, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute coordinates span 0 to 65535 across the primary screen. On a 1920-pixel-wide screen, x
  // = 1919 maps to 65535 and x = 0 maps to 0.
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  // The move flag also goes on button and wheel events, so each of them lands at its own point.
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

DWORD DownFlag(Button b) {
  return b == Button::Left ? MOUSEEVENTF_LEFTDOWN : b == Button::Right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_MIDDLEDOWN;
}
DWORD UpFlag(Button b) {
  return b == Button::Left ? MOUSEEVENTF_LEFTUP : b == Button::Right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_MIDDLEUP;
}

}  // namespace

void MoveMouse(POINT screen) { Send(MouseInput(screen, 0)); }
void PressButton(POINT screen, Button button) { Send(MouseInput(screen, DownFlag(button))); }
void ReleaseButton(POINT screen, Button button) { Send(MouseInput(screen, UpFlag(button))); }

void Click(POINT screen, Button button) {
  MoveMouse(screen);
  PressButton(screen, button);
  ReleaseButton(screen, button);
}

void DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

void Drag(POINT from, POINT to) {
  MoveMouse(from);
  PressButton(from, Button::Left);
  // Four truncated steps, the last exactly at `to`: from (0,0) to (100,40) the pointer passes
  // (25,10), (50,20) and (75,30) before reaching (100,40).
  for (int i = 1; i <= 4; ++i)
    MoveMouse(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  ReleaseButton(to, Button::Left);
}

void PressKey(WORD virtualKey) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  Send(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
}

void Wheel(POINT screen, int notches) {
  MoveMouse(screen);
  INPUT input = MouseInput(screen, MOUSEEVENTF_WHEEL);
  // A negative count wraps into the unsigned field (-2 notches gives -240), and the system reads
  // it back as signed, turning the wheel toward the operator.
  input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
  Send(input);
}

POINT ScreenPoint(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  return p;
}

}  // namespace gridtest

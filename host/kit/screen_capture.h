// What a window shows on the screen, as pixels, and PNG files of it made through the platform's
// imaging component (WIC). For the stand-in host's screenshots and for tests that read colours
// and positions back from the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB

  bool Empty() const { return pixels.empty(); }
  // The pixel as a COLORREF (0x00BBGGRR); black outside the image.
  COLORREF At(int x, int y) const;
};

// The window's area on the screen (the whole window, or its client area), copied from the
// screen; empty when the window is not visible or the copy fails.
ScreenImage CaptureWindow(HWND window, bool clientOnly = false);

// Writes the image as a PNG file (path in code page 1251) through WIC. False on failure.
bool SavePng(const ScreenImage& image, const std::string& path);

}  // namespace hostkit

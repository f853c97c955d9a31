/*
 * Compares the screen's DPI with the one a test run asks for, and converts 96-DPI design pixels to
 * screen pixels. Each scaling helper reads the screen's DPI afresh on every call.
 */
#include <gtest/gtest.h>

#include "test_dpi.h"

#include <cmath>
#include <cstdlib>

namespace dpitest {

int ExpectedDpi() {
  const char* asked = std::getenv("ZEDEVEZE_TEST_DPI");
  // An unset or empty variable means 96; text that is not a number gives 0.
  return asked && *asked ? std::atoi(asked) : 96;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The result is fractional; for example, 343 at 144 DPI gives 514.5, so callers compare with a
// tolerance.
double Scaled(double designPixels) { return designPixels * ScreenDpi() / 96.0; }

int ScaledMulDiv(int designPixels) { return MulDiv(designPixels, ScreenDpi(), 96); }

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

::testing::AssertionResult IsScaledRect(const RECT& r, int left, int top, int width, int height, double tolerance) {
  const double want[4] = {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
  const LONG got[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(got[i] - want[i]) > tolerance)
      return ::testing::AssertionFailure() << Describe(r) << " is not " << left << "," << top << " " << width << "x"
                                           << height << " times " << ScreenDpi() << "/96";
  return ::testing::AssertionSuccess();
}

}  // namespace dpitest

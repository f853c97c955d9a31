// The DPI a test run is at, and the 96-DPI design measures at it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace dpitest {

// The DPI the run asks for (ZEDEVEZE_TEST_DPI, set when the run is in a prefix of another DPI),
// else 96.
int ExpectedDpi();
// The screen's DPI (LOGPIXELSY).
int ScreenDpi();
// A 96-DPI design length at the screen's DPI, unrounded.
double Scaled(double designPixels);
// The design length as the platform rounds it (MulDiv).
int ScaledMulDiv(int designPixels);

// "left,top widthxheight"
std::string Describe(const RECT& r);
// Whether `r` is the design rectangle scaled to the screen's DPI, each edge within `tolerance`
// pixels; the message says what differs.
::testing::AssertionResult IsScaledRect(const RECT& r, int left, int top, int width, int height,
                                        double tolerance = 2);

}  // namespace dpitest

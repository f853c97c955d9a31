#include "core/persist/options_values.h"

#include <gtest/gtest.h>

using namespace zv;

// Shown minutes and the interval stored on confirmation, for stored intervals inside and outside
// the arrows' range, with and without the arrows moved to the shown position.
TEST(OptionsValues, IntervalShownAndStored) {
  struct Case {
    uint32_t stored;
    int shown;
    uint32_t keptWhenUntouched;  // confirmed at the shown position, arrows not moved
  } cases[] = {
      {60000, 1, 60000},          {150000, 2, 120000},        {3600000, 60, 3600000},
      {3659999, 60, 3600000},     {0, 1, 0},                  {5000, 1, 5000},
      {59999, 1, 59999},          {3660000, 60, 3660000},     {4294967295u, 60, 4294967295u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntervalMinutesShown(c.stored), c.shown) << c.stored;
    EXPECT_EQ(IntervalConfirmed(c.stored, c.shown, false), c.keptWhenUntouched) << c.stored;
    EXPECT_EQ(IntervalConfirmed(c.stored, c.shown, true), c.shown * 60000u) << c.stored;
    EXPECT_EQ(IntervalConfirmed(c.stored, 7, true), 420000u) << c.stored;
  }
}

TEST(OptionsValues, RecordCountIsTheNumberReadOrFifty) {
  struct Case {
    const char* text;
    int32_t stored;
  } cases[] = {
      {"75", 75}, {"0", 0}, {"-3", -3}, {"", 50}, {"12a", 50}, {"2147483648", 50},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordCountConfirmed(c.text), c.stored) << c.text;
}

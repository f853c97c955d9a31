// The two values of the options dialog as the operator sees them: the refresh interval in whole
// minutes on arrows that go from 1 to 60, and the number of spots as typed text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zv {

constexpr int kIntervalMinutesMin = 1;
constexpr int kIntervalMinutesMax = 60;
constexpr uint32_t kMillisecondsPerMinute = 60000;
// What the number of spots becomes when its text does not read as a whole number.
constexpr int32_t kFallbackRecordCount = 50;

// The arrows' position for a stored interval: its whole minutes, rounded down, brought into the
// arrows' range (below one minute shows 1, above sixty shows 60).
int IntervalMinutesShown(uint32_t interval);

// The interval stored on confirmation: `minutes` × 60000. A stored interval whose whole minutes
// lie outside the arrows' range is kept as it is unless the operator moved the arrows, so opening
// and confirming the dialog never loses a value the arrows cannot show.
uint32_t IntervalConfirmed(uint32_t stored, int minutes, bool arrowsMoved);

// The number of spots stored on confirmation: the text as a decimal integer of the 32-bit range,
// stored as read (0 and negative numbers included); 50 for any other text, the empty one too.
int32_t RecordCountConfirmed(std::string_view text);

}  // namespace zv

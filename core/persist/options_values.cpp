/*
 * Converts the options dialog's two values between their stored form and what the operator sees or
 * types.
 */
#include "options_values.h"

#include "value_rules.h"

namespace zv {

namespace {
bool InArrowRange(uint32_t minutes) {
  return minutes >= static_cast<uint32_t>(kIntervalMinutesMin) && minutes <= static_cast<uint32_t>(kIntervalMinutesMax);
}
}  // namespace

int IntervalMinutesShown(uint32_t interval) {
  const uint32_t minutes = interval / kMillisecondsPerMinute;
  if (minutes < static_cast<uint32_t>(kIntervalMinutesMin)) return kIntervalMinutesMin;
  if (minutes > static_cast<uint32_t>(kIntervalMinutesMax)) return kIntervalMinutesMax;
  return static_cast<int>(minutes);
}

uint32_t IntervalConfirmed(uint32_t stored, int minutes, bool arrowsMoved) {
  // Example: a stored 30000 shows as 1 minute. Confirmed with the arrows unmoved it stays 30000,
  // and moved to 1 it becomes 60000. Division rounds down, so 119999 counts as 1 minute.
  if (!arrowsMoved && !InArrowRange(stored / kMillisecondsPerMinute)) return stored;
  return static_cast<uint32_t>(minutes) * kMillisecondsPerMinute;
}

int32_t RecordCountConfirmed(std::string_view text) {
  return ParseInteger(text).value_or(kFallbackRecordCount);
}

}  // namespace zv

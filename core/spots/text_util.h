// Small byte-text helpers shared by the page parser and the table's conversions.
#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

// Without leading and trailing bytes of value 32 or less (spaces and control characters).
std::string_view TrimBlank(std::string_view s);

// Position of the first match of needle in hay at or after from, ignoring ASCII letter case;
// npos when there is none. needle must not be empty.
std::size_t FindIgnoreCase(std::string_view hay, std::string_view needle, std::size_t from = 0);

}  // namespace zv

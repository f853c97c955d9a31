// Small byte-text helpers shared by the page parser and the table's conversions.
#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

// Without leading and trailing bytes of value 32 or less (spaces and control characters).
std::string_view TrimBlank(std::string_view s);

}  // namespace zv

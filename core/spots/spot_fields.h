// The spot table's sixteen fields: names, kinds and text sizes, in column order.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zedeveze::spots {

enum class FieldKind { Text, AutoIncrement, Real, Integer, Boolean };

enum class Field : int {
  Id, Key, Spotter, Utc, Band, Frequency, Mode, Callsign,
  Country, Dxcc, Continent, Distance, Comment, Azimuth, NewDxcc, NewCont,
};
inline constexpr int kFieldCount = 16;

struct FieldInfo {
  Field field;
  const char* name;  // code page 1251
  FieldKind kind;
  std::size_t size;  // characters kept of an assigned text; 0 for the other kinds
};

// The field of that index (0 to kFieldCount - 1), in column order.
const FieldInfo& FieldAt(int index);
inline const FieldInfo& Info(Field f) { return FieldAt(static_cast<int>(f)); }
// Exact, case-sensitive match on the name bytes.
std::optional<Field> FieldByName(std::string_view name);

}  // namespace zedeveze::spots

// The spot table's sixteen fields: names, kinds and text sizes, in column order.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "texts.h"

namespace zv {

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

namespace detail {
inline constexpr FieldInfo kFields[kFieldCount] = {
    {Field::Id, text::kFieldId, FieldKind::Text, 100},
    {Field::Key, text::kFieldKey, FieldKind::AutoIncrement, 0},
    {Field::Spotter, text::kFieldSpotter, FieldKind::Text, 20},
    {Field::Utc, text::kFieldUtc, FieldKind::Text, 5},
    {Field::Band, text::kFieldBand, FieldKind::Real, 0},
    {Field::Frequency, text::kFieldFrequency, FieldKind::Text, 20},
    {Field::Mode, text::kFieldMode, FieldKind::Text, 20},
    {Field::Callsign, text::kFieldCallsign, FieldKind::Text, 20},
    {Field::Country, text::kFieldCountry, FieldKind::Text, 255},
    {Field::Dxcc, text::kFieldDxcc, FieldKind::Text, 20},
    {Field::Continent, text::kFieldContinent, FieldKind::Text, 3},
    {Field::Distance, text::kFieldDistance, FieldKind::Integer, 0},
    {Field::Comment, text::kFieldComment, FieldKind::Text, 255},
    {Field::Azimuth, text::kFieldAzimuth, FieldKind::Integer, 0},
    {Field::NewDxcc, text::kFieldNewDxcc, FieldKind::Boolean, 0},
    {Field::NewCont, text::kFieldNewCont, FieldKind::Boolean, 0},
};
}  // namespace detail

// The field of that index (0 to kFieldCount - 1), in column order.
inline const FieldInfo& FieldAt(int index) { return detail::kFields[index]; }
inline const FieldInfo& Info(Field f) { return FieldAt(static_cast<int>(f)); }
// Exact, case-sensitive match on the name bytes.
std::optional<Field> FieldByName(std::string_view name);

}  // namespace zv

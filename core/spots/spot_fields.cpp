#include "spots/spot_fields.h"

#include "spots/texts.h"

namespace zedeveze::spots {
namespace {

constexpr FieldInfo kFields[kFieldCount] = {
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

}  // namespace

const FieldInfo& FieldAt(int index) { return kFields[index]; }

std::optional<Field> FieldByName(std::string_view name) {
  for (const FieldInfo& f : kFields)
    if (name == f.name) return f.field;
  return std::nullopt;
}

}  // namespace zedeveze::spots

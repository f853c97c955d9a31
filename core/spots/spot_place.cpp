/*
 * Finds a spot again by its stored time, spotter, frequency and callsign texts. PlaceOfRow copies
 * those four texts from one shown row. FindPlace reads the shown rows in order and answers the
 * first row whose four texts are equal to them.
 */
#include "spot_place.h"

#include "spot_table.h"

namespace zv {

namespace {

bool Holds(const SpotTable& table, const SpotPlace& place) {
  return table.StoredText(Field::Utc) == place.utc && table.StoredText(Field::Spotter) == place.spotter &&
         table.StoredText(Field::Frequency) == place.frequency &&
         table.StoredText(Field::Callsign) == place.callsign;
}

}  // namespace

std::optional<SpotPlace> PlaceOfRow(const SpotTable& table, int index) {
  std::optional<SpotPlace> place;
  table.ReadRowAt(index, [&] {
    place = SpotPlace{std::string(table.StoredText(Field::Utc)), std::string(table.StoredText(Field::Spotter)),
                      std::string(table.StoredText(Field::Frequency)),
                      std::string(table.StoredText(Field::Callsign))};
  });
  return place;
}

int FindPlace(const SpotTable& table, const SpotPlace& place) {
  bool found = false;
  for (int i = 0, n = table.RecordCount(); i < n; ++i) {
    // found is written afresh for each row, so only the row just read decides the answer.
    table.ReadRowAt(i, [&] { found = Holds(table, place); });
    if (found) return i;
  }
  return -1;
}

}  // namespace zv

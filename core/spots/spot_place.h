// Which spot a row of the table holds, as the operator knows it. Identifiers are new with every
// refresh, so a spot is found again in a rebuilt table by its time, spotter, frequency and DX
// callsign.
#pragma once

#include <optional>
#include <string>

namespace zv {

class SpotTable;

struct SpotPlace {
  std::string utc, spotter, frequency, callsign;
  bool operator==(const SpotPlace& o) const {
    return utc == o.utc && spotter == o.spotter && frequency == o.frequency && callsign == o.callsign;
  }
};

// The spot of the shown row at `index`; none when there is no such row.
std::optional<SpotPlace> PlaceOfRow(const SpotTable& table, int index);
// The shown position of the first row holding that spot; -1 when none does.
int FindPlace(const SpotTable& table, const SpotPlace& place);

}  // namespace zv

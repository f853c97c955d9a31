/*
 * Picks one cell's brush and font colour by applying the rules in turn, each later rule overriding
 * the earlier ones, and asks the host only for what the active rules need.
 */
#include "cell_colors.h"

#include "core/spots/texts.h"

namespace zv {

CellColours DecideCellColours(CellColourHost& host, const CellRow& row, std::string_view fieldName, bool marked,
                              bool selected, const SystemColours& system) {
  CellColours c{system.window, std::nullopt};
  if (host.DistanceHighlight()) {
    const std::int32_t distance = row.Distance();
    if (distance > host.DistanceThreshold()) {
      c.brush = host.DistanceColor();
      c.font = kBlack;
    }
  }
  if (fieldName == text::kFieldContinent && row.NewCont()) c.font = kRed;
  if (fieldName == text::kFieldDxcc && row.NewDxcc()) c.font = kRed;
  // Marked and current gives the same colours as current alone, so the current row looks the same
  // whether it is marked or not.
  if (marked && selected) {
    c = {system.highlight, system.highlightText};
  } else if (marked) {
    c = {host.SelectedRowColor(), kBlack};
  } else if (selected) {
    c = {system.highlight, system.highlightText};
  }
  return c;
}

}  // namespace zv

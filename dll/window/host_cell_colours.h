// The cell colouring's questions put to the host's panels service, each asked afresh for every
// cell (a change of the host's settings shows at the next repaint).
#pragma once

#include "core/grid/cell_colors.h"

namespace zv {

class HostCellColours : public CellColourHost {
 public:
  bool DistanceHighlight() override;
  std::int32_t DistanceThreshold() override;
  Colour DistanceColor() override;
  Colour SelectedRowColor() override;
};

}  // namespace zv

// The cell colouring's questions put to the host's panels service, each asked afresh for every
// cell (a change of the host's settings shows at the next repaint). The service is reached once,
// at the first question, and held for the painter's life (a row), not once per question.
#pragma once

#include <optional>

#include "contract/host_api.h"
#include "core/grid/cell_colors.h"

namespace zv {

class HostCellColours : public CellColourHost {
 public:
  bool DistanceHighlight() override;
  std::int32_t DistanceThreshold() override;
  Colour DistanceColor() override;
  Colour SelectedRowColor() override;

 private:
  IHostPanels& Panels();
  std::optional<HostRef<IHostPanels>> panels_;
};

}  // namespace zv

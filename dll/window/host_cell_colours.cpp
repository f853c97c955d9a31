#include "host_cell_colours.h"

#include "dll/base/host_services.h"

namespace zv {

bool HostCellColours::DistanceHighlight() { return HostPanels()->GetDistanceHighlight(); }
std::int32_t HostCellColours::DistanceThreshold() { return HostPanels()->GetDistanceThreshold(); }
Colour HostCellColours::DistanceColor() { return static_cast<Colour>(HostPanels()->GetDistanceColor()); }
Colour HostCellColours::SelectedRowColor() { return static_cast<Colour>(HostPanels()->GetSelectedRowColor()); }

}  // namespace zv

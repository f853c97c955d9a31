/*
 * Answers each cell-colour question by asking the host's panels service, which Panels() fetches on
 * first use and keeps in panels_.
 */
#include "host_cell_colours.h"

#include "dll/base/host_services.h"

namespace zv {

IHostPanels& HostCellColours::Panels() {
  if (!panels_) {
    HostRef<IHostPanels> panels = HostPanels();  // an error when the host gave none
    // Stored only after HostPanels() returns, so a failure leaves panels_ empty and the next
    // question tries again.
    panels_.emplace(panels.get());
  }
  return *panels_->get();
}

bool HostCellColours::DistanceHighlight() { return Panels().GetDistanceHighlight(); }
std::int32_t HostCellColours::DistanceThreshold() { return Panels().GetDistanceThreshold(); }
Colour HostCellColours::DistanceColor() { return static_cast<Colour>(Panels().GetDistanceColor()); }
Colour HostCellColours::SelectedRowColor() { return static_cast<Colour>(Panels().GetSelectedRowColor()); }

}  // namespace zv

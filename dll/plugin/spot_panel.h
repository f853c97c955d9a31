// The single spot window and the host panel that holds it: made by TambRun, moved between the
// panel and the application window by the panel notifications, destroyed by TambRelease.
// User-interface thread only.
#pragma once

#include <memory>

namespace zv {

class TMainForm;

// Null while there is none.
TMainForm* SpotWindow();
// The owner of the spot window, for the lifecycle code.
std::unique_ptr<TMainForm>& SpotWindowSlot();

// Moves the spot window into the host panel (made on first use with PanelKind) and shows it.
void ShowPanel();
// Hides the spot window and gives it back to the application window; the panel stays.
void HidePanel();

}  // namespace zv

// The work behind the six entry points (exports.cpp wraps each in GuardEntry).
//
// When a host breaks the calling order nothing crashes and nothing is left behind:
// - TambSendNotify before TambRun or after TambRelease does nothing and returns 0, for every pair;
//   (2, 2) and (6, 2) also do nothing when the context has no panels entry.
// - TambRelease without a started plug-in does nothing; a second TambRelease likewise.
// - TambRun after TambRelease in the same load starts clean: TambRelease clears HostContext and
//   sets PanelHandle back to -1, so no stale panel or context is used.
// - TambRun with no context record, or one without its application or main-window entry, is
//   an error and starts nothing.
// - An error in TambRun before the plug-in counts as started undoes what was done (spot window,
//   application window, context); an error in TambRelease does not stop the remaining steps.
// - Unloading while started destroys the spot window, so no window of the plug-in outlives its
//   code (the host panel is the host's). When a download was in flight, the worker's module
//   reference keeps the plug-in running until the request ends, and a refresh between slices
//   until its last slice; the worker hands its reference
//   to the user-interface thread, which drops it once out of the plug-in's code, so the unload
//   runs there too (dll/base/module_keeper.h).
#pragma once

#include <windows.h>

#include <cstdint>

#include "contract/host_api.h"

namespace zv {

constexpr int32_t kPluginVersion = 57;

void FillPluginInfo(TPluginInfo* info);
HWND RunPlugin(THostContext* context, int32_t panelKind);
uint16_t DispatchNotify(uint16_t notifyType, uint16_t notifyCode);
void ReleasePlugin();
void ShowOptionsDialog(HWND parent);
// Module unload without TambRelease: destroys what is left of the plug-in's windows, or, on a
// thread that does not own them, makes them inert and lets their own thread close them.
void ReleaseAtUnload() noexcept;

}  // namespace zv

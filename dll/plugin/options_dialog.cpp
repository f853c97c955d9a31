// TambShowOptionsDialog: the plug-in settings loaded from the plug-in data folder, shown in the
// options dialog and, when it is confirmed, stored, handed to the spot window's timer and saved.
#include <stdexcept>
#include <string>

#include "core/persist/options_values.h"
#include "dll/base/runtime_libs.h"
#include "dll/persist/persist_module.h"
#include "dll/window/main_form.h"
#include "dll/window/options_form.h"
#include "plugin_seams.h"
#include "spot_panel.h"

namespace zv {

// A failing application-data lookup (EbrnAPI) ends the call before anything is shown. A load or
// a save that fails stays silent; a missing folder is not made, and the file is then not written.
// With no application-data folder at all (the library reports failure) nothing is read or
// written: the path would otherwise name a folder at the root of the current drive.
void RunOptionsDialog(HWND parent) {
  const std::string appData = GetAppDataPath();
  TConfig* config = PluginConfig();
  if (!config) throw std::logic_error("zedeveze: the plug-in settings do not exist");
  const bool withFile = !appData.empty();
  if (withFile) config->Load(OptionsSettingsFile(appData));

  OptionsFormValues values;
  values.intervalMinutes = IntervalMinutesShown(config->Interval);
  values.recordCountText = std::to_string(config->RecordCount);
  if (!ShowOptionsForm(parent, values)) return;

  config->Interval = IntervalConfirmed(config->Interval, values.intervalMinutes, values.intervalMoved);
  config->RecordCount = RecordCountConfirmed(values.recordCountText);
  // Looked up only now: the host may have released the plug-in while the dialog was open.
  if (TMainForm* spotWindow = SpotWindow()) spotWindow->SetTimerInterval(config->Interval);
  if (withFile) config->Save();
}

}  // namespace zv

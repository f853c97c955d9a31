#include "form_placement.h"

#include "core/persist/xml_writer.h"
#include "settings_storage_win.h"
#include "core/trace/trace.h"

namespace zv {

namespace {
SettingsStorage* g_storage = nullptr;
SettingsStorage& Storage() { return g_storage ? *g_storage : WindowsStorage(); }
}  // namespace

void SetPlacementStorage(SettingsStorage* storage) { g_storage = storage; }

void LoadPlacementFile(const std::string& file, PlacementWindow& window, const PropertyList& properties) {
  try {
    SettingsStorage& storage = Storage();
    if (file.empty() || !storage.FileExists(file)) return;
    bool complete = false;
    {
      const auto document = storage.Open(file);
      complete = document && ApplyPlacement(*document, window, properties, storage.DecimalSeparator());
    }  // the document lets go of the file before it may be deleted
    if (!complete) storage.RemoveFile(file);
  } catch (...) {
    TraceCurrentError("placement file: load");
  }
}

// The atomic replace never touches the file unless the new contents are complete, and deleting
// it would lose the operator's last good placement.
void SavePlacementFile(const std::string& file, const PlacementValues& values, const PropertyList& properties) {
  try {
    SettingsStorage& storage = Storage();
    if (!storage.FolderExists(FolderOf(file))) return;
    const auto bytes = SerializeConfiguration(PlacementEntries(values, properties, storage.DecimalSeparator()));
    if (bytes) storage.WriteFileAtomically(file, *bytes);
  } catch (...) {
    TraceCurrentError("placement file: save");
  }
}

}  // namespace zv

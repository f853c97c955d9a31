// Saves one of the plug-in's files through the plug-in's own code, for the kill-during-save test:
//   win_save_loop KIND PATH once old|new   one save of that version
//   win_save_loop KIND PATH loop EVENT     old and new in turn until ended; EVENT (a named event)
//                                           is set once the first save is done
// KIND: settings (the settings file), placement (the window placement file), grid (the grid
// layout file, which must exist). The new version is much larger than the old one, so that an
// end of the process can come in the middle of writing it. Exit code 0 when every save worked.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/grid/column_list.h"
#include "core/persist/config.h"
#include "dll/persist/form_placement.h"
#include "dll/base/win_text.h"
#include "dll/persist/settings_storage_win.h"
#include "dll/window/grid_layout_file.h"

using namespace zv;

namespace {

bool SaveSettings(const std::string& path, bool newer) {
  TConfig config(WindowsStorage());
  config.FileName = path;
  config.Interval = newer ? 1000 : 60000;
  config.RecordCount = newer ? 1000 : 50;
  return config.Save();
}

bool SavePlacement(const std::string& path, bool newer) {
  std::string indexName = newer ? std::string(200000, 'N') : std::string("UTC");
  PropertyList properties;
  properties.Add(StringField("_IndexName", indexName));
  const PlacementValues values{newer ? 10 : 0, newer ? 20 : 0, 640, 480, 0, newer ? 7 : 0};
  SavePlacementFile(path, values, properties);
  std::string bytes;
  return ReadFileContents(path, bytes) && bytes.find(indexName) != std::string::npos;
}

bool SaveGrid(const std::string& path, bool newer) {
  std::vector<GridColumn> columns = ApplyColumnList(StartColumnList());
  // The larger version stays below the 64 KiB a layout file may have, or the next save could
  // not read it back.
  if (newer)
    for (GridColumn& c : columns) c.title = std::string(5000, 'T') + c.title;
  return SaveGridLayout(path, columns);
}

bool Save(const std::string& kind, const std::string& path, bool newer) {
  if (kind == "settings") return SaveSettings(path, newer);
  if (kind == "placement") return SavePlacement(path, newer);
  if (kind == "grid") return SaveGrid(path, newer);
  return false;
}

}  // namespace

int main() {
  // The arguments as UTF-16, whatever the ANSI code page: the path is code page 1251.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 5) return 2;
  const std::string kind = WideToCp1251(argv[1]), path = WideToCp1251(argv[2]), mode = WideToCp1251(argv[3]),
                    arg = WideToCp1251(argv[4]);
  if (mode == "once") return Save(kind, path, arg == "new") ? 0 : 1;
  HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, arg.c_str());
  for (bool newer = true;; newer = !newer) {
    if (!Save(kind, path, newer)) return 1;
    if (started) {
      SetEvent(started);
      CloseHandle(started);
      started = nullptr;
    }
  }
}

// standin-host.exe: a host for zedeveze.dll. Loads it, runs the lifecycle a host runs (version,
// information, start in a panel, the panel and settings notifications, optionally the spot feed
// for a while, release (which takes the panel down), unload) and prints every call that crossed, in order, as UTF-8.
//
//   standin-host [--plugin PATH] [--service URL] [--seconds N] [--data DIR] [--kind N]
//                [--no-panels] [--no-alerts] [--no-bandmap] [--refcounts]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host.h"
#include "host_text.h"
#include "plugin_module.h"

namespace {

struct Options {
  std::string plugin;
  std::string service;
  std::string dataPath;
  int seconds = 0;
  int kind = 1;
  hostkit::ContextParts parts;
  bool refCounting = false;
};

void Usage() {
  std::printf(
      "usage: standin-host [--plugin PATH] [--service URL] [--seconds N] [--data DIR] [--kind N]\n"
      "                    [--no-panels] [--no-alerts] [--no-bandmap] [--refcounts]\n"
      "  --seconds N   start the spot feed and keep the host running N seconds\n"
      "  --service URL the spot service the plug-in uses (sets ZEDEVEZE_SERVICE)\n"
      "  --refcounts   also list AddRef and Release calls\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--plugin") o.plugin = value();
    else if (a == "--service") o.service = value();
    else if (a == "--data") o.dataPath = value();
    else if (a == "--seconds") o.seconds = std::atoi(value().c_str());
    else if (a == "--kind") o.kind = std::atoi(value().c_str());
    else if (a == "--no-panels") o.parts.panels = false;
    else if (a == "--no-alerts") o.parts.alerts = false;
    else if (a == "--no-bandmap") o.parts.bandMap = false;
    else if (a == "--refcounts") o.refCounting = true;
    else return false;
  }
  return true;
}

void Print(const std::string& cp1251) {
  std::string utf8 = hostkit::Cp1251ToUtf8(cp1251);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

// Prints the calls recorded since the last time.
class Printer {
 public:
  Printer(hostkit::Host& host, bool refCounting) : host_(host), refCounting_(refCounting) {}
  void Flush() {
    std::vector<hostkit::CallRecord> calls = host_.Log().Calls();
    for (; next_ < calls.size(); ++next_) {
      const hostkit::CallRecord& c = calls[next_];
      bool refs = c.method.find(".AddRef") != std::string::npos || c.method.find(".Release") != std::string::npos;
      if (refs && !refCounting_) continue;
      std::string where = c.thread == host_.UiThread() ? "ui" : "thread " + std::to_string(c.thread);
      Print("  [" + where + "] " + (c.toPlugin ? "host   -> " : "plugin -> ") + c.method + "(" + c.args + ")" +
            (c.result.empty() ? "" : " = " + c.result) + "\n");
    }
  }

 private:
  hostkit::Host& host_;
  bool refCounting_;
  size_t next_ = 0;
};

// The spot list as the host sees it through the active data set, one line per row.
void PrintSpotTable(hostkit::Host& host) {
  static const std::vector<std::string> fields = {"UTC", "Частота", "Позывной", "Вид", "Диапазон",
                                                  "Страна", "Расст.", "Аз.", "Комментарий"};
  static const size_t widths[] = {6, 10, 11, 4, 6, 22, 7, 4, 0};
  std::vector<std::vector<std::string>> rows = host.ReadActiveTable(fields);
  Print("  -- spot list: " + std::to_string(rows.size()) + " rows\n");
  for (const std::vector<std::string>& row : rows) {
    std::string line = "    ";
    for (size_t i = 0; i < row.size(); ++i) {
      std::string cell = row[i];
      // Padded while still in code page 1251, one byte per character.
      if (widths[i] > cell.size()) cell += std::string(widths[i] - cell.size(), ' ');
      line += cell + " ";
    }
    Print(line + "\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  if (!o.service.empty()) SetEnvironmentVariableA("ZEDEVEZE_SERVICE", o.service.c_str());

  hostkit::HostSettings settings;
  settings.dataPath = o.dataPath;
  settings.showMainWindow = true;
  settings.spotCommand = "UA3TST RA9ABC 14025.0 TNX QSO";
  hostkit::Host host(settings);
  hostkit::PluginModule plugin(host);
  Printer printer(host, o.refCounting);
  int32_t blocksAtStart = MemLiveBlocks();

  auto step = [&](const char* title) {
    printer.Flush();
    Print(std::string("== ") + title + "\n");
  };

  step("load");
  if (!plugin.Load(o.plugin)) {
    printer.Flush();
    Print("cannot start: " + plugin.Error() + "\n");
    return 1;
  }
  step("version and information");
  plugin.GetVersion();
  plugin.GetInfo();

  step("start");
  HWND spotWindow = plugin.Run(host.Context(o.parts), o.kind);
  host.Pump(300);
  HWND pluginPanel = host.ActivePanel();

  step("panel notifications");
  plugin.SendNotify(6, 2);                    // the panel was resized
  if (o.parts.panels && pluginPanel != host.HostPanel()) {
    plugin.SwitchPanel(pluginPanel);          // the host shows the plug-in's panel
    plugin.SendNotify(1, 26);                 // the host's settings changed
    plugin.SendNotify(1, 41);                 // repaint
  }
  host.Pump(300);

  if (o.seconds > 0) {
    step("spot feed");
    plugin.SendNotify(4, 25);
    DWORD end = GetTickCount() + static_cast<DWORD>(o.seconds) * 1000;
    size_t refreshes = 0;
    while (!host.QuitRequested() && static_cast<LONG>(end - GetTickCount()) > 0) {
      host.Pump(250);
      printer.Flush();
      size_t done = host.Log().Count("IHostPanels.EndSpotUpdate");
      if (done != refreshes) {  // a refresh finished: show the list the host now holds
        refreshes = done;
        PrintSpotTable(host);
      }
    }
    plugin.SendNotify(4, 26);
    host.Pump(200);
  }

  step("release");
  plugin.Release();
  host.Pump(200);
  plugin.Unload();
  host.Pump(100);
  printer.Flush();

  Print("== summary\n");
  Print("  spot window " + hostkit::Hex(spotWindow) + ", spots alerted " + std::to_string(host.Alerts().size()) +
        ", spots on the band map " + std::to_string(host.BandMapSpots().size()) + "\n");
  Print("  status line \"" + host.StatusText() + "\", " + (host.Online() ? "online" : "offline") + "\n");
  Print("  references still held on host interfaces: " + std::to_string(host.ExtraReferences()) + " (" +
        host.ReferenceCounts() + ")\n");
  Print("  host string blocks still allocated: " + std::to_string(MemLiveBlocks() - blocksAtStart) +
        ", bad frees: " + std::to_string(MemBadFrees()) + "\n");
  Print("  host calls off the user-interface thread: " +
        std::to_string(host.Log().CallsOffThread(host.UiThread()).size()) + "\n");
  for (const std::string& e : plugin.RaisedErrors()) Print("  error raised to the host: " + e + "\n");
  return 0;
}

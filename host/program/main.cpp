// standin-host.exe: a host for zedeveze.dll. Loads it, runs the lifecycle a host runs (version,
// information, start in a panel, the panel and settings notifications, optionally the spot feed
// for a while, release (which takes the panel down), unload) and prints every call that crossed,
// in order, as UTF-8. While the feed runs it prints, after each refresh, the spots the host
// received (alerts and band map) as a table, and the status line.
//
//   standin-host [--plugin PATH] [--serve [--hostile MODE] | --proxy HOST:PORT] [--seconds N] [--interval MS]
//                [--data DIR] [--kind N] [--no-panels] [--no-alerts] [--no-bandmap]
//                [--calls] [--refcounts] [--timing [--calls-out DIR]] [--screenshot PNG]
//                [--options [--answer ok|cancel] [--options-screenshot PNG]]
//
// The main window's menu "Plug-in" has the item "Options…", which opens the plug-in's options
// dialog (options_command.h).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/kit/call_time.h"
#include "host/kit/host.h"
#include "host/kit/host_text.h"
#include "host/kit/plugin_module.h"
#include "host/kit/screen_capture.h"
#include "options_command.h"
#include "plugin_settings.h"
#include "host/spotsvc/spot_feed.h"
#include "host/spotsvc/spot_service.h"

namespace {

struct Options {
  std::string plugin;
  std::string proxy;    // HOST:PORT of the host's proxy
  std::string hostile;  // the local service's hostile answer
  std::string dataPath;
  bool serve = false;
  int seconds = -1;    // the spot feed: -1 none, 0 until stopped, N seconds
  int interval = 0;    // refresh interval written to the plug-in's settings file; 0: leave it
  int kind = 1;
  hostkit::ContextParts parts;
  bool feedCalls = false;
  bool refCounting = false;
  bool timing = false;
  bool refreshTimingOnly = false;  // --timing: only the refreshes
  bool hostilePageOnly = false;    // --timing: only the hostile page
  std::string callsOut;  // --timing: folder for the call sequences of a 50- and a 1000-spot refresh
  std::string screenshot;  // PNG of the host's main window after the first refresh
  bool options = false;
  std::string answer;  // --answer: how the stand-in closes the options dialog
  std::string optionsScreenshot;  // PNG of the options dialog; empty: next to the program
};

void Usage() {
  std::printf(
      "usage: standin-host [--plugin PATH] [--serve [--hostile MODE] | --proxy HOST:PORT] [--seconds N]\n"
      "                    [--interval MS]\n"
      "                    [--data DIR] [--kind N] [--no-panels] [--no-alerts] [--no-bandmap]\n"
      "                    [--calls] [--refcounts] [--timing [--calls-out DIR]] [--screenshot PNG]\n"
      "                    [--options [--answer ok|cancel] [--options-screenshot PNG]]\n"
      "  --serve        run the local spot service in this process and make it the host's proxy: the\n"
      "                 plug-in's requests for the service's own address reach it\n"
      "  --hostile MODE the local service answers every request so: trickle-body (a byte every 3 s),\n"
      "                 trickle-head (a header line every 3 s), endless-head, big-head (over 64 KiB),\n"
      "                 huge-page (over 8 MiB)\n"
      "  --proxy HOST:PORT  the host's proxy settings (a spot service elsewhere answering as one)\n"
      "  --seconds N    start the spot feed and keep it running N seconds (0: until Ctrl-C or the\n"
      "                 main window is closed), printing the spots the host receives\n"
      "  --interval MS  the plug-in's refresh interval (written to its settings file first)\n"
      "  --calls        also print every call while the feed runs\n"
      "  --refcounts    also list AddRef and Release calls\n"
      "  --timing       measure the user-interface time of a refresh of 50 and 1000 spots (with and\n"
      "                 without the host-cost mode, against a heartbeat timer) and the time\n"
      "                 TambRelease takes during a stalled download, then exit\n"
      "  --calls-out DIR  with --timing: write the calls of a 50- and a 1000-spot refresh to\n"
      "                 DIR\\calls-50.txt and DIR\\calls-1000.txt (spot identifiers as {id})\n"
      "  --refreshes-only  with --timing: only the refreshes of 50 and 1000 spots\n"
      "  --hostile-page-only  with --timing: only the page of the smallest spot lines\n"
      "  --screenshot PNG  save the host's main window as a PNG file after the first refresh\n"
      "  --options      open the plug-in's options dialog once started (as the menu item Plug-in >\n"
      "                 Options... does), save a PNG of it as options-dialog.png next to the program\n"
      "                 and print the values in the settings file afterwards\n"
      "  --answer A     ok or cancel: the stand-in closes the dialog so; otherwise the operator does\n"
      "  --options-screenshot PNG  where --options saves the dialog's PNG instead\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--plugin") o.plugin = value();
    else if (a == "--proxy") o.proxy = value();
    else if (a == "--hostile") o.hostile = value();
    else if (a == "--serve") o.serve = true;
    else if (a == "--data") o.dataPath = value();
    else if (a == "--seconds") o.seconds = std::atoi(value().c_str());
    else if (a == "--interval") o.interval = std::atoi(value().c_str());
    else if (a == "--kind") o.kind = std::atoi(value().c_str());
    else if (a == "--no-panels") o.parts.panels = false;
    else if (a == "--no-alerts") o.parts.alerts = false;
    else if (a == "--no-bandmap") o.parts.bandMap = false;
    else if (a == "--calls") o.feedCalls = true;
    else if (a == "--refcounts") o.refCounting = true;
    else if (a == "--timing") o.timing = true;
    else if (a == "--calls-out") o.callsOut = value();
    else if (a == "--refreshes-only") o.refreshTimingOnly = true;
    else if (a == "--hostile-page-only") o.hostilePageOnly = true;
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--options") o.options = true;
    else if (a == "--answer") o.answer = value();
    else if (a == "--options-screenshot") o.optionsScreenshot = value();
    else return false;
  }
  return true;
}

void Print(const std::string& cp1251) {
  std::string utf8 = hostkit::Cp1251ToUtf8(cp1251);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

// Padded while still in code page 1251, one byte per character.
std::string Cell(std::string text, size_t width, bool right = false) {
  if (text.size() > width) text.resize(width);
  std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// Prints the calls recorded since the last time.
class Printer {
 public:
  Printer(hostkit::Host& host, bool refCounting) : host_(host), refCounting_(refCounting) {}
  void Flush(bool print = true) {
    std::vector<hostkit::CallRecord> calls = host_.Log().Calls();
    for (; next_ < calls.size(); ++next_) {
      const hostkit::CallRecord& c = calls[next_];
      bool refs = c.method.find(".AddRef") != std::string::npos || c.method.find(".Release") != std::string::npos;
      if (!print || (refs && !refCounting_)) continue;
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

// --- user-interface time of the spot window's messages ---------------------------------------

// One handled message of the spot window: when it began and ended (CounterMs) and the part spent
// in the host's answers, in milliseconds.
struct HandledSpan {
  double start = 0, end = 0, host = 0;
  double Length() const { return end - start; }
};

// Times the spot window's handling of the network worker's messages and of its own continuations
// (the application range, WM_APP and up, and its timers): the part of a refresh that runs on the
// user-interface thread. The window is subclassed for the measurement and given back its own
// procedure afterwards.
class UiTimer {
 public:
  explicit UiTimer(HWND window) : window_(window) {
    self_ = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UiTimer::Proc)));
  }
  ~UiTimer() {
    if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    self_ = nullptr;
  }
  // The messages handled since the last call.
  std::vector<HandledSpan> Take() {
    std::vector<HandledSpan> out;
    out.swap(spans_);
    return out;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    UiTimer* self = self_;
    const bool timed = (message >= WM_APP && message <= 0xBFFF) || message == WM_TIMER;
    if (!timed || self->depth_ > 0) return CallWindowProcW(self->original_, window, message, w, l);
    ++self->depth_;
    HandledSpan span;
    const double hostStart = hostkit::HostCallTime::ThisThreadMs();
    span.start = hostkit::CounterMs();
    LRESULT result = CallWindowProcW(self->original_, window, message, w, l);
    span.end = hostkit::CounterMs();
    span.host = hostkit::HostCallTime::ThisThreadMs() - hostStart;
    self->spans_.push_back(span);
    --self->depth_;
    return result;
  }

  static UiTimer* self_;
  HWND window_;
  WNDPROC original_ = nullptr;
  int depth_ = 0;
  std::vector<HandledSpan> spans_;
};
UiTimer* UiTimer::self_ = nullptr;

// "median 7.6 ms, mean 7.8 ms, min 5.8 ms, max 11.8 ms"
std::string Summary(std::vector<double> times);

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

std::string Summary(std::vector<double> times) {
  if (times.empty()) return "-";
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  return "median " + Ms(times[times.size() / 2]) + ", mean " + Ms(sum / times.size()) + ", min " + Ms(times.front()) +
         ", max " + Ms(times.back());
}

// --- the spot feed as the host receives it -----------------------------------------------------

// After each refresh: the spots the host's alert service received from it, with what the band
// map received for the same spot ("+" marks a spot the previous refresh did not have), and the
// status line.
class FeedTable {
 public:
  explicit FeedTable(hostkit::Host& host) : host_(host) {}

  void PrintRefresh(int number, const std::vector<HandledSpan>& spans) {
    std::vector<hostkit::AlertSpot> alerts = host_.Alerts();
    std::map<std::string, hostkit::BandMapSpot> onMap;
    std::vector<hostkit::BandMapSpot> mapSpots = host_.BandMapSpots();
    for (size_t i = mapSeen_; i < mapSpots.size(); ++i) onMap[mapSpots[i].id] = mapSpots[i];
    const size_t first = alertsSeen_;
    alertsSeen_ = alerts.size();
    mapSeen_ = mapSpots.size();

    // The refresh's handling on the user-interface thread, and in how many messages it came.
    std::string ui;
    if (!spans.empty()) {
      double busy = 0;
      for (const HandledSpan& span : spans) busy += span.Length();
      ui = Ms(busy) + " in " + std::to_string(spans.size()) + (spans.size() == 1 ? " message" : " messages");
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    Print("== refresh " + std::to_string(number) + " at " + clock + ": status \"" + host_.StatusText() + "\", " +
          (host_.Online() ? "online" : "offline") + ", " + std::to_string(alertsSeen_ - first) + " alerts, " +
          std::to_string(onMap.size()) + " on the band map" + (ui.empty() ? "" : ", user-interface time " + ui) +
          "\n");
    if (first == alertsSeen_) return;
    Print("  " + Cell("", 2) + Cell("UTC", 7) + Cell("Freq.", 10) + Cell("Band", 6) + Cell("Mode", 5) + Cell("Call", 12) +
          Cell("Country", 24) + Cell("DXCC", 5) + Cell("Cont", 5) + Cell("Dist", 6, true) + Cell("Az", 5, true) +
          "  New\n");
    std::set<std::string> shown;
    for (size_t i = first; i < alerts.size(); ++i) {
      const hostkit::AlertSpot& a = alerts[i];
      auto m = onMap.find(a.id);
      const bool mapped = m != onMap.end();
      std::string fresh = std::string(a.newDxcc ? "DXCC " : "") + (a.newCont ? "cont" : "");
      const std::string key = a.utc + " " + a.frequency + " " + a.callsign;
      shown.insert(key);
      Print("  " + Cell(previous_.count(key) || previous_.empty() ? "" : "+", 2) + Cell(a.utc, 7) + Cell(a.frequency, 10) + Cell(a.band, 6) + Cell(a.mode, 5) + Cell(a.callsign, 12) +
            Cell(a.country, 24) + Cell(mapped ? m->second.dxcc : "", 5) + Cell(mapped ? m->second.continent : "", 5) +
            Cell(mapped ? std::to_string(m->second.distance) : "", 6, true) +
            Cell(mapped ? std::to_string(m->second.azimuth) : "", 5, true) + "  " + fresh + "\n");
    }
    previous_.swap(shown);
  }

 private:
  hostkit::Host& host_;
  size_t alertsSeen_ = 0;
  size_t mapSeen_ = 0;
  std::set<std::string> previous_;  // the spots of the last refresh, to mark the new ones "+"
};

volatile LONG g_stopRequested = 0;

BOOL WINAPI OnConsoleControl(DWORD) {
  InterlockedExchange(&g_stopRequested, 1);
  return TRUE;
}

// The host's main window as the operator sees it, once it has painted.
void SaveScreenshot(hostkit::Host& host, const std::string& path) {
  host.Pump(300);
  RedrawWindow(host.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  host.Pump(100);
  wchar_t full[MAX_PATH];
  std::string shown = path;
  if (GetFullPathNameW(hostkit::Cp1251ToWide(path).c_str(), MAX_PATH, full, nullptr)) shown = hostkit::WideToCp1251(full);
  const hostkit::ScreenImage image = hostkit::CaptureWindow(host.MainWindow());
  if (!image.Empty() && hostkit::SavePng(image, path))
    Print("== screenshot of the host window: " + shown + "\n");
  else
    Print("== the screenshot could not be saved to " + shown + "\n");
}

std::string MiB(double mib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MiB", mib);
  return text;
}

// The process's committed memory, in MiB.
double PrivateMiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<double>(counters.PagefileUsage) / (1 << 20);
}

size_t Refreshes(hostkit::Host& host) { return host.Log().Count("IHostPanels.SetStatusText"); }

// --- the timing run --------------------------------------------------------------------------

// A page of `count` spots from the service's own spot stream (which keeps a limited number at a
// time, so a long page is made of several of its batches).
// The times are fixed (a minute apart, going back from 23:59), so that the same page and the same
// calls come in every run.
std::string PageOf(int count) {
  spotsvc::SpotFeed feed;
  std::vector<spotsvc::Spot> spots;
  while (static_cast<int>(spots.size()) < count) {
    const int batch = std::min(1000, count - static_cast<int>(spots.size()));
    for (int i = 0; i < batch; ++i) feed.AddRandom();
    std::vector<spotsvc::Spot> newest = feed.Newest(batch);
    spots.insert(spots.end(), newest.begin(), newest.end());
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    const int minute = 24 * 60 - 1 - static_cast<int>(i % (24 * 60));
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02dZ", minute / 60, minute % 60);
    spots[i].time = time;
  }
  return spotsvc::RenderPage(spots);
}

// A call as the sequence file holds it; spot identifiers (new every refresh) as "{id}".
std::string SequenceLine(const hostkit::CallRecord& c) {
  std::string line = std::string(c.toPlugin ? "host -> " : "plugin -> ") + c.method + "(" + c.args + ")" +
                     (c.result.empty() ? "" : " = " + c.result);
  for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1))
    if (at + 37 < line.size() && line[at + 37] == '}' && line[at + 9] == '-' && line[at + 14] == '-')
      line.replace(at, 38, "{id}");
  // Window handles and object addresses as "0x*": they need not repeat from run to run.
  for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 3)) {
    size_t end = at + 2;
    while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
    line.replace(at, end - at, "0x*");
  }
  return line + "\n";
}

// Starts the plug-in in its panel, made active; null when it does not start.
HWND StartInPanel(hostkit::Host& host, hostkit::PluginModule& plugin, const Options& o) {
  if (!plugin.Load(o.plugin)) {
    Print("cannot start: " + plugin.Error() + "\n");
    return nullptr;
  }
  HWND spotWindow = plugin.Run(host.Context(o.parts), 1);
  if (!spotWindow) return nullptr;
  plugin.SwitchPanel(host.Panels().back());
  return spotWindow;
}

// Repaints of the grid's visible rows, with `count` spots in the table: the plug-in's panel on
// screen, one refresh of a page of that many spots (calls only counted, not kept), then the grid
// invalidated and painted at once, again and again.
bool GridRepaintTiming(const Options& o, spotsvc::SpotService& service, int count) {
  hostkit::HostSettings settings;
  settings.dataPath = hostkit::MakeTempFolder("timing");
  settings.ProxyToLocalService(service.Port());
  settings.showMainWindow = true;
  standin::WritePluginSettings(settings.dataPath, 600000, count);
  service.SetFixedResponse(200, PageOf(count));
  service.SetMode(spotsvc::Mode::Fixed);
  hostkit::Host host(settings);
  host.Log().SetQuiet(true, host.UiThread());
  hostkit::PluginModule plugin(host);
  if (!StartInPanel(host, plugin, o)) return false;
  const size_t before = Refreshes(host);
  plugin.SendNotify(zv::kNotifyStartFeed);
  const bool refreshed = host.PumpUntil([&] { return Refreshes(host) > before; }, 180000);
  plugin.SendNotify(zv::kNotifyStopFeed);
  host.Pump(200);
  zv::SpotGridApi* gridObject = host.ActiveGrid();
  HWND grid = gridObject ? gridObject->GetHandle() : nullptr;
  std::vector<double> times;
  int rows = 0, visible = 0;
  if (refreshed && grid) {
    rows = static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
    visible = static_cast<int>(SendMessageW(grid, LVM_GETCOUNTPERPAGE, 0, 0));
    for (int i = 0; i < 103; ++i) {
      auto start = std::chrono::steady_clock::now();
      RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (i >= 3) times.push_back(ms);  // the first ones warm up
    }
  }
  plugin.Release();
  plugin.Unload();
  if (times.empty()) {
    Print("  " + std::to_string(count) + " spots: no refresh finished\n");
    return false;
  }
  Print("  " + std::to_string(rows) + " rows in the table, " + std::to_string(visible) + " visible: " + Summary(times) +
        "\n");
  return true;
}

// Spot postings while the service stalls: each (1, 42) timed from the host's side, the time the
// user-interface thread is held (the request itself runs on the plug-in's network worker).
bool PostingHoldTiming(const Options& o, spotsvc::SpotService& service) {
  hostkit::HostSettings settings;
  settings.dataPath = hostkit::MakeTempFolder("timing");
  settings.ProxyToLocalService(service.Port());
  settings.spotCommand = "UA3TST RA9ABC 14025.0 TNX QSO";
  service.SetMode(spotsvc::Mode::StallBeforeHead);
  service.ClearRequests();
  hostkit::Host host(settings);
  hostkit::PluginModule plugin(host);
  if (!StartInPanel(host, plugin, o)) return false;
  plugin.SendNotify(zv::kNotifyStartFeed);  // postings go out only while the feed runs
  host.PumpUntil([&] { return !service.Requests().empty(); }, 5000);
  host.Log().SetQuiet(true, host.UiThread());
  std::vector<double> held;
  for (int i = 0; i < 40; ++i) {
    auto start = std::chrono::steady_clock::now();
    plugin.SendNotify(zv::kNotifyPostSpot);
    held.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    host.Pump(5);
  }
  host.Log().SetQuiet(false);
  plugin.Release();
  plugin.Unload();
  Print("== spot posting while the service stalls, user-interface thread held per posting: " + Summary(held) + "\n");
  return true;
}

// The largest page of the service's spots, up to `wanted`, that the plug-in accepts (8 MiB).
int LargestAcceptedPage(int wanted) {
  constexpr size_t kLimit = size_t{8} << 20;
  const size_t bytes = PageOf(wanted).size();
  if (bytes <= kLimit) return wanted;
  return static_cast<int>(static_cast<double>(wanted) * kLimit / bytes * 0.98) / 1000 * 1000;
}

// The longest gap between heartbeats around [start, end]: from the last tick before the start to
// the first one after the end.
double LongestStretch(const std::vector<double>& ticks, double start, double end) {
  double longest = 0;
  for (size_t i = 1; i < ticks.size(); ++i) {
    if (ticks[i] < start || ticks[i - 1] > end) continue;
    longest = std::max(longest, ticks[i] - ticks[i - 1]);
  }
  return longest;
}

void WriteSequence(const std::string& path, const std::vector<hostkit::CallRecord>& calls) {
  std::string text;
  for (const hostkit::CallRecord& c : calls)
    if (c.method.find(".AddRef") == std::string::npos && c.method.find(".Release") == std::string::npos)
      text += SequenceLine(c);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Print("cannot write " + path + "\n");
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Refreshes of `count` spots, one after the other, with the heartbeat ticking. The first two warm
// up, their calls recorded (with --calls-out and no cost written out: the first fills the empty
// table, the second replaces its rows) and the second's counted. A count of 0 measures the
// heartbeat alone, with no refresh.
bool RefreshTiming(const Options& o, spotsvc::SpotService& service, int count, bool cost) {
  constexpr UINT kHeartbeatMs = 5;
  hostkit::HostSettings settings;
  settings.dataPath = hostkit::MakeTempFolder("timing");
  settings.ProxyToLocalService(service.Port());
  if (cost) {
    settings.lookupCostUs = 200;
    settings.workedCostUs = 500;
    settings.newSpotCostUs = 300;
  }
  standin::WritePluginSettings(settings.dataPath, 600000, count > 0 ? count : 50);
  if (count > 0) service.SetFixedResponse(200, PageOf(count));
  service.SetMode(spotsvc::Mode::Fixed);
  hostkit::Host host(settings);
  hostkit::PluginModule plugin(host);
  HWND spotWindow = StartInPanel(host, plugin, o);
  if (!spotWindow) return false;
  host.StartHeartbeat(kHeartbeatMs);
  if (count == 0) {
    host.Pump(2000);
    const std::vector<double> ticks = host.HeartbeatTicks();
    std::vector<double> gaps;
    for (size_t i = 1; i < ticks.size(); ++i) gaps.push_back(ticks[i] - ticks[i - 1]);
    Print("  the heartbeat idle, " + std::to_string(gaps.size()) + " periods: " + Summary(gaps) + "\n");
    host.StopHeartbeat();
    plugin.Release();
    plugin.Unload();
    return true;
  }
  std::vector<double> stretch, elapsed, hostTimes, own, messages;
  size_t calls = 0;
  std::string status;
  size_t rows = 0;
  {
    UiTimer timer(spotWindow);
    const int runs = count > 100 ? (cost ? 8 : 15) : 40;
    const size_t firstCall = host.Log().Calls().size();
    for (int i = 0; i < runs + 2; ++i) {
      const size_t before = Refreshes(host), callsBefore = host.Log().Calls().size();
      host.ClearHeartbeatTicks();
      host.Pump(30);  // a heartbeat or two before the refresh
      timer.Take();
      plugin.SendNotify(zv::kNotifyStartFeed);
      if (!host.PumpUntil([&] { return Refreshes(host) > before; }, 60000)) break;
      // Whatever the refresh still has to do after its status text, and the next heartbeat.
      const size_t ticksAtEnd = host.HeartbeatTicks().size();
      host.PumpUntil([&] { return host.HeartbeatTicks().size() > ticksAtEnd + 1; }, 1000);
      const std::vector<HandledSpan> spans = timer.Take();
      if (i < 2) {
        if (i == 0) continue;
        const std::vector<hostkit::CallRecord> recorded = host.Log().Calls();
        calls = recorded.size() - callsBefore;
        if (!o.callsOut.empty() && !cost)
          WriteSequence(o.callsOut + "\\calls-" + std::to_string(count) + ".txt",
                        std::vector<hostkit::CallRecord>(recorded.begin() + static_cast<std::ptrdiff_t>(firstCall),
                                                         recorded.end()));
        host.Log().SetQuiet(true, host.UiThread());
        continue;
      }
      if (spans.empty()) continue;
      double busy = 0, inHost = 0;
      for (const HandledSpan& span : spans) {
        busy += span.Length();
        inHost += span.host;
      }
      elapsed.push_back(spans.back().end - spans.front().start);
      hostTimes.push_back(inHost);
      own.push_back(busy - inHost);
      messages.push_back(static_cast<double>(spans.size()));
      stretch.push_back(LongestStretch(host.HeartbeatTicks(), spans.front().start, spans.back().end));
    }
    host.Log().SetQuiet(false);
    status = host.StatusText();
    rows = host.ReadActiveTable({"ID"}).size();
  }
  host.StopHeartbeat();
  plugin.SendNotify(zv::kNotifyStopFeed);
  plugin.Release();
  plugin.Unload();
  if (elapsed.empty()) {
    Print("  " + std::to_string(count) + " spots: no refresh finished\n");
    return false;
  }
  std::sort(messages.begin(), messages.end());
  Print("  " + std::to_string(count) + " spots, " + (cost ? "host-cost mode" : "no cost") + " (" +
        std::to_string(rows) + " rows, status \"" + status + "\"), " + std::to_string(elapsed.size()) +
        " refreshes, " + std::to_string(calls) + " calls into the host per refresh, " +
        std::to_string(static_cast<int>(messages[messages.size() / 2])) + " messages per refresh (median)\n" +
        "    stretch:   " + Summary(stretch) + "\n    elapsed:   " + Summary(elapsed) + "\n    host:      " +
        Summary(hostTimes) + "\n    own:       " + Summary(own) + "\n");
  return true;
}

// A hostile page just under the 8 MiB limit, of the smallest spot lines (">a<>", five bytes with
// the line end): how long the user-interface thread is busy with its refresh (and the longest
// stretch without a heartbeat), the rows it gives, and the memory the process keeps afterwards.
bool HostilePageTiming(const Options& o, spotsvc::SpotService& service) {
  std::string page =
      "<html><body><pre>Spotter   Freq.        DX          Comment                             Time<br>";
  const std::string tail = "<br></pre></body></html>\n";
  const size_t lines = ((size_t{8} << 20) - page.size() - tail.size()) / 5;
  page.reserve(page.size() + lines * 5 + tail.size());
  for (size_t i = 0; i < lines; ++i) page += ">a<>\n";
  page += tail;
  hostkit::HostSettings settings;
  settings.dataPath = hostkit::MakeTempFolder("timing");
  settings.ProxyToLocalService(service.Port());
  standin::WritePluginSettings(settings.dataPath, 600000, 50);
  service.SetFixedResponse(200, page);
  service.SetMode(spotsvc::Mode::Fixed);
  hostkit::Host host(settings);
  hostkit::PluginModule plugin(host);
  HWND spotWindow = StartInPanel(host, plugin, o);
  if (!spotWindow) return false;
  host.Log().SetQuiet(true, host.UiThread());
  const double memoryBefore = PrivateMiB();
  std::vector<HandledSpan> spans;
  {
    UiTimer timer(spotWindow);
    host.StartHeartbeat(5);
    const size_t before = Refreshes(host);
    plugin.SendNotify(zv::kNotifyStartFeed);
    host.PumpUntil([&] { return Refreshes(host) > before; }, 600000);
    host.Pump(50);
    host.StopHeartbeat();
    spans = timer.Take();
  }
  const double memoryAfter = PrivateMiB();
  const size_t rows = static_cast<size_t>(host.ActiveDataSet() ? host.ActiveDataSet()->RecordCount() : 0);
  const size_t alerts = host.Log().Count("IHostAlerts.NewSpot");
  plugin.SendNotify(zv::kNotifyStopFeed);
  plugin.Release();
  plugin.Unload();
  if (spans.empty()) return false;
  double busy = 0;
  for (const HandledSpan& span : spans) busy += span.Length();
  Print("== a hostile page of " + std::to_string(lines) + " minimal spot lines (" + std::to_string(page.size()) +
        " bytes): " + std::to_string(rows) + " rows, " + std::to_string(alerts) +
        " alerts; user-interface thread busy " + Ms(busy) + " in " + std::to_string(spans.size()) +
        " messages, elapsed " + Ms(spans.back().end - spans.front().start) + ", longest stretch without a heartbeat " +
        Ms(LongestStretch(host.HeartbeatTicks(), spans.front().start, spans.back().end)) +
        "; committed memory " + MiB(memoryBefore) + " before, " + MiB(memoryAfter) + " after\n");
  return true;
}

int TimingRun(const Options& o) {
  spotsvc::SpotService service;
  if (!service.Start()) {
    Print("the spot service cannot listen\n");
    return 1;
  }
  service.SetNewSpotInterval(0);
  if (o.hostilePageOnly) {
    const bool done = HostilePageTiming(o, service);
    service.Stop();
    return done ? 0 : 1;
  }
  Print("== refreshes of 50 and 1000 spots through the stand-in host, its heartbeat (a 5 ms window\n"
        "   timer, the lowest-priority message) ticking; calls only counted while timed.\n"
        "   stretch: the longest time without a heartbeat while the refresh ran; elapsed: from the\n"
        "   finished download's message to the end of the refresh; host: inside the host's answers;\n"
        "   own: the plug-in's handling of its messages less the host's part.\n"
        "   host-cost mode: LookupCallsign 0.2 ms, GetWorkedStatus 0.5 ms, NewSpot 0.3 ms of busy time\n");
  if (!RefreshTiming(o, service, 0, false)) return 1;  // the heartbeat's own rhythm, idle
  for (bool cost : {false, true})
    for (int count : {50, 1000})
      if (!RefreshTiming(o, service, count, cost)) return 1;
  if (o.refreshTimingOnly) {
    service.Stop();
    return 0;
  }

  Print("== grid repaint (the visible rows painted, each cell asking the host for its colours)\n");
  for (int count : {10, LargestAcceptedPage(100000)})
    if (!GridRepaintTiming(o, service, count)) return 1;

  if (!PostingHoldTiming(o, service)) return 1;

  if (!HostilePageTiming(o, service)) return 1;

  // TambRelease while the service holds the download.
  {
    hostkit::HostSettings settings;
    settings.dataPath = hostkit::MakeTempFolder("timing");
    settings.ProxyToLocalService(service.Port());
    service.SetMode(spotsvc::Mode::StallBeforeHead);
    service.ClearRequests();
    hostkit::Host host(settings);
    hostkit::PluginModule plugin(host);
    if (!StartInPanel(host, plugin, o)) return 1;
    plugin.SendNotify(zv::kNotifyStartFeed);
    host.PumpUntil([&] { return !service.Requests().empty(); }, 5000);
    host.Pump(200);
    auto start = std::chrono::steady_clock::now();
    plugin.Release();
    double releaseMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    plugin.Unload();
    start = std::chrono::steady_clock::now();
    bool mapped = GetModuleHandleA("zedeveze.dll") != nullptr;
    host.PumpUntil([] { return GetModuleHandleA("zedeveze.dll") == nullptr; }, 15000);
    double goneMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Print("== TambRelease during a stalled download: " + Ms(releaseMs) + "; the module stayed mapped after unloading: " +
          (mapped ? "yes" : "no") + ", gone " + Ms(goneMs) + " later (the worker's request timed out)\n");
  }
  service.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  if (o.timing) return TimingRun(o);

  std::unique_ptr<spotsvc::SpotService> service;
  if (o.serve) {
    service = std::make_unique<spotsvc::SpotService>();
    if (!service->Start()) {
      Print("the spot service cannot listen\n");
      return 1;
    }
    service->SetNewSpotInterval(3000);  // new spots arrive while the demo runs
    o.proxy = "127.0.0.1:" + std::to_string(service->Port());
    Print("== local spot service at " + service->BaseUrl() + ", the host's proxy\n");
    if (!o.hostile.empty()) {
      const std::map<std::string, spotsvc::Mode> modes = {
          {"trickle-body", spotsvc::Mode::TrickleBody}, {"trickle-head", spotsvc::Mode::TrickleHead},
          {"endless-head", spotsvc::Mode::EndlessHeaders}, {"big-head", spotsvc::Mode::BigHead},
          {"huge-page", spotsvc::Mode::HugePage}};
      const auto mode = modes.find(o.hostile);
      if (mode == modes.end()) {
        Usage();
        return 2;
      }
      service->SetMode(mode->second);
      Print("== every answer hostile: " + o.hostile + "\n");
    }
  }

  hostkit::HostSettings settings;
  if (!o.proxy.empty()) {
    const size_t colon = o.proxy.rfind(':');
    settings.proxyEnabled = true;
    settings.proxyHost = o.proxy.substr(0, colon);
    settings.proxyPort = colon == std::string::npos ? 80 : std::atoi(o.proxy.c_str() + colon + 1);
  }
  settings.dataPath = o.dataPath.empty() && o.interval > 0 ? hostkit::MakeTempFolder("standin") : o.dataPath;
  settings.showMainWindow = true;
  settings.spotCommand = "UA3TST RA9ABC 14025.0 TNX QSO";
  if (o.interval > 0 && !standin::WritePluginSettings(settings.dataPath, static_cast<uint32_t>(o.interval), 50))
    Print("cannot write the plug-in's settings file below " + settings.dataPath + "\n");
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
  standin::OptionsCommand options(host, plugin);
  step("version and information");
  plugin.GetVersion();
  plugin.GetInfo();

  step("start");
  HWND spotWindow = plugin.Run(host.Context(o.parts), o.kind);
  host.Pump(300);
  HWND pluginPanel = host.ActivePanel();

  step("panel notifications");
  plugin.SendNotify(zv::kNotifyPanelResized);                    // the panel was resized
  if (o.parts.panels && pluginPanel != host.HostPanel()) {
    plugin.SwitchPanel(pluginPanel);          // the host shows the plug-in's panel
    plugin.SendNotify(zv::kNotifySettingsChanged);                 // the host's settings changed
    plugin.SendNotify(zv::kNotifyRepaint);                 // repaint
  }
  host.Pump(300);

  if (o.options) {
    step("options dialog");
    options.RunAndReport(
        o.optionsScreenshot.empty() ? hostkit::ProgramFolder() + "\\options-dialog.png" : o.optionsScreenshot, o.answer);
  }

  if (o.seconds >= 0) {
    step(o.seconds > 0 ? ("spot feed for " + std::to_string(o.seconds) + " s").c_str()
                       : "spot feed until Ctrl-C or the main window is closed");
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
    FeedTable table(host);
    std::unique_ptr<UiTimer> timer;
    if (spotWindow) timer = std::make_unique<UiTimer>(spotWindow);
    plugin.SendNotify(zv::kNotifyStartFeed);
    const DWORD end = GetTickCount() + static_cast<DWORD>(o.seconds) * 1000;
    size_t refreshes = Refreshes(host);
    int number = 0;
    while (!host.QuitRequested() && !g_stopRequested &&
           (o.seconds == 0 || static_cast<LONG>(end - GetTickCount()) > 0)) {
      host.Pump(100);
      printer.Flush(o.feedCalls);
      size_t done = Refreshes(host);
      if (done != refreshes) {  // a refresh finished: show what the host received
        refreshes = done;
        table.PrintRefresh(++number, timer ? timer->Take() : std::vector<HandledSpan>());
        if (number == 1 && !o.screenshot.empty()) SaveScreenshot(host, o.screenshot);
      }
    }
    timer.reset();
    step("stop the feed");
    plugin.SendNotify(zv::kNotifyStopFeed);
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
  for (const std::string& v : hostkit::StringViolations()) Print("  string rejected by the host: " + v + "\n");
  if (service) service->Stop();
  return hostkit::StringViolations().empty() ? 0 : 1;
}

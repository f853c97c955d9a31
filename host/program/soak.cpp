// standin-soak.exe: the long run of the plug-in inside the stand-in host against the local spot
// service, over an operator's evening worth of refreshes, to show that memory, handles and
// threads stay flat and that the refreshes and the host calls keep their rules.
//
//   standin-soak [--refreshes N] [--every N] [--plugin PATH]
//
// Refreshes follow each other as fast as the plug-in finishes them (each one started by the
// start-feed notification; the feed's timer runs as well): pages of 50 and of 1,000 spots in
// turn, one refresh in seven with a fault of the service (error status, cut or garbage page,
// reset, a stall until the time-out once in a while), and a spot posted every tenth refresh.
// Prints a line at the start (after the first refresh), every N refreshes (--every, 600) and
// at the end: private bytes, handles, threads, live host-string blocks, refreshes done,
// refreshes during which the service saw two requests at once, host calls off the user-interface
// thread. Exit code 0 when the figures meet the goal: from the line after the first N refreshes
// on, growth under 1 MiB and under 10 handles; no overlap, no call off the thread, every string
// block freed at the end.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/kit/host.h"
#include "host/kit/host_text.h"
#include "host/kit/plugin_module.h"
#include "host/spotsvc/spot_feed.h"
#include "host/spotsvc/spot_service.h"
#include "plugin_settings.h"

namespace {

struct Figures {
  SIZE_T privateBytes = 0;
  DWORD handles = 0;
  int threads = 0;
  int32_t stringBlocks = 0;
};

// Committed private memory, region by region (the process counters are not kept under Wine).
SIZE_T PrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION info;
  for (const char* p = nullptr; VirtualQuery(p, &info, sizeof info) == sizeof info;) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
    const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    if (next <= p) break;
    p = next;
  }
  return total;
}

// Open handles, found one by one (the process's handle count is not kept under Wine either).
DWORD HandleCount() {
  DWORD count = 0, flags = 0;
  for (uintptr_t h = 4; h < 0x40000; h += 4)
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++count;
  return count;
}

int ThreadCount() {
  int threads = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
      if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++threads;
    CloseHandle(snapshot);
  }
  return threads;
}

// Under Wine every thread's stack is committed whole (3 MiB with its signal stack), so a refresh's
// worker or a posting still ending would count as growth: the figures are taken once the threads
// are back to `idleThreads`, or after 3 s when they are not. Messages are not pumped meanwhile,
// so that the feed's timer starts no new refresh.
Figures Measure(int idleThreads) {
  for (int waited = 0; ThreadCount() > idleThreads && waited < 3000; waited += 20) Sleep(20);
  Figures f;
  f.privateBytes = PrivateBytes();
  f.handles = HandleCount();
  f.threads = ThreadCount();
  f.stringBlocks = MemLiveBlocks();
  return f;
}

std::string PageOf(int count) {
  spotsvc::SpotFeed feed;
  for (int i = 0; i < count; ++i) feed.AddRandom();
  return spotsvc::RenderPage(feed.Newest(count));
}

void PrintLine(const char* when, const Figures& f, size_t refreshes, int overlaps, size_t offThread) {
  std::printf("%-6s private %8.1f KiB  handles %5lu  threads %3d  string blocks %6ld  refreshes %5zu  "
              "overlaps %d  calls off the UI thread %zu\n",
              when, f.privateBytes / 1024.0, static_cast<unsigned long>(f.handles), f.threads,
              static_cast<long>(f.stringBlocks), refreshes, overlaps, offThread);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int total = 3600, every = 600;
  std::string pluginPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--refreshes") total = std::atoi(value), ++i;
    else if (a == "--every") every = std::atoi(value), ++i;
    else if (a == "--plugin") pluginPath = value, ++i;
    else {
      std::printf("usage: standin-soak [--refreshes N] [--every N] [--plugin PATH]\n");
      return 2;
    }
  }
  if (total < 1 || every < 1) return 2;

  spotsvc::SpotService service;
  if (!service.Start()) {
    std::printf("the spot service cannot listen\n");
    return 1;
  }
  service.SetNewSpotInterval(0);
  // Each answer ends its connection, so that no thread of the service outlives a refresh.
  service.SetCloseConnections(true);
  const std::string pages[2] = {PageOf(50), PageOf(1000)};
  const spotsvc::Mode faults[] = {spotsvc::Mode::NotFound, spotsvc::Mode::ServerError, spotsvc::Mode::ShortBody,
                                  spotsvc::Mode::Garbage, spotsvc::Mode::Reset, spotsvc::Mode::ChunkedCut};

  const int32_t blocksBefore = MemLiveBlocks();
  hostkit::HostSettings settings;
  settings.dataPath = hostkit::MakeTempFolder("soak");
  settings.ProxyToLocalService(service.Port());
  settings.spotCommand = "DX 14025.0 DL1ABC soak test";
  standin::WritePluginSettings(settings.dataPath, 1000, 1000);
  size_t refreshes = 0, offThread = 0;
  int overlaps = 0;
  bool goal = true;
  {
    hostkit::Host host(settings);
    hostkit::PluginModule plugin(host);
    if (!plugin.Load(pluginPath)) {
      std::printf("cannot load the plug-in: %s\n", plugin.Error().c_str());
      return 1;
    }
    if (!plugin.Run(host.Context(), 1)) return 1;
    plugin.SwitchPanel(host.Panels().back());
    // The host keeps only counts of its calls (and those off the user-interface thread), so that
    // its record of an evening's calls is not what the figures measure.
    host.Log().SetQuiet(true, host.UiThread());
    const int idleThreads = ThreadCount();

    Figures first, settled;  // at the start, and after the first `every` refreshes
    for (int n = 1; n <= total; ++n) {
      const bool fault = n % 7 == 0;
      service.SetFixedResponse(200, pages[n % 2]);
      if (n % 600 == 300)
        service.SetMode(spotsvc::Mode::StallBeforeHead);
      else
        service.SetMode(fault ? faults[(n / 7) % (sizeof faults / sizeof *faults)] : spotsvc::Mode::Fixed);
      const size_t before = host.Log().Count("IHostPanels.SetStatusText");
      plugin.SendNotify(zv::kNotifyStartFeed);
      if (n % 10 == 0) plugin.SendNotify(zv::kNotifyPostSpot);
      if (!host.PumpUntil([&] { return host.Log().Count("IHostPanels.SetStatusText") > before; }, 30000)) {
        std::printf("refresh %d did not end\n", n);
        goal = false;
        break;
      }
      // What the host keeps of each refresh is let go, so that its memory is not counted.
      refreshes += host.Log().Count("IHostPanels.SetStatusText");
      offThread += host.Log().CallsOffThread(host.UiThread()).size();
      host.Log().Clear();
      host.ClearReceived();
      if (service.MaxConcurrent() > 1) ++overlaps;
      service.ClearRequests();
      if (n == 1) {
        first = Measure(idleThreads);
        PrintLine("start", first, refreshes, overlaps, offThread);
      } else if (n % every == 0 || n == total) {
        const Figures now = Measure(idleThreads);
        PrintLine(n == total ? "end" : std::to_string(n).c_str(), now, refreshes, overlaps, offThread);
        if (n == every) settled = now;
        if (n > every && (now.privateBytes >= settled.privateBytes + (1 << 20) || now.handles >= settled.handles + 10))
          goal = false;
      }
    }
    plugin.SendNotify(zv::kNotifyStopFeed);
    plugin.Release();
    plugin.Unload();
    host.Pump(200);
    for (const std::string& e : plugin.RaisedErrors()) std::printf("error raised to the host: %s\n", e.c_str());
    if (!plugin.RaisedErrors().empty() || !hostkit::StringViolations().empty()) goal = false;
  }
  service.Stop();
  const int32_t leftBlocks = MemLiveBlocks() - blocksBefore;
  std::printf("host string blocks left after unloading: %ld\n", static_cast<long>(leftBlocks));
  goal = goal && overlaps == 0 && offThread == 0 && leftBlocks == 0;
  std::printf("soak: %s\n", goal ? "memory and handles flat, no overlap, no call off the thread"
                                  : "GOAL MISSED");
  return goal ? 0 : 1;
}

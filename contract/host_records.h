// The records of the binary contract: the plug-in information the host asks for, the callsign
// record its lookup fills, the context record given to TambRun and the host application object.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host_string.h"

namespace zv {

struct IHostApplication;
struct IHostReference;
struct IHostLog;
struct IHostMainWindow;
struct IHostPanels;
struct IHostAlerts;
struct IHostBandMap;

// Filled by TambGetInfo; the host owns it. The plug-in writes exactly these four fields.
struct TPluginInfo {
  const char* Name;         // 0
  const char* Notice;       // 4
  const char* Description;  // 8
  uint8_t Flag;             // 12
};
static_assert(offsetof(TPluginInfo, Notice) == 4 && offsetof(TPluginInfo, Description) == 8 &&
                  offsetof(TPluginInfo, Flag) == 12,
              "TPluginInfo layout");

// Filled by IHostReference::LookupCallsign. The strings are host strings owned by the record's
// holder: the plug-in empties them before the call and releases them afterwards (ClearStrings).
struct TCallsignInfo {
  uint8_t HostNumbers[16];  // 0: the host's
  double Azimuth;           // 16
  uint8_t HostNumbers2[8];  // 24: the host's
  char* Strings[8];         // 32: Country, -, -, DXCC, Continent, Distance, -, -

  char*& Country() { return Strings[0]; }
  char*& DXCC() { return Strings[3]; }
  char*& Continent() { return Strings[4]; }
  char*& Distance() { return Strings[5]; }  // decimal text
  void ClearStrings() {
    for (char*& s : Strings) HostStrRelease(s);
  }
};
static_assert(sizeof(TCallsignInfo) == 64, "TCallsignInfo is 64 bytes");
static_assert(offsetof(TCallsignInfo, Azimuth) == 16 && offsetof(TCallsignInfo, Strings) == 32,
              "TCallsignInfo layout");

// The host context record given to TambRun: 17 consecutive 32-bit references, entries counted
// from 1 in the comments. Panels, Alerts and BandMap may be null.
struct THostContext {
  IHostApplication* Application;  // 1
  void* Unused2;
  IHostReference* Reference;  // 3
  IHostLog* Log;              // 4
  void* Unused5;
  void* Unused6;
  IHostMainWindow* MainWindow;  // 7
  void* Unused8;
  IHostPanels* Panels;  // 9
  void* Unused10;
  void* Unused11;
  void* Unused12;
  IHostAlerts* Alerts;  // 13
  void* Unused14;
  void* Unused15;
  void* Unused16;
  IHostBandMap* BandMap;  // 17
};
static_assert(sizeof(THostContext) == 17 * 4, "context record is 17 pointers");
static_assert(offsetof(THostContext, Panels) == 8 * 4 && offsetof(THostContext, BandMap) == 16 * 4,
              "context record layout");

// The host application object returned by IHostMainWindow::GetApplication: its window handle
// is the 32-bit value at byte offset 48.
constexpr size_t kHostAppWindowOffset = 48;
inline HWND HostAppWindow(const void* application) {
  if (!application) return nullptr;
  HWND h;
  std::memcpy(&h, static_cast<const char*>(application) + kHostAppWindowOffset, sizeof h);
  return h;
}

}  // namespace zv

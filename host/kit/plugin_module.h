// The plug-in as the host loads it: LoadLibrary, the six entry points, FreeLibrary. Every call
// is recorded in the host's call log. A structured exception that the plug-in raises to the
// host (code 0xE07A4501, continuable) is recorded with its message and continued, so the entry
// point returns its neutral result, as a host that continues execution would see it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "contract/host_api.h"
#include "contract/notify_codes.h"

namespace hostkit {

class Host;

constexpr DWORD kPluginErrorCode = 0xE07A4501;

class PluginModule {
 public:
  explicit PluginModule(Host& host) : host_(host) {}
  ~PluginModule();  // unloads when still loaded
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // Loads the module by path (default: zedeveze.dll next to the program) and finds the six
  // entry points. False with Error() when the module or an entry point is missing.
  bool Load(const std::string& path = std::string());
  void Unload();
  bool Loaded() const { return module_ != nullptr; }
  HMODULE Module() const { return module_; }
  const std::string& Error() const { return error_; }

  // The entry points; without a loaded module they do nothing and give the neutral result.
  int32_t GetVersion();
  zv::TPluginInfo GetInfo();
  HWND Run(zv::THostContext* context, int32_t panelKind);
  uint16_t SendNotify(uint16_t type, uint16_t code);
  uint16_t SendNotify(zv::NotifyPair pair) { return SendNotify(pair.type, pair.code); }
  void Release();
  void ShowOptionsDialog(HWND parent);

  // Makes `panel` the host's active panel and tells the plug-in (kNotifyActivePanel).
  uint16_t SwitchPanel(HWND panel);

  // Messages of the exceptions the plug-in raised to the host, in order.
  std::vector<std::string> RaisedErrors() const { return raised_; }

 private:
  struct Guard;  // catches the plug-in's error exception during one entry point call
  template <class R, class... Params, class... Args>
  R Enter(R(__stdcall* entry)(Params...), Args... args);
  void Record(const std::string& method, const std::string& args, const std::string& result, bool toPlugin = true);

  Host& host_;
  HMODULE module_ = nullptr;
  std::string error_;
  std::vector<std::string> raised_;
  int32_t(__stdcall* getVersion_)() = nullptr;
  void(__stdcall* getInfo_)(zv::TPluginInfo*) = nullptr;
  HWND(__stdcall* run_)(zv::THostContext*, int32_t) = nullptr;
  uint16_t(__stdcall* sendNotify_)(uint32_t, uint32_t) = nullptr;
  void(__stdcall* release_)() = nullptr;
  void(__stdcall* showOptionsDialog_)(HWND) = nullptr;
};

}  // namespace hostkit

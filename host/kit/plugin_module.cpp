/*
 * Loads the plug-in library, resolves its six exports and calls them for the host, logging each
 * call through the host's call log. Every call into the plug-in, including LoadLibraryA and
 * FreeLibrary, runs inside a Guard. The Guard points the thread-local tCaught at its own list and
 * installs a vectored handler that continues the plug-in's error exception. When the guard ends,
 * each caught message goes into raised_ and into the log, so those records come before the record
 * of the call that raised them. Entry points called before a successful Load, or after Unload,
 * return a value-initialised result.
 */
#include "plugin_module.h"

#include "call_log.h"
#include "host.h"
#include "host_text.h"

namespace hostkit {
namespace {

// The plug-in module whose error exceptions are being caught on this thread, if any.
thread_local std::vector<std::string>* tCaught = nullptr;

// The handler is process-wide, so it acts only on a thread where a Guard has set tCaught, and only
// for kPluginErrorCode. The first exception parameter is read as a C string; a missing or null one
// is stored as an empty message.
LONG CALLBACK ContinuePluginError(EXCEPTION_POINTERS* info) {
  EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (!tCaught || record->ExceptionCode != kPluginErrorCode) return EXCEPTION_CONTINUE_SEARCH;
  const char* message = record->NumberParameters >= 1
                            ? reinterpret_cast<const char*>(record->ExceptionInformation[0])
                            : nullptr;
  tCaught->push_back(message ? message : "");
  // A noncontinuable exception still has its message recorded, but it is passed on to the next
  // handler.
  if (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) return EXCEPTION_CONTINUE_SEARCH;
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

struct PluginModule::Guard {
  // tCaught is set before the handler is added, so an exception the handler sees on this thread
  // always has a list to go to; the first argument 1 puts the handler at the front of the chain.
  explicit Guard(PluginModule& m) : module(m) {
    tCaught = &caught;
    handler = AddVectoredExceptionHandler(1, ContinuePluginError);
  }
  ~Guard() {
    // Messages are logged only after the handler is removed, as host-side records (toPlugin false)
    // marked "continued".
    RemoveVectoredExceptionHandler(handler);
    tCaught = nullptr;
    for (const std::string& message : caught) {
      module.raised_.push_back(message);
      module.Record("RaiseException", "0xE07A4501, " + QuotedText(message), "continued", false);
    }
  }
  PluginModule& module;
  std::vector<std::string> caught;
  void* handler;
};

PluginModule::~PluginModule() { Unload(); }

// Calls an entry point under the guard. Without a loaded module nothing is called and the
// neutral result comes back.
template <class R, class... Params, class... Args>
R PluginModule::Enter(R(__stdcall* entry)(Params...), Args... args) {
  // R() is 0 for the integer results, nullptr for HWND and a zeroed struct otherwise; for void it
  // simply returns.
  if (!module_ || !entry) return R();
  Guard guard(*this);
  return entry(args...);
}

void PluginModule::Record(const std::string& method, const std::string& args, const std::string& result,
                          bool toPlugin) {
  CallRecord r;
  r.method = method;
  r.args = args;
  r.result = result;
  r.thread = GetCurrentThreadId();
  r.toPlugin = toPlugin;
  host_.Log().Add(std::move(r));
}

bool PluginModule::Load(const std::string& path) {
  error_.clear();
  // An empty path means the default file in the program's folder.
  std::string file = path.empty() ? ProgramFolder() + "\\zedeveze.dll" : path;
  {
    // The plug-in's DllMain runs inside LoadLibraryA, so the guard also collects errors raised
    // while loading.
    Guard guard(*this);
    module_ = LoadLibraryA(file.c_str());
  }
  Record("LoadLibrary", QuotedText(file), module_ ? Hex(module_) : "failed, error " + std::to_string(GetLastError()));
  if (!module_) {
    error_ = "cannot load " + file;
    return false;
  }
  auto find = [&](const char* name) {
    FARPROC p = GetProcAddress(module_, name);
    // Every lookup still runs after a miss, but error_ keeps only the first missing name.
    if (!p && error_.empty()) error_ = std::string("entry point missing: ") + name;
    return reinterpret_cast<void*>(p);
  };
  getVersion_ = reinterpret_cast<decltype(getVersion_)>(find("TambGetVersion"));
  getInfo_ = reinterpret_cast<decltype(getInfo_)>(find("TambGetInfo"));
  run_ = reinterpret_cast<decltype(run_)>(find("TambRun"));
  sendNotify_ = reinterpret_cast<decltype(sendNotify_)>(find("TambSendNotify"));
  release_ = reinterpret_cast<decltype(release_)>(find("TambRelease"));
  showOptionsDialog_ = reinterpret_cast<decltype(showOptionsDialog_)>(find("TambShowOptionsDialog"));
  if (!error_.empty()) {
    // Any missing entry point leaves the module unloaded, so Loaded() is false after a failed
    // Load.
    Unload();
    return false;
  }
  return true;
}

void PluginModule::Unload() {
  if (!module_) return;
  BOOL freed;
  {
    Guard guard(*this);
    freed = FreeLibrary(module_);
  }
  Record("FreeLibrary", "", freed ? "" : "failed");
  // module_ is cleared even when FreeLibrary fails, so a second Unload does nothing.
  module_ = nullptr;
}

int32_t PluginModule::GetVersion() {
  int32_t version = Enter(getVersion_);
  Record("TambGetVersion", "", std::to_string(version));
  return version;
}

zv::TPluginInfo PluginModule::GetInfo() {
  // Zeroed first, so with no module, or a plug-in that fills nothing, the string fields are null
  // and are logged as null.
  zv::TPluginInfo info = {};
  Enter(getInfo_, &info);
  auto text = [](const char* s) { return s ? QuotedText(s) : std::string("null"); };
  Record("TambGetInfo", "", "Name " + text(info.Name) + ", Notice " + text(info.Notice) + ", Description " +
                                text(info.Description) + ", Flag " + std::to_string(info.Flag));
  return info;
}

HWND PluginModule::Run(zv::THostContext* context, int32_t panelKind) {
  HWND window = Enter(run_, context, panelKind);
  Record("TambRun", Hex(context) + ", " + std::to_string(panelKind), Hex(window));
  return window;
}

uint16_t PluginModule::SendNotify(uint16_t type, uint16_t code) {
  uint16_t result = Enter(sendNotify_, uint32_t{type}, uint32_t{code});
  // "0x", four hex digits and the terminator take 7 bytes, enough for any uint16_t: 513 gives
  // "0x0201".
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", result);
  Record("TambSendNotify", std::to_string(type) + ", " + std::to_string(code), hex);
  return result;
}

void PluginModule::Release() {
  Enter(release_);
  Record("TambRelease", "", "");
}

void PluginModule::ShowOptionsDialog(HWND parent) {
  // Logged both before and after the call, so the log shows when the dialog was shown and when the
  // call came back.
  Record("TambShowOptionsDialog", Hex(parent), "(dialog open)");
  Enter(showOptionsDialog_, parent);
  Record("TambShowOptionsDialog", Hex(parent), "(closed)");
}

uint16_t PluginModule::SwitchPanel(HWND panel) {
  // The host switches its active panel before notifying, so the plug-in already sees the new panel
  // when it handles the notification.
  host_.ActivatePanel(panel);
  return SendNotify(zv::kNotifyActivePanel);
}

}  // namespace hostkit

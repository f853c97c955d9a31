// Records every call that crosses between the stand-in host and the plug-in: the host's
// interface methods called by the plug-in, and the plug-in's entry points called by the host.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hostkit {

struct CallRecord {
  std::string method;  // "IHostPanels.CreatePanel", "Ctl(Panel 1).SetText", "TambRun", ...
  std::string args;    // arguments as readable text, code page 1251: "\"DX Tarvik\", 0"
  std::string result;  // the answer given, when there is one
  uint32_t thread = 0;  // id of the calling thread
  bool toPlugin = false;  // an entry point of the plug-in (the host called it)
};

class CallLog {
 public:
  void Add(CallRecord record);
  std::vector<CallRecord> Calls() const;
  std::vector<CallRecord> Calls(const std::string& method) const;  // exactly that method
  size_t Count(const std::string& method) const;
  void Clear();
  // Quiet: calls are only counted per method (Count still answers), except those that came off
  // `uiThread`, which are kept; for long timing runs where keeping every call would cost more
  // than the calls themselves.
  void SetQuiet(bool quiet, uint32_t uiThread = 0);

  // Calls of the host's interfaces that came on another thread than `thread`.
  std::vector<CallRecord> CallsOffThread(uint32_t thread) const;

  // One line per call, "[thread] method(args) -> result"; AddRef/Release left out unless asked.
  static std::string Format(const CallRecord& record);
  std::string Dump(bool withRefCounting = false) const;

 private:
  mutable std::mutex lock_;
  std::vector<CallRecord> calls_;
  bool quiet_ = false;
  uint32_t uiThread_ = 0;
  std::map<std::string, size_t> quietCounts_;
};

}  // namespace hostkit

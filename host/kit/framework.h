// The stand-in host's framework objects (controls, text lists, tables) as the plug-in sees them.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "call_time.h"
#include "contract/host_api.h"

namespace hostkit {

class Host;

// A control around a real window. SetText shows the text (code page 1251) in the window; from
// another thread than the window's own it is posted to that thread, never sent, so a busy
// user-interface thread cannot block the caller.
class KitCtl : public zv::HostCtlImpl<KitCtl> {
 public:
  using CallScope = HostCallTime;
  KitCtl(Host& host, std::string name) : host_(host), name_(std::move(name)) {}
  KitCtl(const KitCtl&) = delete;
  KitCtl& operator=(const KitCtl&) = delete;

  void Attach(HWND window) { window_ = window; }
  HWND Window() const { return window_; }
  const std::string& Name() const { return name_; }
  std::string Text() const;  // the last text set

  HWND GetHandle();
  int32_t GetWidth();
  int32_t GetHeight();
  void SetText(char* text);

 private:
  Host& host_;
  std::string name_;
  HWND window_ = nullptr;
  mutable std::mutex lock_;
  std::string text_;
};

class KitStrings : public zv::HostStringsImpl<KitStrings> {
 public:
  using CallScope = HostCallTime;
  KitStrings(Host& host, std::string name) : host_(host), name_(std::move(name)) {}
  std::string Text() const;
  void SetText(char* text);

 private:
  Host& host_;
  std::string name_;
  mutable std::mutex lock_;
  std::string text_;
};

// A table of the host with an open flag and a display-suspension nesting counter.
class KitDataSet : public zv::HostDataSetImpl<KitDataSet> {
 public:
  using CallScope = HostCallTime;
  KitDataSet(Host& host, std::string name) : host_(host), name_(std::move(name)) {}
  void SetActive(bool active) { active_ = active; }
  int DisableCount() const { return disabled_; }  // nesting depth now; 0 when balanced

  bool IsActive();
  void DisableControls();
  void EnableControls();

 private:
  Host& host_;
  std::string name_;
  std::atomic<bool> active_{true};
  std::atomic<int> disabled_{0};
};

}  // namespace hostkit

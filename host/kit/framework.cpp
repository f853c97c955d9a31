/*
 * Implements the control, text-list and table objects the plug-in calls. Each call is recorded in
 * the host's log with its arguments and answer, and text is kept under a lock for tests to read. A
 * control's window text is changed through the host's UI-thread runner.
 */
#include "framework.h"

#include "host.h"
#include "host_text.h"

namespace hostkit {

std::string KitCtl::Text() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

HWND KitCtl::GetHandle() {
  host_.Record("Ctl(" + name_ + ").GetHandle", "", Hex(window_));
  return window_;
}

int32_t KitCtl::GetWidth() {
  RECT r = {};
  GetClientRect(window_, &r);
  // The client rectangle starts at 0,0, so its right and bottom are the width and height.
  host_.Record("Ctl(" + name_ + ").GetWidth", "", std::to_string(r.right));
  return r.right;
}

int32_t KitCtl::GetHeight() {
  RECT r = {};
  GetClientRect(window_, &r);
  host_.Record("Ctl(" + name_ + ").GetHeight", "", std::to_string(r.bottom));
  return r.bottom;
}

void KitCtl::SetText(char* text) {
  std::string value = HostText(text);
  host_.Record("Ctl(" + name_ + ").SetText", QuotedText(value));
  {
    std::lock_guard<std::mutex> hold(lock_);
    text_ = value;
  }
  // The lambda captures the handle and a copy of the text, so it stays valid if it runs on the UI
  // thread after SetText returns.
  HWND window = window_;
  host_.RunOnUi([window, value] { SetWindowTextW(window, Cp1251ToWide(value).c_str()); });
}

std::string KitStrings::Text() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

void KitStrings::SetText(char* text) {
  std::string value = HostText(text);
  host_.Record("Strings(" + name_ + ").SetText", QuotedText(value));
  std::lock_guard<std::mutex> hold(lock_);
  text_ = value;
}

bool KitDataSet::IsActive() {
  bool active = active_;
  host_.Record("DataSet(" + name_ + ").IsActive", "", active ? "true" : "false");
  return active;
}

void KitDataSet::DisableControls() {
  // The nesting depth after each step goes into the log, so a disable and enable pair that does
  // not balance shows as a depth other than 0.
  int depth = ++disabled_;
  host_.Record("DataSet(" + name_ + ").DisableControls", "", "depth " + std::to_string(depth));
}

void KitDataSet::EnableControls() {
  int depth = --disabled_;
  host_.Record("DataSet(" + name_ + ").EnableControls", "", "depth " + std::to_string(depth));
}

}  // namespace hostkit

// A message-only window that plays the spot window for the network worker: it takes each
// download, holds it for a while as the refresh on the user-interface thread would, and records
// what it got and when.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ResultWindow {
 public:
  static const UINT kMessage = WM_APP + 7;

  struct Received {
    bool ok;
    std::string body, error;
    int64_t taken_ms, done_ms;  // spotsvc::NowMs() when the handler took and let go of it
  };

  ResultWindow();
  ~ResultWindow();
  HWND hwnd() const { return hwnd_; }

  // Pumps this thread's messages until DONE holds (true) or TIMEOUT_MS pass (false).
  static bool PumpUntil(const std::function<bool()>& done, int timeout_ms);

  int hold_ms = 0;
  std::vector<Received> received;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HWND hwnd_;
};

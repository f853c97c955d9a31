/*
 * Creates a message-only window whose procedure takes each spot download posted with kMessage and
 * records the result with the time it was taken. It then sleeps hold_ms, as a refresh would, and
 * stamps when it let go. The window's user data points back to the object, so Proc reaches hold_ms
 * and received. PumpUntil drives the thread's queue so that these messages arrive, and the
 * destructor discards downloads still queued before destroying the window.
 */
#include "result_window.h"

#include "dll/spots/network_worker.h"
#include "host/spotsvc/spot_service.h"

using namespace zv;

ResultWindow::ResultWindow() {
  static const wchar_t kClass[] = L"ZedevezeTestResultWindow";
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);  // fails harmlessly when already registered
  hwnd_ = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ResultWindow::~ResultWindow() {
  zv::DiscardSpotDownloads(hwnd_, kMessage);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK ResultWindow::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ResultWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages can arrive during CreateWindowExW, before the user data is set, so a null self falls
  // through to the default procedure.
  if (msg != kMessage || !self) return DefWindowProcW(hwnd, msg, wparam, lparam);
  std::unique_ptr<zv::SpotDownload> download = zv::TakeSpotDownload(lparam);
  Received r{download->ok, download->body, download->error, spotsvc::NowMs(), 0};
  if (self->hold_ms > 0) Sleep(self->hold_ms);
  r.done_ms = spotsvc::NowMs();
  self->received.push_back(r);
  return 0;  // the download goes here, which lets the worker start the next refresh
}

bool ResultWindow::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  int64_t until = spotsvc::NowMs() + timeout_ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    if (spotsvc::NowMs() >= until) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

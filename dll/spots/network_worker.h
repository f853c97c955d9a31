// The network worker of one spot window: a thread of its own that owns the HTTP client and runs
// its requests one at a time from a queue: spot-page downloads and spot postings.
//
// Refreshes: at most one runs and one more waits; a request while one waits is merged into it
// (the newer URL wins). A finished download goes to the window as MESSAGE with lParam a
// SpotDownload that the window takes (TakeSpotDownload). The refresh counts as running until
// that object is destroyed, so the window's part of a refresh (on the user-interface thread)
// never overlaps the next one. Until the window takes it the download stays the worker's: a
// window destroyed meanwhile (without Release) does not keep the refresh running.
// Postings run in order between refreshes; their outcome is dropped. At most 16 wait; further
// ones are dropped (traced).
//
// The thread runs while there is work (the window's part of a refresh counts) and ends when
// there is none; the next request starts a new one (the HTTP client, with its session and cookies, stays). So an idle
// worker holds nothing of the module, and a host that unloads it without releasing the plug-in
// unloads it all the same.
//
// Release() returns at once: queued work is dropped, the proxy credentials are wiped and the
// result of a request in flight is discarded. A running thread holds a reference on the module
// that contains this code and ends with FreeLibraryAndExitThread, so the module stays mapped
// until a blocked request has ended: at most the client's deadline (30 s) after it began.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "http_client.h"

namespace zv {

struct WorkerState;
class SpotDownload;

// The worker's refresh counts as running while its token lives: the token is made when a
// download starts and ends the refresh when destroyed, whichever way the refresh ends (handled
// by the window, dropped, or cut short by an error such as a failed allocation).
class RefreshToken {
 public:
  RefreshToken() = default;
  explicit RefreshToken(std::shared_ptr<WorkerState> state) noexcept : state_(std::move(state)) {}
  RefreshToken(RefreshToken&& other) noexcept = default;
  RefreshToken& operator=(RefreshToken&& other) noexcept;
  RefreshToken(const RefreshToken&) = delete;
  RefreshToken& operator=(const RefreshToken&) = delete;
  ~RefreshToken();
  // The window has taken `download`, which this token belongs to: the worker no longer frees it.
  void Taken(const SpotDownload* download) noexcept;

 private:
  std::shared_ptr<WorkerState> state_;
};

class SpotDownload {
 public:
  bool ok = false;
  std::string body;   // the page, byte for byte, when ok
  std::string error;  // why it failed, when not ok

  SpotDownload() = default;
  SpotDownload(const SpotDownload&) = delete;
  SpotDownload& operator=(const SpotDownload&) = delete;

 private:
  friend void RunRefreshJob(const std::shared_ptr<WorkerState>&, RefreshToken, const std::string&);
  friend std::unique_ptr<SpotDownload> TakeSpotDownload(LPARAM lparam);
  RefreshToken refresh_;  // destroyed with the download: ends the refresh for the worker
};

// The download carried by the worker's message; the caller owns it from now on. A download
// whose window is destroyed before taking it is freed by the worker, so a destroyed window
// never keeps the worker waiting.
std::unique_ptr<SpotDownload> TakeSpotDownload(LPARAM lparam);

// Removes the worker's messages still queued for WINDOW and frees their downloads. For the
// window's destruction, after Release(), on the window's thread.
void DiscardSpotDownloads(HWND window, UINT message);

class NetworkWorker {
 public:
  // At most this many postings wait (the one running not counted); further ones are dropped.
  static constexpr int kMaxWaitingPostings = 16;

  // `requestDeadlineMs`: the HTTP client's deadline per request (shorter in tests).
  NetworkWorker(HWND window, UINT message, DWORD requestDeadlineMs = HttpClient::kDeadlineMs);
  ~NetworkWorker();  // Release()
  NetworkWorker(const NetworkWorker&) = delete;
  NetworkWorker& operator=(const NetworkWorker&) = delete;

  // Taken by every request that starts from now on. The login and password are taken over (the
  // arguments wiped) and wiped again when replaced or at release.
  void SetProxy(const ProxySettings& proxy, std::string& login, std::string& password);
  // Both start the thread when it does not run; they throw std::runtime_error when it cannot
  // start (the request then waits for the next one).
  void RequestRefresh(const std::string& url);
  void PostSpot(const std::string& url);
  void Release();

 private:
  std::shared_ptr<WorkerState> state_;
};

}  // namespace zv

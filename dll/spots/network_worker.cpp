#include "network_worker.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>

#include "dll/base/module_keeper.h"
#include "core/trace/trace.h"

namespace zv {

DWORD WINAPI WorkerMain(void* arg);

struct WorkerState : std::enable_shared_from_this<WorkerState> {
  explicit WorkerState(DWORD requestDeadlineMs) : client(requestDeadlineMs) {}

  enum class Kind { Refresh, Post };
  struct Job {
    Kind kind;
    std::string url;
  };

  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;  // a job may start now, or released
  std::deque<Job> jobs;
  bool refresh_running = false;  // while the refresh's RefreshToken lives
  SpotDownload* posted = nullptr;  // posted to the window and not yet taken by it
  bool thread_running = false;   // a worker thread is taking jobs
  bool released = false;
  ProxySettings proxy;
  ProxySettings proxy_for_job;  // the running job's copy of `proxy` (worker thread)
  ProxyCredentials credentials;  // its own lock: read by the running job, set by the window
  HWND window = nullptr;
  UINT message = 0;
  // Used by the one running worker thread only; kept between threads for its session (cookies,
  // connection).
  HttpClient client;

  struct Locked {
    explicit Locked(WorkerState& s) : s(s) { AcquireSRWLockExclusive(&s.lock); }
    ~Locked() { ReleaseSRWLockExclusive(&s.lock); }
    WorkerState& s;
  };

  // The next job that may start: the first one, except that a waiting refresh lets postings
  // pass while the previous refresh is still running. jobs.end() when none may start.
  std::deque<Job>::iterator NextRunnable() {
    for (auto it = jobs.begin(); it != jobs.end(); ++it)
      if (it->kind == Kind::Post || !refresh_running) return it;
    return jobs.end();
  }

  // With the lock held: wakes the thread or starts one when a job may start and no thread runs.
  // The thread ends when no job may start and no refresh is with the window, so an idle worker holds no reference on the module and a
  // host that unloads the module without releasing the plug-in unloads it all the same. Throws
  // std::runtime_error when the thread cannot start; the job then waits for the next request.
  void StartThreadIfNeededLocked() {
    WakeAllConditionVariable(&changed);
    if (released || thread_running || NextRunnable() == jobs.end()) return;
    // The reference is taken here, on a thread running this module's code, so that the module
    // cannot go away between the thread's start and its first instruction.
    auto arg = std::make_unique<ThreadArg>();
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WorkerMain),
                            &arg->module))
      throw std::runtime_error("network worker: no module reference");
    arg->state = shared_from_this();
    HANDLE thread = CreateThread(nullptr, 0, WorkerMain, arg.get(), CREATE_SUSPENDED, nullptr);
    if (!thread) {
      FreeLibrary(arg->module);
      throw std::runtime_error("network worker: no thread");
    }
    arg.release();
    thread_running = true;
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    CloseHandle(thread);
  }

  void EndRefresh() noexcept {
    Locked locked(*this);
    refresh_running = false;
    try {
      StartThreadIfNeededLocked();
    } catch (...) {
      // The waiting refresh starts with the next request.
      TraceCurrentError("network worker: next refresh");
    }
  }

  struct ThreadArg {
    std::shared_ptr<WorkerState> state;
    HMODULE module = nullptr;  // the thread's reference on this code's module
  };
};

RefreshToken& RefreshToken::operator=(RefreshToken&& other) noexcept {
  if (this != &other) {
    RefreshToken ended(std::move(*this));
    state_ = std::move(other.state_);
  }
  return *this;
}

RefreshToken::~RefreshToken() {
  if (state_) state_->EndRefresh();
}

namespace {

// How often a worker whose download waits for its window checks that the window still exists.
constexpr DWORD kWindowCheckMs = 500;

void RunPostJob(HttpClient& client, const std::string& url, const ProxySettings& proxy,
                const ProxyCredentials& credentials) {
  try {
    client.SetProxy(proxy, &credentials);
    client.Get(url);
  } catch (...) {
    // A posting fails silently.
    TraceCurrentError("spot posting");
  }
}

}  // namespace

// Runs one download; its result is posted to the window unless the worker was released. The
// refresh ends with `refresh` on every path out of here except the hand-over to the window.
void RunRefreshJob(const std::shared_ptr<WorkerState>& state, RefreshToken refresh, const std::string& url) {
  std::unique_ptr<SpotDownload> download(new SpotDownload);
  try {
    state->client.SetProxy(state->proxy_for_job, &state->credentials);
    download->body = state->client.Get(url);
    download->ok = true;
  } catch (const std::exception& e) {
    download->error = e.what();
  } catch (...) {
    download->error = "download failed";
  }
  HWND window;
  UINT message;
  {
    WorkerState::Locked locked(*state);
    if (state->released) return;
    window = state->window;
    message = state->message;
  }
  download->refresh_ = std::move(refresh);
  {
    WorkerState::Locked locked(*state);
    state->posted = download.get();
  }
  if (PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(download.get()))) {
    download.release();  // the window's, or freed here once the window is gone
    return;
  }
  WorkerState::Locked locked(*state);
  state->posted = nullptr;
}

namespace {

void RunJobs(const std::shared_ptr<WorkerState>& state) {
  for (;;) {
    WorkerState::Job job;
    RefreshToken refresh;
    std::unique_ptr<SpotDownload> orphan;
    {
      WorkerState::Locked locked(*state);
      auto next = state->NextRunnable();
      // The thread stays until the window has finished with the refresh it handed over. Ending
      // earlier could unload the module from here (the host unloaded it without release) while
      // the window's handler still runs; and a refresh waiting behind it would be started, with
      // a new module reference, from inside that handler. A window that is destroyed without
      // taking its download ends the wait: the download is freed below.
      while (!state->released && next == state->jobs.end() && state->refresh_running) {
        if (!SleepConditionVariableSRW(&state->changed, &state->lock, kWindowCheckMs, 0) && state->posted &&
            !IsWindow(state->window)) {
          orphan.reset(state->posted);
          state->posted = nullptr;
          break;
        }
        next = state->NextRunnable();
      }
      if (!orphan) {
        if (state->released || next == state->jobs.end()) {
          state->thread_running = false;
          return;
        }
        job = std::move(*next);
        state->jobs.erase(next);
        if (job.kind == WorkerState::Kind::Refresh) {
          state->refresh_running = true;
          refresh = RefreshToken(state);
        }
        state->proxy_for_job = state->proxy;
      }
    }
    if (orphan) {
      orphan.reset();  // ends the refresh
      continue;
    }
    if (job.kind == WorkerState::Kind::Refresh)
      RunRefreshJob(state, std::move(refresh), job.url);
    else
      RunPostJob(state->client, job.url, state->proxy_for_job, state->credentials);
  }
}

}  // namespace

DWORD WINAPI WorkerMain(void* arg) {
  HMODULE module;
  bool handOver;
  {
    std::unique_ptr<WorkerState::ThreadArg> owned(static_cast<WorkerState::ThreadArg*>(arg));
    std::shared_ptr<WorkerState> state = std::move(owned->state);
    module = owned->module;
    owned.reset();
    // Nothing may leave the thread. A job cut short by an error (a failed allocation, say) is
    // dropped, its refresh ended by its token, and the thread goes on with the jobs left.
    for (bool done = false; !done;) {
      try {
        RunJobs(state);
        done = true;
      } catch (...) {
        TraceCurrentError("network worker");
      }
    }
    WorkerState::Locked locked(*state);
    handOver = !state->released;
  }
  // Every object of this thread is gone. While the window lives the reference goes to the
  // keeper, which drops it once the user-interface thread is out of the plug-in's code.
  EndThreadReleasingModule(module, handOver);
}

void RefreshToken::Taken(const SpotDownload* download) noexcept {
  if (!state_) return;
  WorkerState::Locked locked(*state_);
  if (state_->posted == download) state_->posted = nullptr;
}

// The window takes a download only while it exists, and the worker frees one only once the
// window is gone, so the two never meet on the same download.
std::unique_ptr<SpotDownload> TakeSpotDownload(LPARAM lparam) {
  std::unique_ptr<SpotDownload> download(reinterpret_cast<SpotDownload*>(lparam));
  if (download) download->refresh_.Taken(download.get());
  return download;
}

void DiscardSpotDownloads(HWND window, UINT message) {
  MSG msg;
  while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) TakeSpotDownload(msg.lParam);
}

NetworkWorker::NetworkWorker(HWND window, UINT message, DWORD requestDeadlineMs)
    : state_(std::make_shared<WorkerState>(requestDeadlineMs)) {
  state_->window = window;
  state_->message = message;
}

NetworkWorker::~NetworkWorker() { Release(); }

void NetworkWorker::SetProxy(const ProxySettings& proxy, std::string& login, std::string& password) {
  state_->credentials.Set(login, password);
  WorkerState::Locked locked(*state_);
  state_->proxy = proxy;
}

void NetworkWorker::RequestRefresh(const std::string& url) {
  WorkerState::Locked locked(*state_);
  if (state_->released) return;
  int refreshes = state_->refresh_running ? 1 : 0;
  WorkerState::Job* waiting = nullptr;
  for (WorkerState::Job& job : state_->jobs)
    if (job.kind == WorkerState::Kind::Refresh) {
      ++refreshes;
      waiting = &job;
    }
  if (refreshes >= 2 && waiting) {
    waiting->url = url;  // merged into the one that waits
    return;
  }
  state_->jobs.push_back({WorkerState::Kind::Refresh, url});
  state_->StartThreadIfNeededLocked();
}

void NetworkWorker::PostSpot(const std::string& url) {
  WorkerState::Locked locked(*state_);
  if (state_->released) return;
  const auto waiting = std::count_if(state_->jobs.begin(), state_->jobs.end(),
                                     [](const WorkerState::Job& job) { return job.kind == WorkerState::Kind::Post; });
  if (waiting >= kMaxWaitingPostings) {
    // A service that answers slowly or not at all does not make the queue grow without end.
    Trace("spot posting", "dropped: 16 postings already waiting");
    return;
  }
  state_->jobs.push_back({WorkerState::Kind::Post, url});
  state_->StartThreadIfNeededLocked();
}

void NetworkWorker::Release() {
  WorkerState::Locked locked(*state_);
  state_->released = true;
  state_->jobs.clear();
  state_->credentials.Clear();
  WakeAllConditionVariable(&state_->changed);
}

}  // namespace zv

#include "network_worker.h"

#include <deque>
#include <stdexcept>
#include <utility>

namespace zv {

struct WorkerState {
  enum class Kind { Refresh, Post };
  struct Job {
    Kind kind;
    std::string url;
  };

  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;
  std::deque<Job> jobs;
  bool refresh_running = false;  // from the start of a download until its SpotDownload is destroyed
  bool released = false;
  ProxySettings proxy;
  HWND window = nullptr;
  UINT message = 0;
  HMODULE module = nullptr;  // the worker's reference on this code's module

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

  static void Attach(SpotDownload& download, std::shared_ptr<WorkerState> state) {
    download.state_ = std::move(state);
  }

  void EndRefresh() {
    Locked locked(*this);
    refresh_running = false;
    WakeAllConditionVariable(&wake);
  }
};

namespace {

// Runs one job; the result of a refresh is posted to the window unless the worker was released.
void RunJob(const std::shared_ptr<WorkerState>& state, HttpClient& client, const WorkerState::Job& job,
            const ProxySettings& proxy) {
  if (job.kind == WorkerState::Kind::Post) {
    try {
      client.SetProxy(proxy);
      client.Get(job.url);
    } catch (...) {
      // A posting fails silently.
    }
    return;
  }

  std::unique_ptr<SpotDownload> download(new SpotDownload);
  try {
    client.SetProxy(proxy);
    download->body = client.Get(job.url);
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
    if (state->released) {
      state->refresh_running = false;
      return;
    }
    window = state->window;
    message = state->message;
  }
  // From here on the download ends the refresh when it is destroyed: by the window, or here
  // when the window is gone.
  WorkerState::Attach(*download, state);
  if (PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(download.get()))) download.release();
}

void RunJobs(const std::shared_ptr<WorkerState>& state) {
  HttpClient client;
  for (;;) {
    WorkerState::Job job;
    ProxySettings proxy;
    {
      WorkerState::Locked locked(*state);
      auto next = state->NextRunnable();
      while (!state->released && next == state->jobs.end()) {
        SleepConditionVariableSRW(&state->wake, &state->lock, INFINITE, 0);
        next = state->NextRunnable();
      }
      if (state->released) return;
      job = std::move(*next);
      state->jobs.erase(next);
      if (job.kind == WorkerState::Kind::Refresh) state->refresh_running = true;
      proxy = state->proxy;
    }
    RunJob(state, client, job, proxy);
  }
}

DWORD WINAPI WorkerMain(void* arg) {
  HMODULE module;
  {
    std::unique_ptr<std::shared_ptr<WorkerState>> owned(static_cast<std::shared_ptr<WorkerState>*>(arg));
    std::shared_ptr<WorkerState> state = std::move(*owned);
    owned.reset();
    module = state->module;
    try {
      RunJobs(state);
    } catch (...) {
      // Nothing may leave the thread; the window simply gets no more results.
    }
  }
  // Every object of this thread is gone; the module may go with the reference.
  FreeLibraryAndExitThread(module, 0);
}

}  // namespace

SpotDownload::~SpotDownload() {
  if (state_) state_->EndRefresh();
}

std::unique_ptr<SpotDownload> TakeSpotDownload(LPARAM lparam) {
  return std::unique_ptr<SpotDownload>(reinterpret_cast<SpotDownload*>(lparam));
}

void DiscardSpotDownloads(HWND window, UINT message) {
  MSG msg;
  while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) TakeSpotDownload(msg.lParam);
}

NetworkWorker::NetworkWorker(HWND window, UINT message) : state_(std::make_shared<WorkerState>()) {
  state_->window = window;
  state_->message = message;
  // The reference is taken here, before the thread exists, so that the module cannot go away
  // between the thread's start and its first instruction.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WorkerMain),
                          &state_->module))
    throw std::runtime_error("network worker: no module reference");
  auto* arg = new std::shared_ptr<WorkerState>(state_);
  HANDLE thread = CreateThread(nullptr, 0, WorkerMain, arg, CREATE_SUSPENDED, nullptr);
  if (!thread) {
    delete arg;
    FreeLibrary(state_->module);
    throw std::runtime_error("network worker: no thread");
  }
  SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
  ResumeThread(thread);
  CloseHandle(thread);
}

NetworkWorker::~NetworkWorker() { Release(); }

void NetworkWorker::SetProxy(const ProxySettings& proxy) {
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
  WakeAllConditionVariable(&state_->wake);
}

void NetworkWorker::PostSpot(const std::string& url) {
  WorkerState::Locked locked(*state_);
  if (state_->released) return;
  state_->jobs.push_back({WorkerState::Kind::Post, url});
  WakeAllConditionVariable(&state_->wake);
}

void NetworkWorker::Release() {
  WorkerState::Locked locked(*state_);
  state_->released = true;
  state_->jobs.clear();
  WakeAllConditionVariable(&state_->wake);
}

}  // namespace zv

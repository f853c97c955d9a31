// The network worker with a window of the test's thread and the local spot service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "result_window.h"
#include "dll/spots/network_worker.h"
#include "host/spotsvc/http_text.h"
#include "host/spotsvc/spot_service.h"

using namespace zv;

using spotsvc::Mode;
using zv::NetworkWorker;

namespace {

// The entry points of the worker's test module (worker_module.cpp).
using WorkerStart = void* (*)(HWND, UINT, const char*);
using WorkerRequest = void (*)(void*, const char*);
using WorkerRelease = void (*)(void*);
using FailAllocations = int (*)(int);

template <class F>
F Entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class NetworkWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.Start());
    service.SetNewSpotInterval(0);
  }
  std::string PageUrl(int count = 50) const {
    return service.BaseUrl() + "/DxSpots.aspx?count=" + std::to_string(count) + "&range=1";
  }
  // Pumps for a while so that anything still to come arrives.
  static void Settle(int ms) {
    ResultWindow::PumpUntil([] { return false; }, ms);
  }

  spotsvc::SpotService service;
  ResultWindow window;
};

TEST_F(NetworkWorkerTest, DownloadsAndFailuresReachTheWindow) {
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage);
  worker.RequestRefresh(PageUrl());
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 1; }, 10000));
  EXPECT_TRUE(window.received[0].ok);
  EXPECT_EQ(service.CurrentPage(50), window.received[0].body);

  service.SetMode(Mode::NotFound);
  worker.RequestRefresh(PageUrl());
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 2; }, 10000));
  EXPECT_FALSE(window.received[1].ok);
  EXPECT_NE(std::string::npos, window.received[1].error.find("404")) << window.received[1].error;
}

// Three starts in a row: one refresh runs, one waits, the third merges into the waiting one.
// The next download starts only after the window has finished with the previous one.
TEST_F(NetworkWorkerTest, StartsGiveRefreshesThatNeverOverlap) {
  service.SetResponseDelay(300);
  window.hold_ms = 200;
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage);
  worker.RequestRefresh(PageUrl(10));
  worker.RequestRefresh(PageUrl(20));
  worker.RequestRefresh(PageUrl(30));
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 2; }, 10000));
  Settle(1000);

  auto requests = service.Requests();
  ASSERT_EQ(2u, requests.size());
  ASSERT_EQ(2u, window.received.size());
  EXPECT_EQ("GET /DxSpots.aspx?count=10&range=1 HTTP/1.1", requests[0].request_line);
  EXPECT_EQ("GET /DxSpots.aspx?count=30&range=1 HTTP/1.1", requests[1].request_line) << "the newer start wins";
  EXPECT_EQ(1, service.MaxConcurrent());
  EXPECT_GE(requests[1].received_ms, window.received[0].done_ms);
}

TEST_F(NetworkWorkerTest, PostingGoesOutAsComposedAndFailsSilently) {
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage);
  const std::string target =
      "/SendSpot.aspx?callSign=R3ABC&dxCallSign=ZZ9ZZZ&frequency=14025.0"
      "&info=%3Cb%3E%22x%22%20%26count=1%0D%0A%0AGET%20/%20HTTP/1.1%E0";
  worker.PostSpot(service.BaseUrl() + target);
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Postings().size() == 1; }, 10000));
  EXPECT_EQ("GET " + target + " HTTP/1.1", service.Requests()[0].request_line);
  EXPECT_EQ("<b>\"x\" &count=1\r\n\nGET / HTTP/1.1\xe0", service.Postings()[0].info);

  // The posted spot is on the next page, with its line intact.
  worker.RequestRefresh(PageUrl(1));
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 1; }, 10000));
  const std::string& page = window.received[0].body;
  EXPECT_NE(std::string::npos, page.find(">ZZ9ZZZ     </a> &lt;b&gt;x &count=1   GET / HTTP/1.1\xe0")) << page;

  service.SetMode(Mode::ServerError);
  worker.PostSpot(service.BaseUrl() + target);
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Requests().size() == 3; }, 10000));
  Settle(300);
  EXPECT_EQ(1u, window.received.size()) << "a posting tells the window nothing";
}

TEST_F(NetworkWorkerTest, ProxySettingsApplyFromTheNextRequest) {
  service.RequireProxyCredentials("user", "secret");
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage);
  std::string login = "user", password = "secret";
  worker.SetProxy({"127.0.0.1", service.Port(), true}, login, password);
  worker.RequestRefresh("http://dxtarvik.example/DxSpots.aspx?count=3&range=1");
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 1; }, 10000));
  EXPECT_TRUE(window.received[0].ok) << window.received[0].error;
  auto r = service.Requests().at(0);
  EXPECT_TRUE(r.proxied);
  EXPECT_EQ("user:secret", spotsvc::Base64Decode(r.Header("Proxy-Authorization").substr(6)));
}

// A secret of `size` letters made from `seed`, written straight into `out` (no other copy).
char SecretLetter(int seed, size_t i) { return static_cast<char>('a' + (seed * 7 + i * 13 + i * i) % 26); }
void MakeSecret(int seed, size_t size, std::string& out) {
  out.resize(size);
  for (size_t i = 0; i < size; ++i) out[i] = SecretLetter(seed, i);
}

// Whether the last 16 letters of the secret of `seed` and `size` are anywhere in the process's
// heaps, blocks in use and free ones alike, as a memory dump would show them: a string emptied
// or overwritten by a shorter one keeps its tail. (Stacks are left out: the system keeps copies
// of the processor's registers there, which no wiping of ours reaches.)
bool SecretInMemory(int seed, size_t size) {
  constexpr size_t kTail = 16;
  const size_t first = size - kTail;
  HANDLE heaps[64];
  const DWORD count = std::min<DWORD>(GetProcessHeaps(64, heaps), 64);
  bool found = false;
  for (DWORD h = 0; h < count && !found; ++h) {
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (!found && HeapWalk(heaps[h], &entry)) {
      if (entry.wFlags & (PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) continue;
      const volatile char* const data = static_cast<const char*>(entry.lpData);
      for (size_t i = 0; !found && i + kTail <= entry.cbData; ++i) {
        size_t k = 0;
        while (k < kTail && data[i + k] == SecretLetter(seed, first + k)) ++k;
        found = k == kTail;
      }
    }
    HeapUnlock(heaps[h]);
  }
  return found;
}

TEST_F(NetworkWorkerTest, TheProxyCredentialsAreWipedWhenReplacedAndAtRelease) {
  std::string login, password;
  auto worker = std::make_unique<NetworkWorker>(window.hwnd(), ResultWindow::kMessage);
  MakeSecret(1, 40, login);
  MakeSecret(2, 40, password);
  ASSERT_TRUE(SecretInMemory(1, 40) && SecretInMemory(2, 40)) << "the search finds what is there";
  worker->SetProxy({"127.0.0.1", service.Port(), true}, login, password);
  EXPECT_EQ("", login + password) << "taken over";
  ASSERT_TRUE(SecretInMemory(1, 40) && SecretInMemory(2, 40)) << "the worker's copy";

  // Shorter ones: written over the old ones, they would leave their tails.
  MakeSecret(3, 23, login);
  MakeSecret(4, 23, password);
  worker->SetProxy({"127.0.0.1", service.Port(), true}, login, password);
  EXPECT_FALSE(SecretInMemory(1, 40)) << "the login replaced stays in memory";
  EXPECT_FALSE(SecretInMemory(2, 40)) << "the password replaced stays in memory";
  ASSERT_TRUE(SecretInMemory(3, 23) && SecretInMemory(4, 23));

  worker->Release();
  EXPECT_FALSE(SecretInMemory(3, 23)) << "the login stays in memory after release";
  EXPECT_FALSE(SecretInMemory(4, 23)) << "the password stays in memory after release";
  worker.reset();
}

// The worker lives in a module of its own, which the test loads and frees as a host would.
TEST_F(NetworkWorkerTest, ReleaseDuringAStalledDownloadReturnsAtOnceAndKeepsTheModuleMapped) {
  service.SetMode(Mode::StallBeforeHead);
  HMODULE module = LoadLibraryA("win_http_worker.dll");
  ASSERT_NE(nullptr, module);
  auto start = Entry<WorkerStart>(module, "TestWorkerStart");
  auto release = Entry<WorkerRelease>(module, "TestWorkerRelease");
  ASSERT_TRUE(start && release);

  void* worker = start(window.hwnd(), ResultWindow::kMessage, PageUrl().c_str());
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Requests().size() == 1; }, 10000));
  int64_t before = spotsvc::NowMs();
  release(worker);
  int64_t took = spotsvc::NowMs() - before;
  std::printf("  release during a stalled download took %d ms\n", static_cast<int>(took));
  EXPECT_LT(took, 100);

  FreeLibrary(module);
  EXPECT_NE(nullptr, GetModuleHandleA("win_http_worker.dll")) << "unmapped under a blocked worker";
  // The download times out, the worker ends and takes the module with it; nothing is posted.
  int64_t freed = spotsvc::NowMs();
  EXPECT_TRUE(ResultWindow::PumpUntil([] { return GetModuleHandleA("win_http_worker.dll") == nullptr; }, 15000));
  std::printf("  module unmapped %d ms after its last FreeLibrary\n", static_cast<int>(spotsvc::NowMs() - freed));
  Settle(200);
  EXPECT_TRUE(window.received.empty());
}

// A body trickling in for ever: released, the worker still ends at the request's deadline (3 s
// here, 30 s in the plug-in) and takes its module with it.
TEST_F(NetworkWorkerTest, ReleaseDuringATricklingDownloadUnloadsAtTheDeadline) {
  using WorkerStartWithDeadline = void* (*)(HWND, UINT, const char*, DWORD);
  service.SetMode(Mode::TrickleBody);
  service.SetTrickleInterval(1000);
  HMODULE module = LoadLibraryA("win_http_worker.dll");
  ASSERT_NE(nullptr, module);
  auto start = Entry<WorkerStartWithDeadline>(module, "TestWorkerStartWithDeadline");
  auto release = Entry<WorkerRelease>(module, "TestWorkerRelease");
  ASSERT_TRUE(start && release);
  const int64_t started = spotsvc::NowMs();
  void* worker = start(window.hwnd(), ResultWindow::kMessage, PageUrl().c_str(), 3000);
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Requests().size() == 1; }, 10000));
  release(worker);
  FreeLibrary(module);
  EXPECT_TRUE(ResultWindow::PumpUntil([] { return GetModuleHandleA("win_http_worker.dll") == nullptr; }, 10000));
  const int64_t took = spotsvc::NowMs() - started;
  std::printf("  trickling download released: module unmapped %d ms after the request began\n", static_cast<int>(took));
  EXPECT_LT(took, 3000 + 1500);
  Settle(200);
  EXPECT_TRUE(window.received.empty());
}

// Postings while the service does not answer: 16 wait behind the one running, the rest are
// dropped, and the ones kept go out once it answers again.
TEST_F(NetworkWorkerTest, AtMostSixteenPostingsWait) {
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage, 2000);
  service.SetMode(Mode::StallBeforeHead);
  const std::string target = "/SendSpot.aspx?callSign=R1XYZ&dxCallSign=DL1ABC&frequency=14025.0&info=";
  worker.PostSpot(service.BaseUrl() + target + "first");
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Requests().size() == 1; }, 10000));
  for (int i = 0; i < 30; ++i) worker.PostSpot(service.BaseUrl() + target + std::to_string(i));
  service.SetMode(Mode::Normal);
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return service.Postings().size() == 16; }, 15000));
  Settle(1000);
  const std::vector<spotsvc::Posting> postings = service.Postings();
  ASSERT_EQ(16u, postings.size()) << "none dropped";
  EXPECT_EQ("0", postings.front().info);
  EXPECT_EQ("15", postings.back().info);
}

// Out of memory while the worker makes a download's result: that refresh is lost, but the next
// one runs as usual (the refresh counted as running ends with the failure).
TEST_F(NetworkWorkerTest, AFailedAllocationOnTheWorkerDoesNotStopLaterRefreshes) {
  HMODULE module = LoadLibraryA("win_http_worker.dll");
  ASSERT_NE(nullptr, module);
  auto start = Entry<WorkerStart>(module, "TestWorkerStart");
  auto request = Entry<WorkerRequest>(module, "TestWorkerRequest");
  auto release = Entry<WorkerRelease>(module, "TestWorkerRelease");
  auto failAllocations = Entry<FailAllocations>(module, "TestFailWorkerAllocations");
  ASSERT_TRUE(start && request && release && failAllocations);

  failAllocations(1);
  void* worker = start(window.hwnd(), ResultWindow::kMessage, PageUrl().c_str());
  EXPECT_TRUE(ResultWindow::PumpUntil([&] { return failAllocations(1) > 0; }, 5000));
  Settle(300);
  failAllocations(0);
  EXPECT_TRUE(window.received.empty());

  request(worker, PageUrl().c_str());
  EXPECT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 1; }, 10000))
      << "no refresh after the failed one";
  release(worker);
  FreeLibrary(module);
}

// A window destroyed (without release) while its download waits in the queue neither leaks
// the download nor keeps the worker, and with it the module, waiting for it.
TEST_F(NetworkWorkerTest, AWindowDestroyedBeforeTakingItsDownloadLetsTheWorkerEnd) {
  HMODULE module = LoadLibraryA("win_http_worker.dll");
  ASSERT_NE(nullptr, module);
  auto start = Entry<WorkerStart>(module, "TestWorkerStart");
  ASSERT_TRUE(start);
  HWND doomed = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, doomed);
  start(doomed, ResultWindow::kMessage, PageUrl().c_str());  // never released, as such a host does
  FreeLibrary(module);
  MSG msg;
  int64_t until = spotsvc::NowMs() + 10000;
  while (!PeekMessageW(&msg, doomed, ResultWindow::kMessage, ResultWindow::kMessage, PM_NOREMOVE) &&
         spotsvc::NowMs() < until)
    Sleep(20);
  ASSERT_NE(nullptr, GetModuleHandleA("win_http_worker.dll")) << "the worker holds its module until the window is done";
  DestroyWindow(doomed);
  EXPECT_TRUE(ResultWindow::PumpUntil([] { return GetModuleHandleA("win_http_worker.dll") == nullptr; }, 5000))
      << "the worker still waits for a window that is gone";
}

}  // namespace

namespace {

// The thread ends once no job may start: a host that unloads the module without releasing what
// lives in it unloads it all the same. The next request starts a thread again, with the same
// session (its cookie goes back to the service).
TEST_F(NetworkWorkerTest, AnIdleWorkerLeavesItsModuleFreeToUnload) {
  NetworkWorker worker(window.hwnd(), ResultWindow::kMessage);
  worker.RequestRefresh(PageUrl());
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 1; }, 10000));
  Settle(300);
  worker.RequestRefresh(PageUrl());
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 2; }, 10000));
  auto requests = service.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_FALSE(requests[0].set_cookie.empty());
  EXPECT_EQ(requests[0].set_cookie, requests[1].Header("Cookie"));

  HMODULE module = LoadLibraryA("win_http_worker.dll");
  ASSERT_NE(nullptr, module);
  auto start = Entry<WorkerStart>(module, "TestWorkerStart");
  ASSERT_TRUE(start);
  start(window.hwnd(), ResultWindow::kMessage, PageUrl().c_str());  // left alive, as such a host does
  ASSERT_TRUE(ResultWindow::PumpUntil([&] { return window.received.size() == 3; }, 10000));
  Settle(300);
  FreeLibrary(module);
  EXPECT_EQ(nullptr, GetModuleHandleA("win_http_worker.dll")) << "an idle worker kept its module mapped";
}

}  // namespace

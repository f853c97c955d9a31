// The test module around a network worker (see CMakeLists.txt), with allocations that can be
// made to fail on the worker's thread.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dll/spots/network_worker.h"

using namespace zv;

extern "C" __declspec(dllexport) void* TestWorkerStart(HWND window, UINT message, const char* url) {
  auto* worker = new zv::NetworkWorker(window, message);
  worker->RequestRefresh(url);
  return worker;
}

// The same with the client's deadline per request given.
extern "C" __declspec(dllexport) void* TestWorkerStartWithDeadline(HWND window, UINT message, const char* url,
                                                                   DWORD deadlineMs) {
  auto* worker = new zv::NetworkWorker(window, message, deadlineMs);
  worker->RequestRefresh(url);
  return worker;
}

extern "C" __declspec(dllexport) void TestWorkerRelease(void* worker) {
  delete static_cast<zv::NetworkWorker*>(worker);
}

extern "C" __declspec(dllexport) void TestWorkerRequest(void* worker, const char* url) {
  static_cast<zv::NetworkWorker*>(worker)->RequestRefresh(url);
}

namespace {
std::atomic<DWORD> g_allocatingThread{0};  // while non-zero, allocations on other threads fail
std::atomic<int> g_failedAllocations{0};
}  // namespace

// Every allocation of this module's code on a thread other than the caller's fails from now on
// (on) or no longer (off); the number of allocations failed so far.
extern "C" __declspec(dllexport) int TestFailWorkerAllocations(int on) {
  g_allocatingThread = on ? GetCurrentThreadId() : 0;
  return g_failedAllocations;
}

// The replacements pair malloc with free; GCC's check cannot tell through the inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  const DWORD allowed = g_allocatingThread;
  if (allowed && allowed != GetCurrentThreadId()) {
    ++g_failedAllocations;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

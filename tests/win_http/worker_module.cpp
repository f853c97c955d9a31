// The test module around a network worker (see CMakeLists.txt).
#include <windows.h>

#include "dll/spots/network_worker.h"

using namespace zv;

extern "C" __declspec(dllexport) void* TestWorkerStart(HWND window, UINT message, const char* url) {
  auto* worker = new zv::NetworkWorker(window, message);
  worker->RequestRefresh(url);
  return worker;
}

extern "C" __declspec(dllexport) void TestWorkerRelease(void* worker) {
  delete static_cast<zv::NetworkWorker*>(worker);
}

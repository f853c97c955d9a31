#include "module_keeper.h"

#include <atomic>

#include "module_handle.h"

namespace zv {

namespace {

const wchar_t kKeeperClass[] = L"ZedevezeModuleKeeper";
// Posted by a worker that handed over its reference.
constexpr UINT kWorkerEnded = WM_APP + 0x2E0;
// Posted when the last presence closed while references wait.
constexpr UINT kDropWaiting = WM_APP + 0x2E1;

std::atomic<int> g_presence{0};
std::atomic<HWND> g_keeper{nullptr};

// Threads that ended handing over their reference: a handle of each (SYNCHRONIZE), to wait for
// its last instructions, which are this module's, before the reference goes.
constexpr int kMaxHanded = 32;
SRWLOCK g_handedLock = SRWLOCK_INIT;
HANDLE g_handed[kMaxHanded];
int g_handedCount = 0;
// References taken over from ended threads and not yet dropped (user-interface thread only).
int g_waiting = 0;

bool PushHanded(HANDLE thread) {
  AcquireSRWLockExclusive(&g_handedLock);
  const bool room = g_handedCount < kMaxHanded;
  if (room) g_handed[g_handedCount++] = thread;
  ReleaseSRWLockExclusive(&g_handedLock);
  return room;
}

// Takes over the references of the threads that have handed theirs over, once each has ended.
void CollectHanded() {
  HANDLE threads[kMaxHanded];
  AcquireSRWLockExclusive(&g_handedLock);
  const int count = g_handedCount;
  for (int i = 0; i < count; ++i) threads[i] = g_handed[i];
  g_handedCount = 0;
  ReleaseSRWLockExclusive(&g_handedLock);
  for (int i = 0; i < count; ++i) {
    WaitForSingleObject(threads[i], INFINITE);
    CloseHandle(threads[i]);
  }
  g_waiting += count;
}

// Drops waiting references while more than `keep` wait; none of these is the last one.
void DropWaitingDownTo(int keep) {
  while (g_waiting > keep) {
    --g_waiting;
    FreeLibrary(ModuleHandle());
  }
}

}  // namespace

void UiPresence::Enter() noexcept { ++g_presence; }

void UiPresence::EnterFromHost() noexcept {
  if (g_presence++ != 0) return;
  CollectHanded();
  DropWaitingDownTo(0);
}

void UiPresence::Leave() noexcept {
  if (--g_presence != 0) return;
  AcquireSRWLockShared(&g_handedLock);
  const bool handed = g_handedCount > 0;
  ReleaseSRWLockShared(&g_handedLock);
  const HWND keeper = g_keeper;
  if ((g_waiting > 0 || handed) && keeper) PostMessageW(keeper, kDropWaiting, 0, 0);
}

int UiPresence::Count() noexcept { return g_presence; }

}  // namespace zv

// The keeper's window procedure is zvKeeperWindowProc below: it runs the body, then, when the
// last waiting reference may go now, replaces its own frame by a call of FreeLibrary, so that no
// instruction of this module runs once that reference is gone.
extern "C" LRESULT CALLBACK zvKeeperProcBody(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zv;
  if (message == kWorkerEnded || message == kDropWaiting) {
    CollectHanded();
    if (g_presence == 0) DropWaitingDownTo(1);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The module to free as the procedure's last act, or null: the one waiting reference left, and
// only while no presence is open.
extern "C" HMODULE zvReferenceToDropNow() {
  using namespace zv;
  if (g_presence != 0 || g_waiting == 0) return nullptr;
  --g_waiting;
  return ModuleHandle();
}

// stdcall, four arguments. With a module to free: the saved result and the return address are
// taken off, the four arguments dropped, and FreeLibrary entered with the module as its one
// argument and the system's return address, as if the system had called it.
extern "C" __attribute__((naked)) LRESULT CALLBACK zvKeeperWindowProc(HWND, UINT, WPARAM, LPARAM) {
  asm volatile(R"(
    pushl 16(%esp)
    pushl 16(%esp)
    pushl 16(%esp)
    pushl 16(%esp)
    call _zvKeeperProcBody@16
    pushl %eax
    call _zvReferenceToDropNow
    testl %eax, %eax
    jnz 1f
    popl %eax
    ret $16
1:
    addl $4, %esp
    popl %edx
    addl $16, %esp
    pushl %eax
    pushl %edx
    jmp *__imp__FreeLibrary@4
  )");
}

namespace zv {

void StartModuleKeeper() noexcept {
  if (g_keeper) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &zvKeeperWindowProc;
  wc.hInstance = ModuleHandle();
  wc.lpszClassName = kKeeperClass;
  if (!RegisterClassExW(&wc)) {
    // Left by an earlier load that was unloaded on another thread: registered anew.
    if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS || !UnregisterClassW(kKeeperClass, ModuleHandle()) ||
        !RegisterClassExW(&wc))
      return;
  }
  g_keeper = CreateWindowExW(0, kKeeperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleHandle(), nullptr);
  if (!g_keeper) UnregisterClassW(kKeeperClass, ModuleHandle());
}

void StopModuleKeeper() noexcept {
  const HWND keeper = g_keeper.exchange(nullptr);
  if (!keeper) return;
  if (GetWindowThreadProcessId(keeper, nullptr) == GetCurrentThreadId()) {
    DestroyWindow(keeper);
    UnregisterClassW(kKeeperClass, ModuleHandle());
  } else {
    SetWindowLongPtrW(keeper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    PostMessageW(keeper, WM_CLOSE, 0, 0);
  }
}

void EndThreadReleasingModule(HMODULE module, bool handOver) noexcept {
  const HWND keeper = g_keeper;
  HANDLE self = nullptr;
  if (handOver && keeper &&
      DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0)) {
    if (PushHanded(self)) {
      PostMessageW(keeper, kWorkerEnded, 0, 0);  // when it is lost, the next entry point collects
      ExitThread(0);
    }
    CloseHandle(self);
  }
  // Without a window (released) only an entry point can be on the user-interface thread's
  // stack, and the host calling it holds its own reference: this one is not the last.
  if (handOver)
    while (g_presence > 0) Sleep(50);
  FreeLibraryAndExitThread(module, 0);
}

}  // namespace zv

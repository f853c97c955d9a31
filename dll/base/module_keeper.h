// Where the module's last reference may be dropped, so that an unload never returns into code
// that is gone.
//
// Network workers hold a reference on the module while they run (a host may unload the plug-in
// without releasing it while a download hangs). A worker that ended by dropping its reference
// itself could unload the module while the host's user-interface thread is inside the plug-in's
// code, for instance in the message box of an error handler that stays open for minutes, and
// that thread would return into unmapped code. So a worker hands its reference to the keeper,
// a message-only window on the user-interface thread, and ends. The keeper drops the reference
// only when that thread is out of the plug-in's code (no UiPresence open), and then as the last
// act of its window procedure: the procedure jumps to FreeLibrary, which returns straight to the
// system's message dispatch. When that is the last reference, the unload runs on the
// user-interface thread, which owns the plug-in's windows and destroys them as in a release.
// Nothing waits under the loader lock, however long the plug-in's code stays on the stack.
#pragma once

#include <windows.h>

namespace zv {

// Plug-in code entered from outside on the user-interface thread (an entry point, a window
// procedure): counted while it runs, so that the keeper leaves the module mapped meanwhile.
class UiPresence {
 public:
  UiPresence() noexcept { Enter(); }
  ~UiPresence() { Leave(); }
  UiPresence(const UiPresence&) = delete;
  UiPresence& operator=(const UiPresence&) = delete;

  // Without an object, for frames that must hold none (an entry point raising to the host).
  // A frame the host unwinds without Leave keeps the count up: the module then stays loaded.
  static void Enter() noexcept;
  static void Leave() noexcept;
  // Enter for an entry point. The host calling it holds its own reference on the module, so the
  // outermost one drops every reference that workers handed over meanwhile: none of them can be
  // the last, and a host that does not pump messages still unloads the module with its
  // FreeLibrary.
  static void EnterFromHost() noexcept;
  // Open presences right now.
  static int Count() noexcept;
};

// Makes the keeper window on the calling thread, the host's user-interface thread, once per
// load. Without it (it could not be made, or in a module that never starts it) a worker drops
// its reference itself, after waiting until no UiPresence is open.
void StartModuleKeeper() noexcept;
// Module unload: the keeper goes (made inert and closed on its own thread when unloading on
// another thread).
void StopModuleKeeper() noexcept;

// The end of a thread that holds one reference on this module (`module`): the reference goes to
// the keeper when `handOver` (windows of the plug-in may be on the user-interface thread's
// stack); without a keeper it is dropped here once no UiPresence is open. When `handOver` is
// false (the worker's window is gone) it is dropped here at once. Does not return.
[[noreturn]] void EndThreadReleasingModule(HMODULE module, bool handOver) noexcept;

}  // namespace zv

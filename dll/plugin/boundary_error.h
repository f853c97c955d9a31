// Errors crossing the boundary to the host. A C++ exception never unwinds into the host: every
// entry point runs its work through GuardEntry, which turns an escaping exception into the
// structured exception the host understands (code kBoundaryExceptionCode, continuable, one
// parameter: the address of the zero-terminated message, code page 1251, valid while the
// exception is dispatched). A host that continues gets the entry point's neutral result.
#pragma once

#include <windows.h>

#include <exception>
#include <utility>

#include "dll/base/module_keeper.h"

namespace zv {

constexpr DWORD kBoundaryExceptionCode = 0xE07A4501;

// Keeps the message for the next RaiseNotedError (module buffer; entry points run on the host's
// user-interface thread, one at a time).
void NoteBoundaryError(const char* message) noexcept;
// Raises the noted message to the host; returns when the host continues execution.
void RaiseNotedError() noexcept;

// The raise happens after the catch block has ended, with no C++ object alive in this frame, so
// a host handler that unwinds past the plug-in leaves nothing half-destroyed behind.
// The entry point counts as plug-in code on the stack (UiPresence) until it returns, also while
// the host handles the raised error; a host that unwinds past it keeps the module loaded.
template <class R, class F>
R GuardEntry(R neutral, F&& work) noexcept {
  UiPresence::EnterFromHost();
  try {
    R result = std::forward<F>(work)();
    UiPresence::Leave();
    return result;
  } catch (const std::exception& e) {
    NoteBoundaryError(e.what());
  } catch (...) {
    NoteBoundaryError("zedeveze: unknown error");
  }
  RaiseNotedError();
  UiPresence::Leave();
  return neutral;
}

template <class F>
void GuardEntry(F&& work) noexcept {
  GuardEntry(0, [&] {
    std::forward<F>(work)();
    return 0;
  });
}

}  // namespace zv

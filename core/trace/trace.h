// The trace of errors that the system swallows on purpose: a refresh that fails ends in the
// status text, a settings file that cannot be read keeps the defaults, a posting fails
// silently, and the host never sees any of it. Each such place hands the error and its cause to
// Trace, so that a refused proxy, a time-out and a truncated page can be told apart in the
// field. Where a trace goes is the sink's business: the plug-in sends it to the debugger output
// and nowhere else (dll/base/debug_trace.h); without a sink nothing is written.
#pragma once

#include <string_view>

namespace zv {

// Receives one swallowed error: where it happened ("refresh", "settings file", ...) and why
// (the error's message, code page 1251). Called on any thread; must not throw.
using TraceSink = void (*)(std::string_view where, std::string_view cause) noexcept;

void SetTraceSink(TraceSink sink) noexcept;

void Trace(std::string_view where, std::string_view cause) noexcept;
// Inside a catch block: the error being handled, its message as the cause.
void TraceCurrentError(std::string_view where) noexcept;

}  // namespace zv

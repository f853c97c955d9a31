// The plug-in's trace sink: each swallowed error (core/trace/trace.h) as one line of debugger
// output, "zedeveze: <where>: <cause>", visible in any debug viewer and written nowhere else.
#pragma once

namespace zv {

// Installs the sink; from the module's initialisation on.
void StartDebugTrace() noexcept;

}  // namespace zv

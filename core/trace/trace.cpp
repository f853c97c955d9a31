/*
 * Keeps one process-wide trace sink in an atomic, so any thread can set or read it, and forwards
 * swallowed errors to it.
 */
#include "trace.h"

#include <atomic>
#include <exception>

namespace zv {

namespace {
std::atomic<TraceSink> g_sink{nullptr};
}  // namespace

void SetTraceSink(TraceSink sink) noexcept { g_sink = sink; }

void Trace(std::string_view where, std::string_view cause) noexcept {
  if (const TraceSink sink = g_sink) sink(where, cause);
}

void TraceCurrentError(std::string_view where) noexcept {
  if (!g_sink) return;
  try {
    // Rethrows the error being handled to read its message, so this works only inside a catch
    // block.
    throw;
  } catch (const std::exception& e) {
    Trace(where, *e.what() ? std::string_view(e.what()) : std::string_view("error without a message"));
  } catch (...) {
    Trace(where, "error of an unknown kind");
  }
}

}  // namespace zv

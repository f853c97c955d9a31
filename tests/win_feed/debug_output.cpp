/*
 * Collects the process's debugger print lines inside the process. The constructor puts Handler
 * first in the vectored handler chain and the destructor removes it. Handler appends each print's
 * text to a shared list, and Lines and Clear read or reset that list under the same mutex. Handler
 * always continues the search, so the print still reaches a debugger.
 */
#include "debug_output.h"

#include "host/kit/host_text.h"

namespace {

constexpr DWORD kPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C: length, text (UTF-16)
constexpr DWORD kPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C: length, text (8-bit)

std::mutex g_lock;
std::vector<std::string> g_lines;
int g_wideSeen = 0;  // an 8-bit print that follows a wide one is the same text again

}  // namespace

DebugOutput::DebugOutput() : handler_(AddVectoredExceptionHandler(1, &Handler)) {}

DebugOutput::~DebugOutput() { RemoveVectoredExceptionHandler(handler_); }

LONG CALLBACK DebugOutput::Handler(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& r = *info->ExceptionRecord;
  // The text pointer is ExceptionInformation[1], so a record with fewer than two parameters is
  // passed over.
  if ((r.ExceptionCode != kPrintWide && r.ExceptionCode != kPrint) || r.NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  std::lock_guard<std::mutex> hold(g_lock);
  if (r.ExceptionCode == kPrintWide) {
    const auto* text = reinterpret_cast<const wchar_t*>(r.ExceptionInformation[1]);
    g_lines.push_back(hostkit::WideToCp1251(text ? text : L""));
    ++g_wideSeen;
  } else if (g_wideSeen > 0) {
    // This 8-bit print is the copy of a wide print already stored, so it is dropped and each text
    // is recorded once.
    --g_wideSeen;
  } else {
    const auto* text = reinterpret_cast<const char*>(r.ExceptionInformation[1]);
    g_lines.push_back(text ? text : "");
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> DebugOutput::Lines(const std::string& prefix) const {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> out;
  for (const std::string& line : g_lines)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

void DebugOutput::Clear() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_lines.clear();
  // The pending count is reset with the lines, so no copy from before Clear swallows a later
  // print.
  g_wideSeen = 0;
}

// dariviv.dll: the maker's run-time library (identifiers and the key filter of number fields).
#include <objbase.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "steer.h"

namespace {

// Time spent in this library's entry points on each thread, in performance-counter ticks: the
// library is the host's, so a timing run counts its time as the host's (StandinCallTicks).
thread_local LONGLONG t_ticks = 0;

// The counter is read first on the way in and last on the way out, so that finding the thread's
// total (a library call in this runtime) is inside the span.
class Timed {
 public:
  Timed() {
    QueryPerformanceCounter(&start_);
    ticks_ = &t_ticks;
  }
  ~Timed() {
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    *ticks_ += end.QuadPart - start_.QuadPart;
  }

 private:
  LARGE_INTEGER start_;
  LONGLONG* ticks_;
};

std::string newGuidText() {
  GUID g;
  if (FAILED(CoCreateGuid(&g))) return std::string();
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

// The characters that pass the key filter; "\b" in the variable stands for backspace.
std::string allowedChars() {
  std::string listed = steer::text("STANDIN_INTCHAR_ALLOW", "0123456789\\b");
  std::string chars;
  for (size_t i = 0; i < listed.size(); ++i) {
    if (listed[i] == '\\' && i + 1 < listed.size() && listed[i + 1] == 'b') {
      chars += '\b';
      ++i;
    } else {
      chars += listed[i];
    }
  }
  return chars;
}

}  // namespace

extern "C" {

// Fills the 101-byte buffer with a new identifier in text form.
int16_t __stdcall lbCreateGUID(char* buffer) {
  Timed timed;
  steer::Answer how = steer::answer("STANDIN_GUID_RESULT");
  std::string value = steer::text("STANDIN_GUID");
  if (value.empty()) value = newGuidText();
  if (value.empty()) how = steer::Answer::fail;
  steer::fill(buffer, 101, value, how);
  return how == steer::Answer::fail ? 0 : 1;
}

// Writes the typed character when it may go into a number field, otherwise 0 (the keystroke is
// dropped). STANDIN_INTCHAR_REPLACE holds pairs of characters: the first of a pair typed gives the
// second (before the allowed characters are looked at).
int16_t __stdcall lbReplaceIntegerChar(uint32_t typed, char* replacement) {
  Timed timed;
  char ch = static_cast<char>(typed & 0xFF);
  const std::string pairs = steer::text("STANDIN_INTCHAR_REPLACE");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] != ch) continue;
    if (replacement) *replacement = pairs[i + 1];
    return 1;
  }
  bool pass = ch != '\0' && allowedChars().find(ch) != std::string::npos;
  if (replacement) *replacement = pass ? ch : '\0';
  return 1;
}

// The stand-in's own: performance-counter ticks spent in the entry points above on the calling
// thread so far.
LONGLONG __stdcall StandinCallTicks() { return t_ticks; }

}  // extern "C"

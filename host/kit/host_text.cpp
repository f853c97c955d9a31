/*
 * Converts text between code page 1251, UTF-16 and UTF-8 with Win32 calls, formats host strings
 * for the call log, and collects contract violations found in strings the plug-in hands over. The
 * violation list is process-wide and has its own mutex, so HostText may be called from any thread.
 */
#include "host_text.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "contract/host_string.h"

namespace hostkit {

std::wstring Cp1251ToWide(const std::string& text) {
  // Returns early because MultiByteToWideChar fails on a zero-length input.
  if (text.empty()) return std::wstring();
  // The first call, with no buffer, returns the length needed; the second call fills a buffer of
  // exactly that length.
  int n = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

static std::string FromWide(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], n, nullptr, nullptr);
  return text;
}

std::string WideToCp1251(const std::wstring& text) { return FromWide(text, 1251); }
std::string Cp1251ToUtf8(const std::string& text) { return FromWide(Cp1251ToWide(text), CP_UTF8); }

namespace {
std::mutex g_violationsLock;
std::vector<std::string> g_violations;
}  // namespace

std::string HostText(const char* hostString) {
  // Reads the length from the string's header; a null pointer skips the check.
  if (hostString && zv::HostStrHead(hostString)->Length <= 0) {
    std::lock_guard<std::mutex> hold(g_violationsLock);
    g_violations.push_back("non-null host string of length " + std::to_string(zv::HostStrHead(hostString)->Length) +
                           " at " + Hex(hostString));
  }
  return std::string(zv::HostStrView(hostString));
}

std::vector<std::string> StringViolations() {
  std::lock_guard<std::mutex> hold(g_violationsLock);
  return g_violations;
}

void ClearStringViolations() {
  std::lock_guard<std::mutex> hold(g_violationsLock);
  g_violations.clear();
}

std::string QuotedText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // For example, a quote becomes \" and a tab becomes \x09; bytes 0x20 and above, including code
    // page 1251 letters, pass unchanged.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Quoted(const char* hostString) { return QuotedText(std::string(zv::HostStrView(hostString))); }

std::string Hex(const void* pointer) {
  char text[16];
  // Prints at least eight uppercase hex digits, for example 0x0012FF40.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
  return text;
}

std::string Scramble(const std::string& plain, uint16_t startKey, uint16_t multiplier, uint16_t increment) {
  uint16_t key = startKey;
  std::string out(plain.size(), '\0');
  for (size_t i = 0; i < plain.size(); ++i) {
    // The key advances with the scrambled byte rather than the plain byte, so unscrambling can
    // advance the key from the bytes it reads.
    uint8_t scrambled = static_cast<uint8_t>(static_cast<uint8_t>(plain[i]) ^ (key >> 8));
    out[i] = static_cast<char>(scrambled);
    key = static_cast<uint16_t>((scrambled + key) * multiplier + increment);
  }
  return out;
}

}  // namespace hostkit

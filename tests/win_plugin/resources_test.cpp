// The resources of the built zedeveze.dll, read from the file as the system reads them: the
// string table under its numeric identifiers (as code page 1251 bytes) and the version resource.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dll/base/resource_text.h"

using namespace zv;

namespace {

// The DLL is expected in the test program's own folder. GetModuleFileNameW returns the number of
// characters written, which bounds the string before the last backslash and the name after it are
// replaced.
std::wstring PluginPath() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s(path, n);
  return s.substr(0, s.find_last_of(L'\\')) + L"\\zedeveze.dll";
}

std::string DllText(HMODULE dll, UINT id) {
  const wchar_t* text = nullptr;
  // With a buffer length of zero, LoadStringW stores a pointer to the resource's read-only text in
  // the buffer argument instead of copying it, and returns its length; that text has no
  // terminating zero, so the length bounds the wstring.
  int n = LoadStringW(dll, id, reinterpret_cast<LPWSTR>(&text), 0);
  // An absent identifier returns zero, so the expectation fails with a readable value instead of
  // reading through a null pointer.
  return n > 0 ? zv::WideToCp1251(std::wstring(text, n)) : std::string("<missing>");
}

}  // namespace

TEST(PluginResources, StringTableInCodePage1251) {
  // Loaded as a data file, the DLL's resources can be read without running its code or its entry
  // point.
  HMODULE dll = LoadLibraryExW(PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, dll);
  struct Case {
    UINT id;
    const char* text;
  };
  for (const Case& c : {
           Case{64944, "http://dxtarvik.example/DxSpots.aspx?count=%d&range=1"},
           Case{64945, "\xD1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xED\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xEE"},
           Case{64975, "http://dxtarvik.example/SendSpot.aspx?callSign=%s&dxCallSign=%s&frequency=%s&info=%s"},
           Case{65108,
                "\xCD\xE5\xE2\xE5\xF0\xED\xE0\xFF \xE2\xE5\xF0\xF1\xE8\xFF \xE1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE8 "
                "\"Brennic API\" (DLL: %s)\r\n\xC2\xEE\xE7\xEC\xEE\xE6\xED\xEE \xED\xE0 \xE2\xE0\xF8\xE5\xEC "
                "\xEA\xEE\xEC\xEF\xFC\xFE\xF2\xE5\xF0\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xE0 "
                "\xF1\xF2\xE0\xF0\xE0\xFF \xE2\xE5\xF0\xF1\xE8\xFF\r\n\xE1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE8 "
                "\"Brennic API\". \xCE\xE1\xED\xEE\xE2\xE8\xF2\xE5 \xE5\xB8."},
           Case{65109,
                "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC "
                "\xE1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xF3 %s"},
           Case{65110, "<?xml version=\"1.0\" ?><Configuration/>"},
       }) {
    // Streaming the identifier names the table entry that differs.
    EXPECT_EQ(c.text, DllText(dll, c.id)) << c.id;
  }
  FreeLibrary(dll);
}

TEST(PluginResources, VersionResource) {
  std::wstring path = PluginPath();
  DWORD ignored = 0;
  // The second argument is only zeroed by the call.
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" returns the fixed block with the binary version numbers.
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(MAKELONG(0, 1), fixed->dwFileVersionMS);  // 1.0
  EXPECT_EQ(MAKELONG(3, 2), fixed->dwFileVersionLS);  // .2.3

  auto value = [&](const wchar_t* name) {
    std::wstring key = std::wstring(L"\\StringFileInfo\\041904E3\\") + name;
    wchar_t* text = nullptr;
    UINT n = 0;
    // A failed lookup or a null value gives "<missing>", so the expectation shows what is absent.
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &n) || !text) return std::string("<missing>");
    return zv::WideToCp1251(text);
  };
  EXPECT_EQ("1.0.2.3", value(L"FileVersion"));
  EXPECT_EQ("1.0", value(L"ProductVersion"));
  EXPECT_EQ("\xCA\xEB\xE0\xF1\xF2\xE5\xF0 \"DX Tarvik\"", value(L"FileDescription"));
  EXPECT_EQ("zedeveze", value(L"InternalName"));
  EXPECT_EQ("\xCF\xEB\xE0\xE3\xE8\xED \xE4\xEB\xFF \"Harvane\"", value(L"Comments"));
}

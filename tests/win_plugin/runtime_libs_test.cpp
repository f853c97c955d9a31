// The run-time library wrappers against the stand-in dariviv.dll and durerod.dll (steered by
// their environment variables), the service base, and the resource texts. This program links
// the plug-in's Windows layer and its resources directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dll/base/module_state.h"
#include "dll/base/resource_ids.h"
#include "dll/base/resource_text.h"
#include "dll/base/runtime_libs.h"
#include "dll/base/service.h"

using namespace zv;

namespace {

// Sets an environment variable for one test and restores "unset" afterwards.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) { SetEnvironmentVariableA(name, value); }
  ~Env() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

bool DurerodLoaded() { return GetModuleHandleA("durerod.dll") != nullptr; }

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\'));
}

const char kLoadFailed[] =
    "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC "
    "\xE1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xF3 durerod.dll";  // Не удалось загрузить библиотеку durerod.dll

}  // namespace

TEST(AppDataPath, ReportsTheFolderForTheApplicationWindowAndUnloads) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  Module().AppHandle = window;
  Env folder("STANDIN_APPDATA", "C:\\users\\\xC8\xE2\xE0\xED\\AppData");  // Иван
  EXPECT_EQ("C:\\users\\\xC8\xE2\xE0\xED\\AppData", GetAppDataPath());
  char handle[32] = {};
  GetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", handle, sizeof handle);
  EXPECT_EQ(std::to_string(reinterpret_cast<uintptr_t>(window)), handle);
  EXPECT_FALSE(DurerodLoaded()) << "loaded for the call only";
  Module().AppHandle = nullptr;
  DestroyWindow(window);
}

TEST(AppDataPath, FailureAndUnterminatedBuffer) {
  {
    Env result("STANDIN_APPDATA_RESULT", "fail");
    EXPECT_EQ("", GetAppDataPath());
  }
  {
    Env folder("STANDIN_APPDATA", "C:\\data");
    Env result("STANDIN_APPDATA_RESULT", "nozero");
    std::string path = GetAppDataPath();
    ASSERT_EQ(261u, path.size());
    EXPECT_EQ("C:\\dataC:\\data", path.substr(0, 14));
  }
  EXPECT_FALSE(DurerodLoaded());
}

TEST(AppDataPath, MissingLibraryRaisesLoadText) {
  Env load("STANDIN_DUREROD_LOAD", "fail");
  try {
    GetAppDataPath();
    FAIL() << "no error";
  } catch (const EbrnAPI& e) {
    EXPECT_STREQ(kLoadFailed, e.what());
  }
}

TEST(AppDataPath, LibraryWithoutEntryPointRaisesVersionTextAndIsUnloaded) {
  // The older library, loaded first by its path, is what the name lookup then finds.
  HMODULE old = LoadLibraryA((ProgramFolder() + "\\noentry\\durerod.dll").c_str());
  ASSERT_NE(nullptr, old);
  try {
    GetAppDataPath();
    ADD_FAILURE() << "no error";
  } catch (const EbrnAPI& e) {
    EXPECT_EQ(FormatText(LoadResourceText(ZV_RES_WRONG_LIBRARY), "durerod.dll"), e.what());
    EXPECT_NE(nullptr, std::strstr(e.what(), "(DLL: durerod.dll)\r\n"));
  }
  // Our own reference is the last one: the wrapper gave its reference back.
  FreeLibrary(old);
  EXPECT_FALSE(DurerodLoaded());
}

TEST(Guid, TextOrEmpty) {
  {
    Env guid("STANDIN_GUID", "{0F0E0D0C-0B0A-0908-0706-050403020100}");
    EXPECT_EQ("{0F0E0D0C-0B0A-0908-0706-050403020100}", CreateGUIDString());
  }
  EXPECT_EQ(38u, CreateGUIDString().size());
  EXPECT_NE(CreateGUIDString(), CreateGUIDString());
  {
    Env result("STANDIN_GUID_RESULT", "fail");
    EXPECT_EQ("", CreateGUIDString());
  }
  {
    Env guid("STANDIN_GUID", "abc");
    Env result("STANDIN_GUID_RESULT", "nozero");
    std::string text = CreateGUIDString();
    ASSERT_EQ(101u, text.size());
    EXPECT_EQ("abcabc", text.substr(0, 6));
  }
}

TEST(IntegerChar, ReplacementFromTheLibrary) {
  EXPECT_EQ('7', ReplaceIntegerChar('7'));
  EXPECT_EQ('\b', ReplaceIntegerChar('\b'));
  EXPECT_EQ('\0', ReplaceIntegerChar('x'));
  EXPECT_EQ('\0', ReplaceIntegerChar('\xE9'));  // a Cyrillic letter, passed as an unsigned byte
  Env allow("STANDIN_INTCHAR_ALLOW", "\xE9");
  EXPECT_EQ('\xE9', ReplaceIntegerChar('\xE9'));
}

TEST(Service, BaseFromTheEnvironment) {
  EXPECT_EQ("http://dxtarvik.example", ServiceBase());
  EXPECT_EQ("http://dxtarvik.example/DxSpots.aspx?count=%d&range=1", ServiceRequestTemplate(ZV_RES_SPOTS_URL));
  struct Case {
    const char* value;
    const char* base;
  };
  for (const Case& c : {Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                        Case{"http://localhost/", "http://localhost"}, Case{"HTTP://Spots.Test:81", "HTTP://Spots.Test:81"},
                        Case{"https://127.0.0.1", "http://dxtarvik.example"}, Case{"http://", "http://dxtarvik.example"},
                        Case{"http://a b", "http://dxtarvik.example"}, Case{"http://h:123456", "http://dxtarvik.example"},
                        Case{"http://h/path", "http://dxtarvik.example"}, Case{"127.0.0.1:80", "http://dxtarvik.example"}}) {
    Env service("ZEDEVEZE_SERVICE", c.value);
    EXPECT_EQ(c.base, ServiceBase()) << c.value;
  }
  Env service("ZEDEVEZE_SERVICE", "http://127.0.0.1:8080");
  EXPECT_EQ("http://127.0.0.1:8080/SendSpot.aspx?callSign=%s&dxCallSign=%s&frequency=%s&info=%s",
            ServiceRequestTemplate(ZV_RES_POST_URL));
  EXPECT_EQ("http://127.0.0.1:8080/DxSpots.aspx?count=%d&range=1", ServiceRequestTemplate(ZV_RES_SPOTS_URL));
}

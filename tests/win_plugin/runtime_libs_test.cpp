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

// The variable's value; "<unset>" when it is not set.
std::string EnvText(const char* name) {
  char value[1024] = {};
  return GetEnvironmentVariableA(name, value, sizeof value) ? std::string(value) : std::string("<unset>");
}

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

// A durerod.dll planted in the current folder and on PATH while the host's folder has none: the
// program runs again from a folder of its own (with the modules it binds at load, but without
// durerod.dll), its current folder and PATH the planted copy's; RUNTIME_CHILD says what the
// copy checks.
TEST(PlantedLibrary, Child) {
  char mode[16] = {};
  if (!GetEnvironmentVariableA("RUNTIME_CHILD", mode, sizeof mode)) GTEST_SKIP() << "run by the next test";
  Env folder("STANDIN_APPDATA", "C:\\data");
  if (std::string(mode) == "missing") {
    try {
      GetAppDataPath();
      ADD_FAILURE() << "loaded from " << EnvText("STANDIN_DUREROD_PATH");
    } catch (const EbrnAPI& e) {
      EXPECT_STREQ(kLoadFailed, e.what());
    }
    EXPECT_EQ("<unset>", EnvText("STANDIN_DUREROD_PATH"));
  } else {
    EXPECT_EQ("C:\\data", GetAppDataPath());
    EXPECT_EQ(ProgramFolder() + "\\durerod.dll", EnvText("STANDIN_DUREROD_PATH"));
  }
  EXPECT_FALSE(DurerodLoaded());
}

TEST(PlantedLibrary, NeverLoadedFromTheCurrentFolderOrPath) {
  if (GetEnvironmentVariableA("RUNTIME_CHILD", nullptr, 0)) GTEST_SKIP();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string root = std::string(temp) + "zv-planted-" + std::to_string(GetCurrentProcessId());
  const std::string host = root + "\\host", planted = root + "\\planted";
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA(host.c_str(), nullptr);
  CreateDirectoryA(planted.c_str(), nullptr);
  char self[MAX_PATH];
  const std::string exe(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  const std::string copy = host + exe.substr(exe.find_last_of('\\'));
  ASSERT_TRUE(CopyFileA(exe.c_str(), copy.c_str(), FALSE));
  for (const char* module : {"hostmm.dll", "dariviv.dll", "profkeep.dll"})
    CopyFileA((ProgramFolder() + "\\" + module).c_str(), (host + "\\" + module).c_str(), FALSE);
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\durerod.dll").c_str(), (planted + "\\durerod.dll").c_str(), FALSE));

  // Runs the copy in the planted folder with the planted folder first on PATH; its exit code.
  auto runChild = [&](const char* mode) -> DWORD {
    char oldPath[32768] = {};
    GetEnvironmentVariableA("PATH", oldPath, sizeof oldPath);
    SetEnvironmentVariableA("PATH", (planted + ";" + oldPath).c_str());
    Env child("RUNTIME_CHILD", mode);
    Env loaded("STANDIN_DUREROD_PATH", nullptr);
    std::string command = "\"" + copy + "\" --gtest_filter=PlantedLibrary.Child";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(copy.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        planted.c_str(), &startup, &process);
    SetEnvironmentVariableA("PATH", oldPath);
    if (!started) return 1000;
    DWORD code = 1001;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  };
  // None in the host's folder: the error of a missing library, the planted one never runs.
  EXPECT_EQ(0u, runChild("missing"));
  // One there: that one is taken, not the planted one.
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\durerod.dll").c_str(), (host + "\\durerod.dll").c_str(), FALSE));
  EXPECT_EQ(0u, runChild("present"));

  for (const std::string& folder : {host, planted}) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do DeleteFileA((folder + "\\" + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
    RemoveDirectoryA(folder.c_str());
  }
  RemoveDirectoryA(root.c_str());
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

TEST(Service, TheAddressIsFixedWhateverTheEnvironmentSays) {
  // The variable that once redirected the feed and the postings is ignored, however well formed.
  for (const char* value : {static_cast<const char*>(nullptr), "http://127.0.0.1:8080", "http://attacker.test"}) {
    Env service("ZEDEVEZE_SERVICE", value);
    EXPECT_EQ("http://dxtarvik.example", ServiceBase());
    EXPECT_EQ("http://dxtarvik.example/DxSpots.aspx?count=%d&range=1", ServiceRequestTemplate(ZV_RES_SPOTS_URL));
    EXPECT_EQ("http://dxtarvik.example/SendSpot.aspx?callSign=%s&dxCallSign=%s&frequency=%s&info=%s",
              ServiceRequestTemplate(ZV_RES_POST_URL));
  }
}

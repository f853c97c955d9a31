// A process that ends while it writes one of the plug-in's files (settings, placement, grid
// layout) at a random moment: the file is the old or the new one, never partial, nothing but
// the one temporary file of a file is left behind, and that does not stop the next save.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dll/base/win_text.h"
#include "dll/persist/settings_storage_win.h"
#include "temp_folder.h"

using namespace zv;

namespace {

// Runs win_save_loop.exe with `arguments`; its process handle (null when it could not start).
HANDLE StartSaver(const std::string& arguments) {
  std::wstring command = L"win_save_loop.exe " + zv::Cp1251ToWide(arguments);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

DWORD RunSaver(const std::string& arguments) {
  HANDLE process = StartSaver(arguments);
  if (!process) return 255;
  WaitForSingleObject(process, 30000);
  DWORD code = 255;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

// The names of the files in `folder` that are neither one of `targets` nor its ".tmp".
std::vector<std::string> StrayFiles(const std::string& folder, const std::vector<std::string>& targets) {
  std::vector<std::string> stray;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((zv::Cp1251ToWide(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return stray;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = zv::WideToCp1251(found.cFileName);
    bool known = false;
    for (const std::string& t : targets) known = known || name == t || name == t + ".tmp";
    if (!known) stray.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return stray;
}

std::string Contents(const std::string& path) {
  std::string bytes;
  return zv::ReadFileContents(path, bytes) ? bytes : std::string("<unreadable>");
}

TEST(KillDuringSave, TheFileIsAlwaysTheOldOrTheNewOneAndTheNextSaveWorks) {
  const char* const kinds[] = {"settings", "placement", "grid"};
  constexpr int kKills = 100;
  std::mt19937 random(20261213);
  int midWrite = 0;  // kills that left the temporary file behind
  TempFolder folder;
  struct Versions {
    std::string path, older, newer;
  } versions[3];
  std::vector<std::string> names;
  for (int k = 0; k < 3; ++k) {
    Versions& v = versions[k];
    names.push_back(std::string(kinds[k]) + ".file");
    v.path = folder / names.back();
    if (std::string(kinds[k]) == "grid") WriteBytes(v.path, "");
    const std::string args = std::string(kinds[k]) + " \"" + v.path + "\" once ";
    ASSERT_EQ(0u, RunSaver(args + "new")) << kinds[k];
    v.newer = Contents(v.path);
    ASSERT_EQ(0u, RunSaver(args + "old")) << kinds[k];
    v.older = Contents(v.path);
    ASSERT_NE(v.older, v.newer);
  }

  const std::string eventName = "zedeveze-save-loop-" + std::to_string(GetCurrentProcessId());
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
  for (int i = 0; i < kKills; ++i) {
    const Versions& v = versions[i % 3];
    SCOPED_TRACE(std::string(kinds[i % 3]) + ", kill " + std::to_string(i));
    ResetEvent(started);
    HANDLE saver = StartSaver(std::string(kinds[i % 3]) + " \"" + v.path + "\" loop " + eventName);
    ASSERT_NE(nullptr, saver);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(started, 30000)) << "the next save did not work";
    Sleep(std::uniform_int_distribution<int>(0, 25)(random));
    TerminateProcess(saver, 9);
    WaitForSingleObject(saver, 10000);
    DWORD code = 0;
    GetExitCodeProcess(saver, &code);
    CloseHandle(saver);
    EXPECT_EQ(9u, code) << "the saver stopped on its own: a save failed";
    const std::string now = Contents(v.path);
    EXPECT_TRUE(now == v.older || now == v.newer) << "partial file of " << now.size() << " bytes";
    if (GetFileAttributesW(zv::Cp1251ToWide(v.path + ".tmp").c_str()) != INVALID_FILE_ATTRIBUTES) ++midWrite;
    EXPECT_TRUE(StrayFiles(folder.Path(), names).empty()) << StrayFiles(folder.Path(), names).front();
  }
  CloseHandle(started);
  std::printf("  %d kills, %d of them while the temporary file existed\n", kKills, midWrite);

  // After all that, a save of each file works and leaves no temporary file.
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(0u, RunSaver(std::string(kinds[k]) + " \"" + versions[k].path + "\" once new")) << kinds[k];
    EXPECT_EQ(versions[k].newer, Contents(versions[k].path)) << kinds[k];
  }
  EXPECT_EQ(3, FilesIn(folder.Path()));
}

}  // namespace

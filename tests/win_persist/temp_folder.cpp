/*
 * Test helpers for the Windows persistence tests: a temporary folder for each test under the
 * system temp path, and whole-file byte helpers. The helpers take code page 1251 paths and convert
 * them to UTF-16 for the wide file API. A TempFolder's name is built from the process id and a
 * process-wide counter. Any leftover tree of that name is removed before the folder is created,
 * and the tree is removed again when the TempFolder is destroyed.
 */
#include "temp_folder.h"

#include <windows.h>

#include <atomic>

#include "dll/base/win_text.h"
#include "host/kit/file_bytes.h"

namespace zv {

using zv::Cp1251ToWide;
using zv::WideToCp1251;

// Contents go before their folder, since RemoveDirectoryW removes only empty folders. Files are
// set to normal first so that a read-only one, as the AtomicSave test leaves, can still be
// deleted.
static void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // "Проба" and a number of its own
  path_ = WideToCp1251(base) + "\xCF\xF0\xEE\xE1\xE0-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter);
  if (path_.size() > 1 && path_[path_.size() - 1] == '\\') path_.pop_back();
  // A leftover of the same name, such as one from an earlier run that got the same process id, is
  // removed so each test starts from an empty folder.
  RemoveTree(Cp1251ToWide(path_));
  CreateDirectoryW(Cp1251ToWide(path_).c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(Cp1251ToWide(path_)); }

bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileW(Cp1251ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write counts as failure, just as an error from WriteFile does.
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  return ok;
}

std::string ReadBytes(const std::string& path) { return hostkit::ReadFileBytes(Cp1251ToWide(path)); }

bool Exists(const std::string& path) {
  return GetFileAttributesW(Cp1251ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Only files are counted: subfolders and the . and .. entries are skipped, and a missing folder
// gives 0.
int FilesIn(const std::string& folder) {
  int count = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((Cp1251ToWide(folder) + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

}  // namespace zv

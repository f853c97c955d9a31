/*
 * Implements the module's SettingsStorage on Windows. Paths arrive as code page 1251 text and are
 * widened with Cp1251ToWide before each W call. Reads go through OpenSettingsDocument. Writes go
 * through ReplaceFileContents, which writes a sibling .tmp file with WriteAll and then moves it
 * over the target.
 */
#include "settings_storage_win.h"

#include <windows.h>

#include "msxml_document.h"
#include "dll/base/win_text.h"

namespace zv {

namespace {

DWORD Attributes(const std::string& path) {
  // An empty path is reported as missing without calling the platform, so FileExists and
  // FolderExists are both false for it.
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(zv::Cp1251ToWide(path).c_str());
}

class WindowsSettingsStorage : public SettingsStorage {
 public:
  bool FileExists(const std::string& path) override {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool FolderExists(const std::string& path) override {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  std::unique_ptr<SettingsDocument> Open(const std::string& path) override {
    return OpenSettingsDocument(path);
  }
  bool WriteFileAtomically(const std::string& path, const std::string& bytes) override {
    return ReplaceFileContents(path, bytes);
  }
  bool RemoveFile(const std::string& path) override {
    return !path.empty() && DeleteFileW(zv::Cp1251ToWide(path).c_str());
  }
  char DecimalSeparator() override { return UserDecimalSeparator(); }
};

bool WriteAll(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    DWORD written = 0;
    // At most 1 MiB goes out per call so the count fits a DWORD: a 2.5 MiB buffer is written as 1,
    // 1 and 0.5 MiB, and a short write ends the loop.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  // Flushed before closing so the data is on disk before the move. An empty byte string still
  // leaves an empty file, since CREATE_ALWAYS truncates.
  ok = ok && FlushFileBuffers(file);
  CloseHandle(file);
  return ok;
}

}  // namespace

SettingsStorage& WindowsStorage() {
  // Function-local static, built on first call and shared by the TConfig and TProfileConfig that
  // persist_module creates.
  static WindowsSettingsStorage storage;
  return storage;
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
  if (path.empty()) return false;
  const std::wstring target = zv::Cp1251ToWide(path);
  const DWORD existing = GetFileAttributesW(target.c_str());
  // A read-only file or a directory at the target is refused before anything is written. A missing
  // target is accepted.
  if (existing != INVALID_FILE_ATTRIBUTES &&
      (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  // One temporary file per target, beside it: a save cut short (the process ended while
  // writing) leaves at most that one file, which the next save simply overwrites.
  const std::wstring temp = target + L".tmp";
  if (WriteAll(temp, bytes) &&
      MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // Reached when either the write or the move failed, so the temporary file is removed.
  DeleteFileW(temp.c_str());
  return false;
}

bool ReadFileContents(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  HANDLE file = CreateFileW(zv::Cp1251ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  LARGE_INTEGER size;
  // A file already larger than maxBytes fails before any read.
  bool ok = GetFileSizeEx(file, &size) && static_cast<ULONGLONG>(size.QuadPart) <= maxBytes;
  char buffer[64 * 1024];
  DWORD got = 0;
  // A file that grows while it is read still stops at the limit.
  while (ok && (ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) {
    // The subtraction cannot underflow because bytes never exceeds maxBytes here. For example,
    // with maxBytes 100 and 80 bytes held, a 30-byte chunk fails.
    ok = got <= maxBytes - bytes.size();
    if (ok) bytes.append(buffer, got);
  }
  CloseHandle(file);
  // Every failure path leaves bytes empty.
  if (!ok) bytes.clear();
  return ok;
}

char UserDecimalSeparator() { return zv::UserLocaleChar(LOCALE_SDECIMAL, '.'); }

}  // namespace zv

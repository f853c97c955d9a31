// The host-side modules: the shared memory manager's bookkeeping, and the maker's libraries and
// the profile library under their environment steering.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "host/kit/host.h"

using namespace zv;

namespace {

using GuidFn = int16_t(__stdcall*)(char*);
using IntCharFn = int16_t(__stdcall*)(uint32_t, char*);
using AppDataFn = int16_t(__stdcall*)(HWND, char*);
using ProfileFn = int16_t(__stdcall*)(char*, char*);

template <class Fn>
Fn Entry(HMODULE module, const char* name) {
  // GetProcAddress gives null for a missing export, so each test checks the pointer before calling
  // it.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Sets environment variables for one test and removes them afterwards.
class Steering : public ::testing::Test {
 protected:
  void Set(const char* name, const char* value) {
    SetEnvironmentVariableA(name, value);
    // Only the pointer is kept, so each name passed in must outlive the test, as string literals
    // do.
    names_.push_back(name);
  }
  void TearDown() override {
    // Setting a value of null deletes the variable, so steering from one test does not reach the
    // next.
    for (const char* n : names_) SetEnvironmentVariableA(n, nullptr);
  }
  std::vector<const char*> names_;
};

// Fills a buffer with 0x55 before the call, so that written and unwritten bytes differ.
struct Buffer {
  // Eight spare 0x55 bytes after the n-byte area show any write past n. Text stops at the first
  // zero, while HasZeroWithin looks only at the first n bytes.
  explicit Buffer(size_t n) : bytes(n + 8, '\x55'), size(n) {}
  char* data() { return &bytes[0]; }
  std::string Text() const { return std::string(bytes.c_str()); }
  bool HasZeroWithin() const { return std::memchr(bytes.data(), 0, size) != nullptr; }
  std::string bytes;
  size_t size;
};

}  // namespace

// A realloc moves a block without changing the live count. A second free, or a free of a stack
// address, fails and raises the bad-free count by one each.
TEST(HostMemoryManager, CountsLiveBlocksAndRefusesForeignFrees) {
  int32_t live = MemLiveBlocks(), bad = MemBadFrees();
  void* a = MemGet(10);
  void* b = MemGet(20);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(MemLiveBlocks(), live + 2);
  std::memcpy(a, "012345678", 10);
  // The 10 bytes copied in, including the terminating zero of "012345678", must survive the move
  // to 5000 bytes.
  a = MemRealloc(a, 5000);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(static_cast<char*>(a), "012345678");
  EXPECT_EQ(MemLiveBlocks(), live + 2);
  EXPECT_EQ(MemFree(a), 0);
  EXPECT_NE(MemFree(a), 0);  // a second free is refused
  int local = 0;
  EXPECT_NE(MemFree(&local), 0);
  EXPECT_EQ(MemBadFrees(), bad + 2);
  EXPECT_EQ(MemRealloc(b, 0), nullptr);  // size 0 frees
  EXPECT_EQ(MemLiveBlocks(), live);
  void* c = MemRealloc(nullptr, 8);  // null allocates
  EXPECT_EQ(MemLiveBlocks(), live + 1);
  EXPECT_EQ(MemFree(c), 0);
}

// By default the identifier is braced, 38 characters long and different on each call. STANDIN_GUID
// fixes the text, RESULT=nozero repeats it to fill all 101 bytes with no terminator, and
// RESULT=fail makes the call return 0.
TEST_F(Steering, DarivivIdentifiersAndKeyFilter) {
  HMODULE lib = LoadLibraryA("dariviv.dll");
  ASSERT_NE(lib, nullptr);
  auto guid = Entry<GuidFn>(lib, "lbCreateGUID");
  auto intChar = Entry<IntCharFn>(lib, "lbReplaceIntegerChar");
  ASSERT_TRUE(guid && intChar);

  Buffer a(101), b(101);
  ASSERT_NE(guid(a.data()), 0);
  ASSERT_NE(guid(b.data()), 0);
  EXPECT_EQ(a.Text().size(), 38u);
  EXPECT_EQ(a.Text()[0], '{');
  EXPECT_EQ(a.Text()[37], '}');
  EXPECT_NE(a.Text(), b.Text());

  Set("STANDIN_GUID", "{FIXED}");
  Buffer fixed(101);
  ASSERT_NE(guid(fixed.data()), 0);
  EXPECT_EQ(fixed.Text(), "{FIXED}");

  Set("STANDIN_GUID_RESULT", "nozero");
  Buffer full(101);
  ASSERT_NE(guid(full.data()), 0);
  EXPECT_FALSE(full.HasZeroWithin());
  // "{FIXED}" is 7 characters, so two copies fill the first 14 bytes.
  EXPECT_EQ(full.bytes.substr(0, 14), "{FIXED}{FIXED}");
  EXPECT_EQ(full.bytes[101], '\x55');  // nothing written past the 101 bytes

  Set("STANDIN_GUID_RESULT", "fail");
  Buffer failed(101);
  EXPECT_EQ(guid(failed.data()), 0);

  struct Case {
    char typed;
    char expected;
  } defaults[] = {{'0', '0'}, {'7', '7'}, {'\b', '\b'}, {'a', 0}, {'-', 0}, {',', 0}, {' ', 0}};
  for (const Case& c : defaults) {
    char out = 'X';
    intChar(static_cast<unsigned char>(c.typed), &out);
    EXPECT_EQ(out, c.expected) << int(c.typed);
  }
  // The variable holds 1, 2, a backslash and b. With it, '1' and backspace pass and '3' is
  // filtered to 0.
  Set("STANDIN_INTCHAR_ALLOW", "12\\b");
  char out = 'X';
  intChar('1', &out);
  EXPECT_EQ(out, '1');
  intChar('3', &out);
  EXPECT_EQ(out, 0);
  intChar('\b', &out);
  EXPECT_EQ(out, '\b');
  FreeLibrary(lib);
}

TEST_F(Steering, DurerodAppDataFolderAndItsFailures) {
  HMODULE lib = LoadLibraryA("durerod.dll");
  ASSERT_NE(lib, nullptr);
  auto appData = Entry<AppDataFn>(lib, "fsGetAppDataPath");
  ASSERT_NE(appData, nullptr);

  Buffer byDefault(261);
  ASSERT_NE(appData(nullptr, byDefault.data()), 0);
  EXPECT_FALSE(byDefault.Text().empty());

  Set("STANDIN_APPDATA", "C:\\AppData");
  Buffer chosen(261);
  ASSERT_NE(appData(reinterpret_cast<HWND>(0x1234), chosen.data()), 0);
  EXPECT_EQ(chosen.Text(), "C:\\AppData");
  char window[32] = {};
  GetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", window, sizeof window);
  EXPECT_STREQ(window, "4660");  // the window handle it was given, 0x1234
  // The library set this variable itself, so it is added to the list for TearDown to remove.
  names_.push_back("STANDIN_APPDATA_WINDOW");

  Set("STANDIN_APPDATA_RESULT", "nozero");
  Buffer full(261);
  ASSERT_NE(appData(nullptr, full.data()), 0);
  EXPECT_FALSE(full.HasZeroWithin());
  EXPECT_EQ(full.bytes[261], '\x55');

  Set("STANDIN_APPDATA_RESULT", "fail");
  Buffer failed(261);
  EXPECT_EQ(appData(nullptr, failed.data()), 0);
  FreeLibrary(lib);

  // Loading refused, as if the library were missing.
  ASSERT_EQ(GetModuleHandleA("durerod.dll"), nullptr);
  // If the module were still loaded, LoadLibrary would hand back the loaded copy, so this refusal
  // is only seen because the check above found no copy.
  Set("STANDIN_DUREROD_LOAD", "fail");
  EXPECT_EQ(LoadLibraryA("durerod.dll"), nullptr);
}

TEST(StandInLibraries, OlderDurerodHasNoPathLookup) {
  HMODULE old = LoadLibraryA("noentry\\durerod.dll");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetProcAddress(old, "fsGetAppDataPath"), nullptr);
  // While it is loaded, loading "durerod.dll" by name gives this same module: a test can put
  // the older version in front of the plug-in's lookup this way.
  HMODULE byName = LoadLibraryA("durerod.dll");
  EXPECT_EQ(byName, old);
  // Each LoadLibrary added a reference, so both FreeLibrary calls are needed before the module
  // unloads.
  FreeLibrary(byName);
  FreeLibrary(old);
}

TEST_F(Steering, ProfkeepReportsTheProfile) {
  HMODULE lib = LoadLibraryA("profkeep.dll");
  ASSERT_NE(lib, nullptr);
  auto profile = Entry<ProfileFn>(lib, "smGetProfile");
  ASSERT_NE(profile, nullptr);

  Buffer name(256), path(261);
  // Without steering the name is "Default" and the path is \Profiles\Default.
  ASSERT_NE(profile(name.data(), path.data()), 0);
  EXPECT_EQ(name.Text(), "Default");
  EXPECT_EQ(path.Text(), "\\Profiles\\Default");

  Set("STANDIN_PROFILE_NAME", "\xC4\xE0\xF7\xE0");  // 1251 text passes unchanged
  Set("STANDIN_PROFILE_PATH", "\\Profiles\\Contest");
  Buffer name2(256), path2(261);
  ASSERT_NE(profile(name2.data(), path2.data()), 0);
  EXPECT_EQ(name2.Text(), "\xC4\xE0\xF7\xE0");
  EXPECT_EQ(path2.Text(), "\\Profiles\\Contest");

  Set("STANDIN_PROFILE_RESULT", "nozero");
  Buffer name3(256), path3(261);
  ASSERT_NE(profile(name3.data(), path3.data()), 0);
  // With nozero both buffers are filled to their full 256 and 261 bytes with no zero, and the
  // guard byte after each stays untouched.
  EXPECT_FALSE(name3.HasZeroWithin());
  EXPECT_FALSE(path3.HasZeroWithin());
  EXPECT_EQ(name3.bytes[256], '\x55');
  EXPECT_EQ(path3.bytes[261], '\x55');

  Set("STANDIN_PROFILE_RESULT", "fail");
  Buffer name4(256), path4(261);
  EXPECT_EQ(profile(name4.data(), path4.data()), 0);
  FreeLibrary(lib);
}

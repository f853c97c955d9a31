// The settings store on real files: MSXML reading, the exact writer, atomic replacement.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/core_persist/all_kinds.h"
#include "core/persist/config.h"
#include "dll/persist/settings_storage_win.h"
#include "dll/base/win_text.h"
#include "temp_folder.h"

using namespace zv;


namespace {

// This is the declaration exactly as the writer produces it. The byte-exact expectations and the
// size arithmetic below depend on its 22 characters.
const std::string kDeclaration = "<?xml version=\"1.0\" ?>";

// Only the first two letters of LANG count; with LANG unset, the expected separator is the point.
bool RussianLocale() {
  const char* lang = std::getenv("LANG");
  return lang && std::strncmp(lang, "ru", 2) == 0;
}

std::string Document(const std::string& inner) {
  return kDeclaration + "<Configuration>" + inner + "</Configuration>";
}

}  // namespace

TEST(Locale, DecimalSeparatorIsTheUsersOne) {
  // A comma is expected under a Russian LANG, a point otherwise.
  EXPECT_EQ(UserDecimalSeparator(), RussianLocale() ? ',' : '.');
}

// Every property kind is saved at its limits and loaded into a fresh object. The raw bytes must
// also show the written number with the user's decimal separator.
TEST(StoreFiles, EveryKindComesBackIdenticalThroughTheFile) {
  TempFolder folder;
  AllKinds saved(WindowsStorage());
  saved.SetLimits();
  saved.FileName = folder / "all.xml";
  ASSERT_TRUE(saved.Save());
  const std::string bytes = ReadBytes(saved.FileName);
  EXPECT_NE(bytes.find(RussianLocale() ? "-1234,5678901234" : "-1234.5678901234"), std::string::npos);

  AllKinds loaded(WindowsStorage());
  ASSERT_TRUE(loaded.Load(saved.FileName));
  ExpectSameValues(loaded, saved);
}

// Each text is saved and then loaded into an object preset to "not this", so a property left
// unread cannot pass. The texts cover a lone CR, mixed line ends, surrounding spaces, markup
// characters and text that looks like markup or entities. The round trip must therefore neither
// normalise line ends, nor trim, nor unescape twice.
TEST(StoreFiles, StringsComeBackExactly) {
  TempFolder folder;
  const char* texts[] = {
      "",
      " ",
      "  leading and trailing  ",
      "\r",
      "line\r\nnext\nlast\r",
      "\t<&>\"'",
      "]]> &amp; &#13;",
      "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xA8\xB8 \xB9 \x88",  // Привет, мир! Ёё № €
  };
  for (const char* text : texts) {
    AllKinds saved(WindowsStorage());
    saved.Text = text;
    saved.FileName = folder / "s.xml";
    ASSERT_TRUE(saved.Save()) << text;
    AllKinds loaded(WindowsStorage());
    loaded.Text = "not this";
    ASSERT_TRUE(loaded.Load(saved.FileName)) << text;
    EXPECT_EQ(loaded.Text, text);
  }
}

// The writer's output is fixed to the byte: the declaration, Interval before RecordCount, no
// whitespace and no final newline. Any change to the writer's format breaks this expectation.
TEST(StoreFiles, TConfigFileHasTheExactBytes) {
  TempFolder folder;
  TConfig config(WindowsStorage());
  config.FileName = folder / "configuration.xml";
  ASSERT_TRUE(config.Save());
  EXPECT_EQ(ReadBytes(config.FileName),
            Document("<Interval type=\"Integer\">60000</Interval>"
                     "<RecordCount type=\"Integer\">50</RecordCount>"));
}

// The file has a BOM, single quotes, CRLF indentation, an outer Root, a lower-case element name
// and an unknown property, and it is still expected to load. Names must match regardless of case,
// Configuration must be found below the root, and unknown properties must be skipped.
TEST(StoreFiles, ReaderIgnoresLayoutAndDeclarationForm) {
  TempFolder folder;
  const std::string path = folder / "c.xml";
  WriteBytes(path,
             "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n<Root>\r\n  <Configuration>\r\n"
             "    <recordcount type=\"Integer\">100</recordcount>\n\t<Extra type=\"String\">x</Extra>\n"
             "  </Configuration>\r\n</Root>\r\n");
  TConfig config(WindowsStorage());
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.RecordCount, 100);
  EXPECT_EQ(config.Interval, 60000u);
}

// Load returns false at the first bad node. It keeps whatever it set before that node, and it
// records the path in FileName either way.
TEST(StoreFiles, LoadStopsAtTheFirstErrorAndKeepsWhatWasRead) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::string bytes;
    bool countSet;  // whether RecordCount was read before the error
  } cases[] = {
      {"not well-formed", kDeclaration + "<Configuration><RecordCount type=\"Integer\">10</RecordCount>", false},
      {"no Configuration", kDeclaration + "<Settings><RecordCount type=\"Integer\">10</RecordCount></Settings>", false},
      {"comment", Document("<RecordCount type=\"Integer\">10</RecordCount><!-- x --><Interval type=\"Integer\">5</Interval>"), true},
      {"text", Document("<RecordCount type=\"Integer\">10</RecordCount>stray<Interval type=\"Integer\">5</Interval>"), true},
      {"no type", Document("<RecordCount type=\"Integer\">10</RecordCount><Interval>5</Interval>"), true},
      {"bad integer", Document("<RecordCount type=\"Integer\">10</RecordCount><Interval type=\"Integer\">5x</Interval>"), true},
      {"empty file", "", false},
      {"binary", std::string("\x00\xFF\xFE\x01garbage\x00<<", 14), false},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "bad.xml";
    WriteBytes(path, c.bytes);
    TConfig config(WindowsStorage());
    EXPECT_FALSE(config.Load(path)) << c.what;
    EXPECT_EQ(config.RecordCount, c.countSet ? 10 : 50) << c.what;
    EXPECT_EQ(config.Interval, 60000u) << c.what;
    EXPECT_EQ(config.FileName, path);
  }
}

// 100,000 unclosed nested elements make a file that is not well-formed; Load is expected simply to
// return false.
TEST(StoreFiles, HostileFilesFailWithoutHarm) {
  TempFolder folder;
  const std::string path = folder / "hostile.xml";
  std::string nested = kDeclaration + "<Configuration>";
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  ASSERT_TRUE(WriteBytes(path, nested));
  TConfig config(WindowsStorage());
  EXPECT_FALSE(config.Load(path));

  // Each entity repeats the one before it 16 times, starting from 32 characters, so f would expand
  // to 32 × 16^5 = 33,554,432 characters.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
      "<Configuration><RecordCount type=\"String\">&f;</RecordCount></Configuration>";
  ASSERT_TRUE(WriteBytes(path, laughs));
  config.Load(path);  // refused or read; either way it returns
  // Whether the file is refused or read as a String into an Integer property, RecordCount keeps
  // 50.
  EXPECT_EQ(config.RecordCount, 50);

  // Up to 1 MiB is read; one byte more and the file is unreadable, whatever it holds.
  std::string big = Document("<RecordCount type=\"Integer\">7</RecordCount>");
  // The spaces go between the declaration and the root, where they are ignorable, making the file
  // exactly 1,048,576 bytes.
  big.insert(kDeclaration.size(), std::string((1u << 20) - big.size(), ' '));
  ASSERT_TRUE(WriteBytes(path, big));
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.RecordCount, 7);
  // RecordCount is reset so that the next, failing load cannot pass by keeping the 7 just read.
  config.RecordCount = 50;
  // One more space gives 1,048,577 bytes, one over the limit.
  big.insert(kDeclaration.size(), " ");
  ASSERT_TRUE(WriteBytes(path, big));
  EXPECT_FALSE(config.Load(path));
  EXPECT_EQ(config.RecordCount, 50);
}

TEST(StoreFiles, AFileOfManyChildrenIsReadInTimeInProportionToItsSize) {
  // A planted file: the setting last, behind as many empty children as 1 MiB holds (about
  // 260,000). Walking them by index took minutes; one after the other, a second or two.
  TempFolder folder;
  const std::string path = folder / "children.xml";
  const std::string last = "<RecordCount type=\"Integer\">7</RecordCount>";
  std::string children;
  // Document(last) is 96 bytes, so n = (1,048,576 − 96) / 4 = 262,120 children of four bytes each,
  // which fills the file to exactly 1 MiB.
  for (std::size_t n = ((1u << 20) - Document(last).size()) / 4; n > 0; --n) children += "<a/>";
  const std::string file = Document(children + last);
  ASSERT_TRUE(WriteBytes(path, file));
  TConfig config(WindowsStorage());
  // The GetTickCount difference is taken in unsigned DWORD arithmetic, so it stays right across a
  // wrap of the counter.
  const DWORD started = GetTickCount();
  // The first child without a type ends the load: the walk is what takes the time.
  EXPECT_FALSE(config.Load(path));
  const DWORD elapsed = GetTickCount() - started;
  std::printf("%zu bytes, %zu children: read in %lu ms\n", file.size(), children.size() / 4 + 1,
              static_cast<unsigned long>(elapsed));
  // 15 seconds leaves room for a slow machine while still catching a walk whose time grows much
  // faster than the file.
  EXPECT_LT(elapsed, 15000u);
}

// A folder at the path is loaded like a missing file: Load returns true, the defaults stay and
// FileName is set to the path. Save to that path then fails, because a folder is not replaced by a
// file.
TEST(StoreFiles, AFolderNamedLikeTheFileIsNoFile) {
  TempFolder folder;
  CreateDirectoryW(zv::Cp1251ToWide(folder / "dir.xml").c_str(), nullptr);
  TConfig config(WindowsStorage());
  EXPECT_TRUE(config.Load(folder / "dir.xml"));
  EXPECT_FALSE(config.Save());
}

// A read-only target makes Save fail. The old bytes stay, and a count of one file shows no
// temporary file was left beside it.
TEST(AtomicSave, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "configuration.xml";
  const std::string old = Document("<RecordCount type=\"Integer\">10</RecordCount>");
  WriteBytes(path, old);
  SetFileAttributesW(zv::Cp1251ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY);
  TConfig config(WindowsStorage());
  config.FileName = path;
  EXPECT_FALSE(config.Save());
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FilesIn(folder.Path()), 1);

  // The attribute is cleared first, so the next failure comes from the content alone: a BEL
  // character, which the file cannot hold.
  SetFileAttributesW(zv::Cp1251ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  AllKinds unreadable(WindowsStorage());
  unreadable.Text = "bell\x07";
  unreadable.FileName = path;
  EXPECT_FALSE(unreadable.Save());
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FilesIn(folder.Path()), 1);

  // The same config, now writable, saves; the single file in the folder shows the replacement left
  // nothing behind.
  config.RecordCount = 11;
  EXPECT_TRUE(config.Save());
  EXPECT_EQ(ReadBytes(path), Document("<Interval type=\"Integer\">60000</Interval>"
                                      "<RecordCount type=\"Integer\">11</RecordCount>"));
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

// Save neither creates the missing ZEDeveze folder nor accepts an empty file name.
TEST(AtomicSave, AMissingFolderIsNotCreated) {
  TempFolder folder;
  TConfig config(WindowsStorage());
  config.FileName = folder / "ZEDeveze\\configuration.xml";
  EXPECT_FALSE(config.Save());
  EXPECT_FALSE(Exists(folder / "ZEDeveze"));
  config.FileName.clear();
  EXPECT_FALSE(config.Save());
}

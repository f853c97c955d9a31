/*
 * Tests saving and loading through TConfig and AllKinds against FakeStorage. Save builds entries
 * from the published properties, serialises them after a fixed XML declaration and hands the bytes
 * to WriteFileAtomically. Load opens the file and applies typed children to matching properties in
 * document order, stopping at the first error. The round trip skips storage: PropertyEntries
 * output becomes children through AsChildren and goes to ApplyChildren.
 */
#include <gtest/gtest.h>

#include "all_kinds.h"
#include "fakes.h"
#include "core/persist/config.h"
#include "core/persist/settings_apply.h"
#include "core/persist/xml_writer.h"

using namespace zv;


namespace {

// Version 1.0 with no encoding attribute, at the head of every written document.
const char kDeclaration[] = "<?xml version=\"1.0\" ?>";

// What a reader of the written file hands back: the entries as typed children.
std::vector<XmlChild> AsChildren(const std::vector<XmlEntry>& entries) {
  std::vector<XmlChild> children;
  // Every entry becomes a typed child, as a reader would return for a well-formed written file.
  for (const auto& e : entries) children.push_back(Child(e.name, e.type, e.value));
  return children;
}

}  // namespace

TEST(Save, TConfigDefaultsGiveTheExactDocument) {
  FakeStorage storage;
  TConfig config(storage);
  config.FileName = "C:\\Data\\ZEDeveze\\configuration.xml";
  ASSERT_TRUE(config.Save());
  // 60000 and 50 are the Interval and RecordCount a fresh TConfig holds.
  EXPECT_EQ(storage.written[config.FileName],
            std::string(kDeclaration) +
                "<Configuration><Interval type=\"Integer\">60000</Interval>"
                "<RecordCount type=\"Integer\">50</RecordCount></Configuration>");
}

TEST(Save, EveryKindIsWrittenByItsRuleAndUnsupportedKindsAreLeftOut) {
  FakeStorage storage;
  storage.separator = ',';
  AllKinds object(storage);
  object.SetLimits();
  object.FileName = "x.xml";
  ASSERT_TRUE(object.Save());
  // UINT32_MAX comes out as -1 through its signed bits, Style 0x0B as 11 and Flag as 1. In the
  // text, the non-ASCII bytes are written as other byte sequences, control characters become
  // numeric references and < & > " are escaped, while the apostrophe and outer spaces stay; Owner
  // is absent.
  EXPECT_EQ(storage.written["x.xml"],
            std::string(kDeclaration) +
                "<Configuration>"
                "<I8 type=\"Integer\">-128</I8><U8 type=\"Integer\">255</U8>"
                "<I16 type=\"Integer\">-32768</I16><U16 type=\"Integer\">65535</U16>"
                "<I32 type=\"Integer\">-2147483648</I32><U32 type=\"Integer\">-1</U32>"
                "<C8 type=\"Integer\">255</C8><C16 type=\"Integer\">1103</C16>"
                "<State type=\"Integer\">2</State><Flag type=\"Integer\">1</Flag>"
                "<Style type=\"Integer\">11</Style>"
                "<Number type=\"Float\">-1234,5678901234</Number>"
                "<Text type=\"String\"> \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
                "&#13;&#10;&#9;&lt;&amp;&gt;&quot;' </Text>"
                "</Configuration>");
}

TEST(Save, RefusesWhatCouldNotBeReadBack) {
  FakeStorage storage;
  AllKinds object(storage);
  // The failures cover no file name, text XML 1.0 cannot hold and a failed write, and written
  // stays empty through all three, so bad text is refused before any write.
  EXPECT_FALSE(object.Save());  // no file name
  object.FileName = "x.xml";
  object.Text = "bell\x07";  // XML 1.0 cannot carry it
  EXPECT_FALSE(object.Save());
  storage.failWrites = true;
  object.Text = "fine";
  EXPECT_FALSE(object.Save());
  EXPECT_TRUE(storage.written.empty());
}

TEST(Save, AnObjectWithoutPropertiesIsAnEmptyConfiguration) {
  // With no properties the root element is self-closing.
  EXPECT_EQ(*SerializeConfiguration({}), std::string(kDeclaration) + "<Configuration/>");
}

TEST(RoundTrip, EveryKindComesBackAtItsLimitsInBothLocales) {
  // Both separators are tried, with the storage's separator matching the one used to write and
  // read.
  for (char separator : {'.', ','}) {
    FakeStorage storage;
    storage.separator = separator;
    AllKinds saved(storage);
    saved.SetLimits();
    AllKinds loaded(storage);
    ASSERT_TRUE(ApplyChildren(
        AsChildren(PropertyEntries(saved.Properties(), separator)), loaded.Properties(), separator));
    ExpectSameValues(loaded, saved);
  }
}

TEST(ConfigPaths, HostDataFolderAndPluginDataFolder) {
  // The plugin file sits in the given folder; the options file sits under the app-data folder with
  // fixed subfolders.
  EXPECT_EQ(PluginSettingsFile("D:\\Data"), "D:\\Data\\ZEDeveze\\configuration.xml");
  EXPECT_EQ(OptionsSettingsFile("C:\\AppData"),
            "C:\\AppData\\Brennic\\Harvane\\Plugins Data\\ZEDeveze\\configuration.xml");
}

class LoadTest : public ::testing::Test {
 protected:
  FakeStorage storage;
  TConfig config{storage};
  const std::string path = "C:\\Data\\ZEDeveze\\configuration.xml";

  void File(std::vector<XmlChild> children) { storage.readable[path].children = std::move(children); }
};

TEST_F(LoadTest, AMissingFileIsSuccessAndChangesNothingButTheFileName) {
  config.RecordCount = 7;
  // A missing file returns true, takes the name as FileName and leaves the values alone.
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.FileName, path);
  EXPECT_EQ(config.RecordCount, 7);
  EXPECT_EQ(config.Interval, 60000u);
}

TEST_F(LoadTest, AnEmptyNameReadsTheCurrentFileName) {
  File({Child("RecordCount", "Integer", "100")});
  config.FileName = path;
  // An empty name falls back to the current FileName; Interval, absent from the file, keeps its
  // default.
  EXPECT_TRUE(config.Load(""));
  EXPECT_EQ(config.RecordCount, 100);
  EXPECT_EQ(config.Interval, 60000u);
}

TEST_F(LoadTest, NamesIgnoreCaseButTypesDoNotAndUnknownNamesAreSkipped) {
  File({Child("interval", "Integer", "120000"), Child("Colour", "Integer", "x"),
        Child("RecordCount", "integer", "99")});
  // "interval" matches Interval, and Colour is skipped without its value being read, so its bad
  // text causes no failure.
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.Interval, 120000u);
  EXPECT_EQ(config.RecordCount, 50);  // "integer" is a string value: not for an integer property
}

TEST_F(LoadTest, UnsignedValueWrittenNegativeReadsBack) {
  File({Child("Interval", "Integer", "-1")});
  // Writing -1 for a 32-bit unsigned property reads back as 4294967295, matching how save writes
  // UINT32_MAX.
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.Interval, 4294967295u);
}

TEST_F(LoadTest, StopsAtTheFirstErrorKeepingWhatWasSetBefore) {
  struct Case {
    const char* what;
    XmlChild bad;
  } cases[] = {
      {"not an integer", Child("Interval", "Integer", "1.5")},
      {"integer out of range", Child("Interval", "Integer", "4294967295")},
      {"element without type", Untyped("Interval", "5")},
      {"comment", Untyped("#comment", " note ")},
      {"text between elements", Untyped("#text", "stray")},
      {"unknown element without type", Untyped("Other", "")},
  };
  for (const Case& c : cases) {
    // Both fields are reset because the fixture object is reused by every case.
    config.Interval = 60000;
    config.RecordCount = 50;
    // RecordCount is set before the bad child, and Interval after it is never reached, so it keeps
    // 60000; the out-of-range case fails because integer text must fit a signed 32-bit value.
    File({Child("RecordCount", "Integer", "10"), c.bad, Child("Interval", "Integer", "5")});
    EXPECT_FALSE(config.Load(path)) << c.what;
    EXPECT_EQ(config.RecordCount, 10) << c.what;
    EXPECT_EQ(config.Interval, 60000u) << c.what;
  }
}

TEST_F(LoadTest, AFileThatDoesNotParseIsAFailure) {
  storage.unparsable.push_back(path);
  // Open returns nullptr for an existing file, so Load fails, yet FileName is still updated.
  EXPECT_FALSE(config.Load(path));
  EXPECT_EQ(config.FileName, path);
}

TEST(LoadFloat, UnconvertibleTextGives16777215AndTheLoadGoesOn) {
  FakeStorage storage;
  AllKinds object(storage);
  storage.readable["f.xml"].children = {Child("Number", "Float", "1.5"),  // '.' is not ','
                                        Child("I32", "Integer", "3")};
  storage.separator = ',';
  // With ',' as the separator, "1.5" does not convert, so Number gets the fallback value and I32
  // after it still loads.
  EXPECT_TRUE(object.Load("f.xml"));
  EXPECT_EQ(object.Number, 16777215.0);
  EXPECT_EQ(object.I32, 3);
}

TEST(LoadMismatch, ATypeOfAnotherFamilyLeavesThePropertyAlone) {
  FakeStorage storage;
  AllKinds object(storage);
  object.Text = "kept";
  object.I32 = 4;
  storage.readable["m.xml"].children = {Child("Text", "Integer", "12"), Child("I32", "Float", "2"),
                                        Child("Number", "String", "abc"), Child("U8", "Integer", "9")};
  // Text given an Integer, I32 given a Float and Number given a String are all skipped without
  // failing; Number keeps its default of 0, and U8 after them loads.
  EXPECT_TRUE(object.Load("m.xml"));
  EXPECT_EQ(object.Text, "kept");
  EXPECT_EQ(object.I32, 4);
  EXPECT_EQ(object.Number, 0);
  EXPECT_EQ(object.U8, 9);
}

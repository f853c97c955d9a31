/*
 * Tests how a window placement file is named, applied and written. ApplyPlacement reads fixed
 * elements through FirstElementText and replays them onto a FakeWindow that logs each setter in
 * order, so each expectation is the exact call sequence, with "failed" appended when the call
 * returns false. Underscore-named children of the same document go to a published object's
 * properties. PlacementEntries with SerializeConfiguration gives the document saved for a window.
 */
#include "core/persist/placement.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "core/persist/xml_writer.h"

using namespace zv;

TEST(PlacementFileName, ComposedFromFolderExecutableAndFormName) {
  // The executable and form names are lowercased and joined with dots before the fixed suffix; the
  // folder keeps its case.
  EXPECT_EQ(ComposePlacementFileName("C:\\Data", "HOST.EXE", "MainForm"),
            "C:\\Data\\host.exe.mainform.config.xml");
  // A trailing separator is not removed.
  EXPECT_EQ(ComposePlacementFileName("C:\\Data\\", "Host.exe", "F"), "C:\\Data\\\\host.exe.f.config.xml");
}

namespace {

// Records what the rules apply, in order.
struct FakeWindow : PlacementWindow {
  int border = 0;
  std::vector<std::string> calls;
  int BorderStyle() const override { return border; }
  // The screen is fixed at 1280 by 1024, which the far-edge tests measure against.
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  void SetWindowState(int v) override { calls.push_back("state " + std::to_string(v)); }
  void SetLeft(int v) override { calls.push_back("left " + std::to_string(v)); }
  void SetTop(int v) override { calls.push_back("top " + std::to_string(v)); }
  void SetWidth(int v) override { calls.push_back("width " + std::to_string(v)); }
  void SetHeight(int v) override { calls.push_back("height " + std::to_string(v)); }
  void SetTag(int32_t v) override { calls.push_back("tag " + std::to_string(v)); }
};

// Two underscore-named properties and one plain one, to show which children reach properties.
struct Underscored : PublishedObject {
  uint8_t Blend = 255;
  std::string IndexName = "UTC";
  int32_t Plain = 0;
  void ListProperties(PropertyList& out) override {
    out.Add(PropertyField("_BlendValue", Blend));
    out.Add(PropertyField("_IndexName", IndexName));
    out.Add(PropertyField("Plain", Plain));
  }
};

FakeDocument Placement(const char* state, const char* left, const char* top) {
  FakeDocument d;
  // Width, Height and Tag are the same in every document; only the state and position vary.
  d.firstText = {{"WindowState", state}, {"Left", left}, {"Top", top},
                 {"Width", "307"},       {"Height", "202"}, {"Tag", "4"}};
  return d;
}

std::vector<std::string> Apply(const FakeDocument& d, int border = 0, Underscored* object = nullptr) {
  FakeWindow w;
  w.border = border;
  Underscored own;
  Underscored& o = object ? *object : own;
  const bool ok = ApplyPlacement(d, w, o.Properties(), '.');
  // The calls are returned even on failure, so a test sees what was applied before the error.
  if (!ok) w.calls.push_back("failed");
  return w.calls;
}

using Calls = std::vector<std::string>;

}  // namespace

TEST(ApplyPlacement, PositionNearTheScreensFarEdgeGoesToTheOrigin) {
  // 1230 and 974 are exactly 50 short of 1280 and 1024 and stay; one more on either axis adds a
  // move to 0,0 after both are set, and negative positions are kept.
  EXPECT_EQ(Apply(Placement("0", "1230", "974")),
            (Calls{"state 0", "left 1230", "top 974", "tag 4"}));
  EXPECT_EQ(Apply(Placement("0", "1231", "10")),
            (Calls{"state 0", "left 1231", "top 10", "left 0", "top 0", "tag 4"}));
  EXPECT_EQ(Apply(Placement("0", "10", "975")),
            (Calls{"state 0", "left 10", "top 975", "left 0", "top 0", "tag 4"}));
  EXPECT_EQ(Apply(Placement("0", "-100", "-5")), (Calls{"state 0", "left -100", "top -5", "tag 4"}));
}

TEST(ApplyPlacement, StateDecidesWhatIsApplied) {
  // State 2 sets only the state and tag; state 1 and the unknown 7 set no state at all; state 0
  // sets the position, plus the size for border styles 2 and 5 but not 0.
  EXPECT_EQ(Apply(Placement("2", "1", "2"), 2), (Calls{"state 2", "tag 4"}));
  EXPECT_EQ(Apply(Placement("1", "1", "2"), 2), (Calls{"tag 4"}));
  EXPECT_EQ(Apply(Placement("7", "1", "2"), 2), (Calls{"tag 4"}));  // no such state
  EXPECT_EQ(Apply(Placement("0", "1", "2"), 2),
            (Calls{"state 0", "left 1", "top 2", "width 307", "height 202", "tag 4"}));
  EXPECT_EQ(Apply(Placement("0", "1", "2"), 5),
            (Calls{"state 0", "left 1", "top 2", "width 307", "height 202", "tag 4"}));
  EXPECT_EQ(Apply(Placement("0", "1", "2"), 0), (Calls{"state 0", "left 1", "top 2", "tag 4"}));
}

// Elements are applied in order and the first missing or unreadable one ends the call with false:
// Tag after Top, Top after Left, WindowState before anything.
TEST(ApplyPlacement, ErrorsStopWithWhatWasAppliedKept) {
  FakeDocument noTag = Placement("0", "1", "2");
  noTag.firstText.erase("Tag");
  EXPECT_EQ(Apply(noTag), (Calls{"state 0", "left 1", "top 2", "failed"}));
  FakeDocument badTop = Placement("0", "1", "x");
  EXPECT_EQ(Apply(badTop), (Calls{"state 0", "left 1", "failed"}));
  FakeDocument noState;
  EXPECT_EQ(Apply(noState), (Calls{"failed"}));
  // A maximised placement never reads Left: its absence is no error.
  FakeDocument maximised = Placement("2", "1", "2");
  maximised.firstText.erase("Left");
  EXPECT_EQ(Apply(maximised), (Calls{"state 2", "tag 4"}));
}

TEST(ApplyPlacement, OnlyUnderscoreChildrenSetProperties) {
  FakeDocument d = Placement("1", "0", "0");
  d.children = {Child("Left", "Integer", "5"), Child("Plain", "Integer", "9"),
                Child("_Unknown", "String", "x"), Child("_blendvalue", "Integer", "128"),
                Child("_IndexName", "String", "Call")};
  Underscored o;
  // State 1 applies only the tag; of the children, only underscore names matching a property,
  // compared ignoring case, set values, so Left and Plain are ignored and _Unknown is skipped.
  EXPECT_EQ(Apply(d, 0, &o), (Calls{"tag 4"}));
  EXPECT_EQ(o.Blend, 128);
  EXPECT_EQ(o.IndexName, "Call");
  EXPECT_EQ(o.Plain, 0);
  // An untyped child placed first makes the property pass fail after the tag is set, and Blend
  // stays 255 because nothing after that child is applied.
  d.children.insert(d.children.begin(), Untyped("_Broken", ""));
  Underscored fresh;
  EXPECT_EQ(Apply(d, 0, &fresh), (Calls{"tag 4", "failed"}));
  EXPECT_EQ(fresh.Blend, 255);
}

TEST(PlacementEntries, SixFixedElementsThenTheUnderscoreProperties) {
  Underscored o;
  // The initializer's six values are Left, Top, Width, Height, WindowState and Tag; only the
  // underscore-named properties follow, so Plain is not written.
  const auto bytes = SerializeConfiguration(PlacementEntries({427, 369, 307, 202, 0, 0}, o.Properties(), '.'));
  EXPECT_EQ(*bytes,
            "<?xml version=\"1.0\" ?><Configuration><Left type=\"Integer\">427</Left>"
            "<Top type=\"Integer\">369</Top><Width type=\"Integer\">307</Width>"
            "<Height type=\"Integer\">202</Height><WindowState type=\"Integer\">0</WindowState>"
            "<Tag type=\"Integer\">0</Tag><_BlendValue type=\"Integer\">255</_BlendValue>"
            "<_IndexName type=\"String\">UTC</_IndexName></Configuration>");
}

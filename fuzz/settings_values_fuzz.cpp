// Fuzz target: the settings value rules and the placement rules of the core. Any text read as a
// value of each kind, written back and read again must give the same value and the same text;
// any placement file applied to a window, written from what was applied and applied again must
// give the same placement.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/persist/placement.h"
#include "core/persist/settings_apply.h"
#include "core/persist/value_rules.h"
#include "core/persist/xml_writer.h"

namespace {

using namespace zv;

// Ends the run with abort, which the fuzzer reports as a crash, whenever a round-trip property
// does not hold.
void Check(bool ok) {
  if (!ok) std::abort();
}

// One property of every stored kind.
struct Values {
  int8_t i8 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  bool flag = false;
  double number = 0;
  std::string text;
  PropertyList properties;
  // The names match those SettingsRoundTrip draws from, except "Other", which no property in this
  // list carries.
  Values() {
    properties.Add(PropertyField("I8", i8));
    properties.Add(PropertyField("U16", u16));
    properties.Add(PropertyField("I32", i32));
    properties.Add(PropertyField("U32", u32));
    properties.Add(OrdinalField("Flag", PropKind::Bool, flag));
    properties.Add(FloatField("Number", number));
    properties.Add(StringField("Text", text));
  }
};

// Turns written entries back into children as a file would hold them, each marked as having a
// type.
std::vector<XmlChild> AsChildren(const std::vector<XmlEntry>& entries) {
  std::vector<XmlChild> children;
  for (const XmlEntry& e : entries) children.push_back({e.name, true, e.type, e.value});
  return children;
}

// Compares name, type and value of each entry in order, so the same entries in another order count
// as different.
bool SameEntries(const std::vector<XmlEntry>& a, const std::vector<XmlEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].value != b[i].value) return false;
  return true;
}

// The text gets two independent checks: the integer parse, and the float parse with the chosen
// decimal separator.
void ValueTexts(const std::string& text, char separator) {
  if (const auto n = ParseInteger(text)) {
    const std::string written = FormatOrdinal(*n);
    // Only the value must survive: the input text may be written differently from how it was read.
    Check(ParseInteger(written) == n);
  }
  const double d = ParseFloat(text, separator);
  // Texts the parser leaves unconverted, and infinities or NaN, are skipped; only a finite parsed
  // number must round-trip.
  if (d != kUnconvertedFloat && std::isfinite(d)) {
    const std::string written = FormatFloat(d, separator);
    const double again = ParseFloat(written, separator);
    // Since d is converted here, the written text must parse back to a converted value.
    Check(again != kUnconvertedFloat || d == kUnconvertedFloat);
    // The text is compared, not the value: writing the re-read number must reproduce the first
    // text exactly, so the format is stable after one pass.
    Check(FormatFloat(again, separator) == written);
  }
}

// Settings children as a file might hold them, applied, written and applied again.
void SettingsRoundTrip(FuzzedDataProvider& in, char separator) {
  static const char* const kNames[] = {"I8", "U16", "I32", "U32", "Flag", "Number", "Text", "Other"};
  static const char* const kTypes[] = {"Integer", "Float", "String", "Boolean"};
  std::vector<XmlChild> children;
  // Up to eight children, named from the seven properties plus one unknown name, each with or
  // without a type and with up to 64 bytes of text.
  const int count = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    XmlChild c;
    c.name = kNames[in.ConsumeIntegralInRange(0, 7)];
    c.hasType = in.ConsumeBool();
    c.type = kTypes[in.ConsumeIntegralInRange(0, 3)];
    c.text = in.ConsumeRandomLengthString(64);
    children.push_back(std::move(c));
  }
  Values first;
  // The result of the first apply is ignored: arbitrary children may be refused, but whatever
  // values they left behind must round-trip.
  ApplyChildren(children, first.properties, separator);
  const std::vector<XmlEntry> written = PropertyEntries(first.properties, separator);
  Values second;
  // Entries written from a property list must apply without refusal, and writing the second list
  // must give the very same entries.
  Check(ApplyChildren(AsChildren(written), second.properties, separator));
  Check(SameEntries(written, PropertyEntries(second.properties, separator)));
  // The file's bytes: made, or refused as a whole for a character XML cannot carry.
  (void)SerializeConfiguration(written);
}

// A placement target with a fixed 1280 by 1024 screen and the given border style, which only
// records what ApplyPlacement sets.
class RecordingWindow : public PlacementWindow {
 public:
  explicit RecordingWindow(int border) : border_(border) {}
  int BorderStyle() const override { return border_; }
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  void SetWindowState(int state) override { values.windowState = state; }
  void SetLeft(int value) override { values.left = value; }
  void SetTop(int value) override { values.top = value; }
  void SetWidth(int value) override { values.width = value; }
  void SetHeight(int value) override { values.height = value; }
  void SetTag(int32_t value) override { values.tag = value; }
  PlacementValues values;

 private:
  int border_;
};

// Compares every recorded field; the fields left unset keep the defaults of PlacementValues in
// both windows.
bool SameValues(const PlacementValues& a, const PlacementValues& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
         a.windowState == b.windowState && a.tag == b.tag;
}

// A settings document over a plain child list; FirstElementText returns the text of the first
// child with that name, so later duplicates are ignored.
class ChildList : public SettingsDocument {
 public:
  explicit ChildList(std::vector<XmlChild> children) : children_(std::move(children)) {}
  const std::vector<XmlChild>& Children() const override { return children_; }
  std::optional<std::string> FirstElementText(std::string_view name) const override {
    for (const XmlChild& c : children_)
      if (c.name == name) return c.text;
    return std::nullopt;
  }

 private:
  std::vector<XmlChild> children_;
};

void PlacementRoundTrip(FuzzedDataProvider& in, char separator) {
  // The names cover the six placement values and the two extra properties passed in; every child
  // has a type, Integer or String, and up to 24 bytes of text.
  static const char* const kNames[] = {"Left", "Top", "Width", "Height", "WindowState", "Tag", "_IndexName",
                                       "_BlendValue"};
  std::vector<XmlChild> children;
  const int count = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    XmlChild c;
    c.name = kNames[in.ConsumeIntegralInRange(0, 7)];
    c.hasType = true;
    c.type = in.ConsumeBool() ? "Integer" : "String";
    c.text = in.ConsumeRandomLengthString(24);
    children.push_back(std::move(c));
  }
  // A border style from 0 to 5 is drawn once and given to both windows, so both applies see the
  // same window.
  const int border = in.ConsumeIntegralInRange(0, 5);
  std::string indexName;
  // Blend starts at 255 and the index name starts empty, and both are reset before the second
  // apply, so any other value must come from the applied children.
  uint8_t blend = 255;
  PropertyList properties;
  properties.Add(PropertyField("_BlendValue", blend));
  properties.Add(StringField("_IndexName", indexName));

  RecordingWindow first(border);
  if (!ApplyPlacement(ChildList(children), first, properties, separator)) return;  // the file is deleted
  // The values the first apply left in the extra properties are kept, to be compared after the
  // second apply overwrites them.
  const std::string firstIndex = indexName;
  const uint8_t firstBlend = blend;
  // Written from what the window recorded and from the properties, not from the input children.
  const std::vector<XmlEntry> written = PlacementEntries(first.values, properties, separator);
  RecordingWindow second(border);
  indexName.clear();
  blend = 255;
  // The second apply must accept its own written placement and give the window and both properties
  // the same values as the first.
  Check(ApplyPlacement(ChildList(AsChildren(written)), second, properties, separator));
  Check(SameValues(first.values, second.values));
  Check(indexName == firstIndex && blend == firstBlend);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The separator is chosen per input and used for both reading and writing in every branch.
  const char separator = in.ConsumeBool() ? ',' : '.';
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      ValueTexts(in.ConsumeRemainingBytesAsString(), separator);
      break;
    case 1:
      SettingsRoundTrip(in, separator);
      break;
    default:
      PlacementRoundTrip(in, separator);
  }
  return 0;
}

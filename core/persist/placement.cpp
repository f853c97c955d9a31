/*
 * Builds a persistent window's placement file name and moves values between that file and the
 * window. ApplyPlacement reads fixed elements from a parsed document into the window and then
 * applies the underscore properties. PlacementEntries lists the same fixed values and properties
 * for writing. Each fixed value is found by element name, so its position in the file does not
 * matter.
 */
#include "placement.h"

#include <optional>

#include "settings_apply.h"
#include "value_rules.h"

namespace zv {

bool IsSizeableBorder(int borderStyle) { return borderStyle == 2 || borderStyle == 5; }

// Only A to Z are folded; every other byte, code page 1251 letters among them, stays as it is.
static std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

std::string ComposePlacementFileName(const std::string& folder, const std::string& exeFileName,
                                     const std::string& formName) {
  // Example: "C:\cfg", "Host.EXE" and "MainForm" give "C:\cfg\host.exe.mainform.config.xml".
  return folder + "\\" + AsciiLower(exeFileName) + "." + AsciiLower(formName) + ".config.xml";
}

static std::optional<int32_t> FixedValue(const SettingsDocument& document, const char* name) {
  const std::optional<std::string> text = document.FirstElementText(name);
  // A missing element and text that is not an integer both give null, and every caller treats
  // either as an error.
  if (!text) return std::nullopt;
  return ParseInteger(*text);
}

bool ApplyPlacement(const SettingsDocument& document, PlacementWindow& window,
                    const PropertyList& properties, char separator) {
  const auto state = FixedValue(document, "WindowState");
  // Without WindowState the window is left untouched.
  if (!state) return false;
  // Only the states a window can take; a minimised one is not restored.
  if (*state == kStateNormal || *state == kStateMaximized) window.SetWindowState(*state);
  if (*state == kStateNormal) {
    const auto left = FixedValue(document, "Left");
    // Each value is set as soon as it is read, so a missing Top leaves Left already applied.
    if (!left) return false;
    window.SetLeft(*left);
    const auto top = FixedValue(document, "Top");
    if (!top) return false;
    window.SetTop(*top);
    // Only the far edges are checked. Example: on a 1920-pixel-wide screen a Left of 1880 exceeds
    // 1870, so both coordinates go to 0.
    if (*left > window.ScreenWidth() - 50 || *top > window.ScreenHeight() - 50) {
      window.SetLeft(0);
      window.SetTop(0);
    }
    if (IsSizeableBorder(window.BorderStyle())) {
      const auto width = FixedValue(document, "Width");
      if (!width) return false;
      window.SetWidth(*width);
      const auto height = FixedValue(document, "Height");
      if (!height) return false;
      window.SetHeight(*height);
    }
  }
  // Tag is required in every state, the minimised one included.
  const auto tag = FixedValue(document, "Tag");
  if (!tag) return false;
  window.SetTag(*tag);
  return ApplyChildren(document.Children(), properties, separator, NameFilter::UnderscoreOnly);
}

std::vector<XmlEntry> PlacementEntries(const PlacementValues& values,
                                       const PropertyList& properties, char separator) {
  std::vector<XmlEntry> entries = {
      {"Left", "Integer", FormatOrdinal(values.left)},
      {"Top", "Integer", FormatOrdinal(values.top)},
      {"Width", "Integer", FormatOrdinal(values.width)},
      {"Height", "Integer", FormatOrdinal(values.height)},
      {"WindowState", "Integer", FormatOrdinal(values.windowState)},
      {"Tag", "Integer", FormatOrdinal(values.tag)},
  };
  // The underscore filter keeps the base class's published properties out of placement files.
  for (XmlEntry& e : PropertyEntries(properties, separator, NameFilter::UnderscoreOnly))
    entries.push_back(std::move(e));
  return entries;
}

}  // namespace zv

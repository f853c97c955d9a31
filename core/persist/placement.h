// The placement rules of the persistent window base: the file name, what a placement file
// applies to a window, and what is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "property.h"
#include "settings_document.h"
#include "xml_writer.h"

namespace zv {

enum WindowStateValue { kStateNormal = 0, kStateMinimized = 1, kStateMaximized = 2 };
// Border styles 2 (sizeable) and 5 (sizeable tool window) take the saved size.
bool IsSizeableBorder(int borderStyle);

// folder + "\" + lower-case executable file name + "." + lower-case form name + ".config.xml".
std::string ComposePlacementFileName(const std::string& folder, const std::string& exeFileName,
                                     const std::string& formName);

// The window a placement file is applied to.
class PlacementWindow {
 public:
  virtual ~PlacementWindow() = default;
  virtual int BorderStyle() const = 0;
  virtual int ScreenWidth() const = 0;  // primary screen
  virtual int ScreenHeight() const = 0;
  virtual void SetWindowState(int state) = 0;
  virtual void SetLeft(int value) = 0;
  virtual void SetTop(int value) = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual void SetTag(int32_t value) = 0;
};

// Applies a placement file: window state (unless minimised), position (normal state only; both
// reset to 0 when either lies within 50 pixels of the primary screen's far edge or beyond), size
// (sizeable borders only), Tag, then the underscore properties. Values applied before an error
// stay applied; false on the first error (the caller then deletes the file).
bool ApplyPlacement(const SettingsDocument& document, PlacementWindow& window,
                    const PropertyList& properties, char separator);

struct PlacementValues {
  int left = 0, top = 0, width = 0, height = 0, windowState = 0;
  int32_t tag = 0;
};

// Left, Top, Width, Height, WindowState, Tag, then the underscore properties in list order.
std::vector<XmlEntry> PlacementEntries(const PlacementValues& values,
                                       const PropertyList& properties, char separator);

}  // namespace zv

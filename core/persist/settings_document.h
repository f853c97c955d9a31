// What the store needs of the platform: a parsed settings file, and file access.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One child node of the settings element, in document order. Texts are code page 1251.
struct XmlChild {
  std::string name;      // node name (an element's tag; "#comment", "#text" ... otherwise)
  bool hasType = false;  // whether it has the attribute "type"
  std::string type;      // the attribute's text
  std::string text;      // text content
};

// A parsed file that holds a settings element (the first "Configuration" in document order).
class SettingsDocument {
 public:
  virtual ~SettingsDocument() = default;
  // Children of the settings element; whitespace-only text between elements is not listed.
  virtual const std::vector<XmlChild>& Children() const = 0;
  // Text content of the first element of this name anywhere in the document; null when none.
  virtual std::optional<std::string> FirstElementText(std::string_view name) const = 0;
};

class SettingsStorage {
 public:
  virtual ~SettingsStorage() = default;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // Null when the file cannot be read, is not well-formed XML or has no settings element.
  virtual std::unique_ptr<SettingsDocument> Open(const std::string& path) = 0;
  // Replaces the file as a whole: on failure the old file is left as it was.
  virtual bool WriteFileAtomically(const std::string& path, const std::string& bytes) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // The user's decimal separator for "Float" values.
  virtual char DecimalSeparator() = 0;
};

// The folder part of a path: everything before the last '\' or '/' (empty when there is none).
std::string FolderOf(const std::string& path);

}  // namespace zv

// In-memory stand-ins for the platform side of the settings store.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/persist/settings_document.h"

namespace zv {

// Two independent maps answer queries: Children() is the element list that property loading walks,
// and FirstElementText serves the named lookups that placement reads; nothing keeps the two in
// step.
struct FakeDocument : SettingsDocument {
  std::vector<XmlChild> children;
  std::map<std::string, std::string> firstText;  // "//Name" lookups

  const std::vector<XmlChild>& Children() const override { return children; }
  std::optional<std::string> FirstElementText(std::string_view name) const override {
    const auto it = firstText.find(std::string(name));
    // A missing key yields nullopt, which is how the placement tests make an element absent.
    if (it == firstText.end()) return std::nullopt;
    return it->second;
  }
};

// Files are documents given by the test (for reading) and byte strings (what was written).
struct FakeStorage : SettingsStorage {
  std::map<std::string, FakeDocument> readable;  // path -> parsed content
  std::map<std::string, std::string> written;    // path -> bytes
  std::vector<std::string> existingFolders;
  // These paths pass FileExists, but Open returns nullptr for them, which is how a file that fails
  // to parse reaches the caller.
  std::vector<std::string> unparsable;            // exist, but do not parse
  std::vector<std::string> removed;
  // While set, WriteFileAtomically returns false and records nothing in written.
  bool failWrites = false;
  // Tests set ',' to model a locale that writes decimal commas.
  char separator = '.';

  bool FileExists(const std::string& path) override {
    // A path exists if it is readable, has been written, or is unparsable; folders are tracked on
    // their own.
    return readable.count(path) || written.count(path) ||
           std::find(unparsable.begin(), unparsable.end(), path) != unparsable.end();
  }
  bool FolderExists(const std::string& path) override {
    return std::find(existingFolders.begin(), existingFolders.end(), path) != existingFolders.end();
  }
  std::unique_ptr<SettingsDocument> Open(const std::string& path) override {
    const auto it = readable.find(path);
    if (it == readable.end()) return nullptr;
    // Open returns a copy, so later edits to readable do not reach an already opened document.
    return std::make_unique<FakeDocument>(it->second);
  }
  bool WriteFileAtomically(const std::string& path, const std::string& bytes) override {
    if (failWrites) return false;
    written[path] = bytes;
    return true;
  }
  bool RemoveFile(const std::string& path) override {
    // Every removal attempt is logged, even one that erases nothing; the result is true only if
    // readable or written held the path.
    removed.push_back(path);
    return readable.erase(path) + written.erase(path) > 0;
  }
  char DecimalSeparator() override { return separator; }
};

// Child sets the type flag; Untyped clears it and leaves the type empty, for comments, text nodes
// and broken elements.
inline XmlChild Child(std::string name, std::string type, std::string text) {
  return {std::move(name), true, std::move(type), std::move(text)};
}
inline XmlChild Untyped(std::string name, std::string text) {
  return {std::move(name), false, "", std::move(text)};
}

}  // namespace zv

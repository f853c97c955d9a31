// The exact bytes of a settings file: <?xml version="1.0" ?><Configuration>...</Configuration>,
// one element per entry, no indentation, UTF-8, every value escaped so that it reads back
// identical.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

struct XmlEntry {
  std::string name;   // element name (a property name)
  std::string type;   // "Integer", "Float" or "String"
  std::string value;  // code page 1251
};

// Null when a value holds a control character that XML 1.0 cannot carry (it could not be read
// back), or a name is not a plain element name.
std::optional<std::string> SerializeConfiguration(const std::vector<XmlEntry>& entries);

// Text content escaped for an element: & < > " and the characters a parser would change
// (CR, LF, TAB) as references. Null for a character XML 1.0 cannot carry.
std::optional<std::string> EscapeText(const std::string& utf8);

}  // namespace zv

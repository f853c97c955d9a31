/*
 * Builds a whole settings file as one string. Each entry's name and type must be plain element
 * names, and its value goes from code page 1251 to UTF-8 and is then escaped. Any failure makes
 * the whole result null, so no partial file comes out.
 */
#include "xml_writer.h"

#include "cp1251.h"

namespace zv {

std::optional<std::string> EscapeText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size() + 16);
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Written raw, a parser may change these; as references they read back exactly.
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      default:
        // Any other byte below 0x20 cannot appear in XML 1.0 even as a reference. Bytes from 0x80
        // up pass through as UTF-8.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        out += c;
    }
  }
  return out;
}

static bool IsNameChar(char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  // ASCII letters and '_' may start a name; digits, '-' and '.' may only follow.
  return first ? letter : (letter || (c >= '0' && c <= '9') || c == '-' || c == '.');
}

static bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (!IsNameChar(name[i], i == 0)) return false;
  return true;
}

std::optional<std::string> SerializeConfiguration(const std::vector<XmlEntry>& entries) {
  std::string out = "<?xml version=\"1.0\" ?>";
  if (entries.empty()) return out + "<Configuration/>";
  out += "<Configuration>";
  for (const XmlEntry& e : entries) {
    if (!IsPlainName(e.name) || !IsPlainName(e.type)) return std::nullopt;
    const std::optional<std::string> text = EscapeText(Cp1251ToUtf8(e.value));
    if (!text) return std::nullopt;
    out += '<' + e.name + " type=\"" + e.type + "\">" + *text + "</" + e.name + '>';
  }
  out += "</Configuration>";
  return out;
}

}  // namespace zv

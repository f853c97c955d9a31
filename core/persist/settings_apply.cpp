/*
 * Converts between a property list and a settings file. PropertyEntries reads each stored property
 * into a typed text entry. ApplyChildren parses the children back and writes them through the
 * matching property.
 */
#include "settings_apply.h"

#include "value_rules.h"

namespace zv {

static bool Passes(const std::string& name, NameFilter filter) {
  // An empty name never passes UnderscoreOnly; All passes every name.
  return filter == NameFilter::All || (!name.empty() && name[0] == '_');
}

std::vector<XmlEntry> PropertyEntries(const PropertyList& properties, char separator,
                                      NameFilter filter) {
  std::vector<XmlEntry> entries;
  for (const PropertyInfo& p : properties) {
    const char* type = TypeNameOf(p.kind);
    // A kind without a type name is skipped before its read runs.
    if (!type || !Passes(p.name, filter)) continue;
    const PropValue v = p.read();
    XmlEntry e{p.name, type, {}};
    if (p.kind == PropKind::Float) e.value = FormatFloat(v.number, separator);
    else if (p.kind == PropKind::String) e.value = v.text;
    else e.value = FormatOrdinal(v.ordinal);
    entries.push_back(std::move(e));
  }
  return entries;
}

bool ApplyChildren(const std::vector<XmlChild>& children, const PropertyList& properties,
                   char separator, NameFilter filter) {
  for (const XmlChild& child : children) {
    // The filter runs before the type check. Under UnderscoreOnly, untyped nodes such as comments
    // are skipped; under All, any untyped child stops the load.
    if (!Passes(child.name, filter)) continue;
    if (!child.hasType) return false;
    const PropertyInfo* p = properties.Find(child.name);
    if (!p) continue;
    PropValue v;
    if (child.type == "Integer") {
      const std::optional<int32_t> number = ParseInteger(child.text);
      // The text is parsed before the kind is checked, so malformed Integer text stops the load
      // even for a Float or String property.
      if (!number) return false;
      // A value of another family is converted (and may stop the load) but not stored.
      if (!IsOrdinalKind(p->kind)) continue;
      v.ordinal = *number;
    } else if (child.type == "Float") {
      if (p->kind != PropKind::Float) continue;
      v.number = ParseFloat(child.text, separator);
    } else {
      if (p->kind != PropKind::String) continue;
      v.text = child.text;
    }
    p->write(v);
  }
  return true;
}

}  // namespace zv

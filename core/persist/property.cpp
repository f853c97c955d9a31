/*
 * Provides the name lookup and kind test behind published properties, and the placeholder for
 * kinds the store does not keep.
 */
#include "property.h"

namespace zv {

bool IsOrdinalKind(PropKind kind) {
  // Char, Enum, Bool and Set count as ordinal, so they travel in PropValue::ordinal.
  return kind != PropKind::Float && kind != PropKind::String && kind != PropKind::Unsupported;
}

static char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

const PropertyInfo* PropertyList::Find(std::string_view name) const {
  for (const PropertyInfo& p : items_)
    if (SameNameIgnoringCase(p.name, name)) return &p;
  return nullptr;
}

PropertyInfo UnsupportedProperty(std::string name) {
  PropertyInfo p;
  p.name = std::move(name);
  p.kind = PropKind::Unsupported;
  // read returns a zeroed value and write ignores its argument, so either can be called without a
  // check.
  p.read = [] { return PropValue{}; };
  p.write = [](const PropValue&) {};
  return p;
}

}  // namespace zv

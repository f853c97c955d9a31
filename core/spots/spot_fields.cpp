#include "spots/spot_fields.h"

namespace zedeveze::spots {

std::optional<Field> FieldByName(std::string_view name) {
  for (const FieldInfo& f : detail::kFields)
    if (name == f.name) return f.field;
  return std::nullopt;
}

}  // namespace zedeveze::spots

/*
 * Finds a field by its name with a linear scan of the column table.
 */
#include "spot_fields.h"

namespace zv {

std::optional<Field> FieldByName(std::string_view name) {
  for (const FieldInfo& f : detail::kFields)
    if (name == f.name) return f.field;
  return std::nullopt;
}

}  // namespace zv

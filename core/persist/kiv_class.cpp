/*
 * Saves and loads a settings object. Each call rebuilds the property list. Save writes its entries
 * as one serialized document, and Load applies a parsed file's children by name. Any exception is
 * traced and returns false.
 */
#include "kiv_class.h"

#include "settings_apply.h"
#include "xml_writer.h"
#include "core/trace/trace.h"

namespace zv {

bool TKivClass::Save() {
  try {
    if (FileName.empty()) return false;
    const char separator = storage_.DecimalSeparator();
    const auto bytes = SerializeConfiguration(PropertyEntries(Properties(), separator));
    return bytes && storage_.WriteFileAtomically(FileName, *bytes);
  } catch (...) {
    TraceCurrentError("settings file: save");
    return false;
  }
}

bool TKivClass::Load(const std::string& name) {
  try {
    if (!name.empty()) FileName = name;
    // A missing file is not an error, so a first run keeps the fields' defaults and reports
    // success.
    if (!storage_.FileExists(FileName)) return true;
    const auto document = storage_.Open(FileName);
    if (!document) return false;
    return ApplyChildren(document->Children(), Properties(), storage_.DecimalSeparator());
  } catch (...) {
    TraceCurrentError("settings file: load");
    return false;
  }
}

}  // namespace zv

// TKivClass: base of every settings object. Saves all published properties to one XML file and
// reads them back by name.
#pragma once

#include <string>

#include "property.h"
#include "settings_document.h"

namespace zv {

class TKivClass : public PublishedObject {
 public:
  explicit TKivClass(SettingsStorage& storage) : storage_(storage) {}

  std::string FileName;  // code page 1251

  // Writes every stored property to FileName, replacing the file as a whole. True only when the
  // file was written; a failure leaves any old file intact.
  virtual bool Save();
  // A non-empty name first becomes FileName. True when no file exists there (nothing changes)
  // or the file was read completely; false at the first error, with the properties set before it
  // keeping their new values.
  virtual bool Load(const std::string& name = std::string());

 protected:
  SettingsStorage& storage_;
};

}  // namespace zv

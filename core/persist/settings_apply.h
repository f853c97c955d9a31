// Between properties and settings files: the entries to write, and applying what was read.
#pragma once

#include <vector>

#include "property.h"
#include "settings_document.h"
#include "xml_writer.h"

namespace zv {

enum class NameFilter { All, UnderscoreOnly };

// One entry per stored property, in list order; kinds that are not stored give none.
std::vector<XmlEntry> PropertyEntries(const PropertyList& properties, char separator,
                                      NameFilter filter = NameFilter::All);

// Applies the children in order: "Integer" text converts to an integer (or stops), "Float" to
// a number (16777215.0 when it does not convert), any other type is a string. A child without a
// type attribute stops; names matching no property are skipped. Properties set before a stop
// keep their values. False when stopped.
bool ApplyChildren(const std::vector<XmlChild>& children, const PropertyList& properties,
                   char separator, NameFilter filter = NameFilter::All);

}  // namespace zv

// Error kinds of the spot feed. A refresh catches all of them (and anything else) at its boundary.
#pragma once

#include <stdexcept>

namespace zv {

// EClusterException: an expected marker is missing from the spots page or from one of its lines,
// or the page is larger than a refresh accepts. Never shown; its message (which marker, which
// limit) goes to the trace.
class ClusterError : public std::runtime_error {
 public:
  explicit ClusterError(const char* what = "") : std::runtime_error(what) {}
};

// Text assigned to a numeric field does not read as a number of the field's kind.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table operation the table's state does not allow (row operation on an inactive table,
// deleting from an empty table, writing without an appended row, writing "_ID", unknown field).
class TableError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A host service a refresh needs is not there.
class HostServiceMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zv

// The spot table as the host receives it (SetActiveDataSet): the table object of the binary
// contract over the core's SpotTable. Every method is called by the host; nothing thrown inside
// may reach it, so a failing operation gives its neutral answer (no rows, empty text).
// User-interface thread only.
#pragma once

#include "contract/host_api.h"
#include "core/spots/spot_table.h"

namespace zv {

class SpotTableObject : public SpotTableImpl<SpotTableObject> {
 public:
  explicit SpotTableObject(SpotTable& table) : table_(table) {}
  SpotTableObject(const SpotTableObject&) = delete;
  SpotTableObject& operator=(const SpotTableObject&) = delete;
  ~SpotTableObject() = default;

  // The address the host holds (SetActiveDataSet, and the grid's GetDataSet).
  void* HostObject() { return static_cast<SpotTableApi*>(this); }

  bool IsActive();
  void DisableControls();  // the table's display suspension
  void EnableControls();
  int32_t RecordCount();
  void First();
  bool Next();
  void FieldText(char* name, char** text);
  // `fn(context, table)` is asked for each row with that row current; null removes it. While it
  // is asked the host reads the asking table: the shown one, or the copy a refresh rebuilds.
  void SetFilter(SpotFilterFn fn, void* context);

 private:
  const SpotTable& Reading() const { return asking_ ? *asking_ : table_; }

  SpotTable& table_;
  const SpotTable* asking_ = nullptr;  // while the filter is asked
};

}  // namespace zv

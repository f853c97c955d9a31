#include "spots/spot_table_object.h"

#include <string>

namespace zv {

namespace {

// Runs a host-called operation; an error gives `neutral`.
template <class R, class F>
R Shielded(R neutral, F&& work) noexcept {
  try {
    return work();
  } catch (...) {
    return neutral;
  }
}

}  // namespace

bool SpotTableObject::IsActive() { return table_.IsActive(); }

void SpotTableObject::DisableControls() {
  Shielded(0, [&] {
    table_.SuspendDisplay();
    return 0;
  });
}

void SpotTableObject::EnableControls() {
  Shielded(0, [&] {
    table_.ResumeDisplay();
    return 0;
  });
}

int32_t SpotTableObject::RecordCount() { return Shielded(0, [&] { return table_.RecordCount(); }); }

// Moving the current row runs the after-scroll hook, which may call the host; an error there
// leaves the move done.
void SpotTableObject::First() {
  Shielded(0, [&] {
    table_.First();
    return 0;
  });
}

bool SpotTableObject::Next() { return Shielded(false, [&] { return table_.Next(); }); }

void SpotTableObject::FieldText(char* name, char** text) {
  Shielded(0, [&] {
    const std::string value = table_.FieldText(HostStrView(name));
    HostStrStore(text, value);
    return 0;
  });
}

void SpotTableObject::SetFilter(SpotFilterFn fn, void* context) {
  Shielded(0, [&] {
    if (!fn) {
      table_.SetFilter(nullptr);
    } else {
      void* self = HostObject();
      table_.SetFilter([fn, context, self] { return fn(context, self) != 0; });
    }
    return 0;
  });
}

}  // namespace zv

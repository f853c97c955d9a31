/*
 * Forwards each host call on the table object to the core SpotTable through Shielded, which traces
 * any exception and returns a neutral result. SetFilter wraps the host's callback so that, while
 * it runs, asking_ points at the table being filtered and FieldText reads from it.
 */
#include "spot_table_object.h"

#include <string>
#include "core/trace/trace.h"

namespace zv {

namespace {

// Runs a host-called operation; an error gives `neutral`, or nothing.
template <class R, class F>
R Shielded(R neutral, F&& work) noexcept {
  try {
    return work();
  } catch (...) {
    TraceCurrentError("spot table for the host");
    return neutral;
  }
}
template <class F>
void Shielded(F&& work) noexcept {
  try {
    work();
  } catch (...) {
    TraceCurrentError("spot table for the host");
  }
}

}  // namespace

bool SpotTableObject::IsActive() { return table_.IsActive(); }

void SpotTableObject::DisableControls() {
  Shielded([&] { table_.SuspendDisplay(); });
}

void SpotTableObject::EnableControls() {
  Shielded([&] { table_.ResumeDisplay(); });
}

int32_t SpotTableObject::RecordCount() { return Shielded(0, [&] { return table_.RecordCount(); }); }

// Moving the current row runs the after-scroll hook, which may call the host; an error there
// leaves the move done.
void SpotTableObject::First() {
  Shielded([&] { table_.First(); });
}

bool SpotTableObject::Next() { return Shielded(false, [&] { return table_.Next(); }); }

// Reads from the asking table while a filter runs, otherwise from the shown one; an error before
// HostStrStore leaves *text unwritten.
void SpotTableObject::FieldText(char* name, char** text) {
  Shielded([&] {
    const std::string value = Reading().FieldText(HostStrView(name));
    HostStrStore(text, value);
  });
}

void SpotTableObject::SetFilter(SpotFilterFn fn, void* context) {
  Shielded([&] {
    if (!fn) {
      table_.SetFilter(nullptr);
    } else {
      void* self = HostObject();
      table_.SetFilter([this, fn, context, self](const SpotTable& asking) {
        // Restore's destructor puts the previous pointer back on every exit, so a nested ask or an
        // exception leaves Reading() on the table it had before.
        const SpotTable* outer = asking_;
        asking_ = &asking;
        struct Restore {
          const SpotTable*& asking;
          const SpotTable* outer;
          ~Restore() { asking = outer; }
        } restore{asking_, outer};
        return fn(context, self) != 0;
      });
    }
  });
}

}  // namespace zv

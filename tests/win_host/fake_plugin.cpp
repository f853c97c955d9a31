// A minimal plug-in for the loader's test: TambRun asks the host for a panel and docks nothing;
// notification (1, 36) hands the host a table of three rows; (9, 9) raises the plug-in's error
// exception to the host.
#include <windows.h>

#include <cstring>

#include "contract/host_api.h"

using namespace zv;

namespace {

zv::THostContext* gContext = nullptr;
const char kMessage[] = "fake plug-in error";

struct Row {
  const char* call;
  const char* utc;
};
const Row kRows[] = {{"DL1ABC", "12:01"}, {"JA1XYZ", "12:02"}, {"VK2AA", "12:03"}};

class FakeTable : public zv::SpotTableImpl<FakeTable> {
 public:
  bool IsActive() { return true; }
  void DisableControls() {}
  void EnableControls() {}
  int32_t RecordCount() { return 3; }
  void First() { row_ = 0; }
  bool Next() {
    if (row_ + 1 >= 3) return false;
    ++row_;
    return true;
  }
  void FieldText(char* name, char** text) {
    std::string_view field = zv::HostStrView(name);
    zv::HostStrStore(text, field == "Call" ? kRows[row_].call : field == "UTC" ? kRows[row_].utc : "");
  }
  void SetFilter(zv::SpotFilterFn, void*) {}

 private:
  int row_ = 0;
};

FakeTable gTable;

}  // namespace

extern "C" {

int32_t __stdcall TambGetVersion() { return 57; }

void __stdcall TambGetInfo(zv::TPluginInfo* info) {
  info->Name = "fake";
  info->Notice = "";
  info->Description = "\xD4\xE5\xE9\xEA";  // a Russian word in code page 1251
  info->Flag = 0;
}

HWND __stdcall TambRun(zv::THostContext* context, int32_t kind) {
  gContext = context;
  zv::HostRef<zv::IHostPanels> panels(context->Panels);
  if (!panels) return nullptr;
  static const auto caption = zv::MakeHostConst("Fake");
  HWND panel = panels->CreatePanel(caption, kind);
  return panels->GetPanelControl(panel)->GetHandle();
}

uint16_t __stdcall TambSendNotify(uint32_t type, uint32_t code) {
  if ((type & 0xFFFF) == 1 && (code & 0xFFFF) == 36 && gContext && gContext->Panels) {
    gContext->Panels->SetActiveDataSet(&gTable);
    return 0;
  }
  if ((type & 0xFFFF) == 9 && (code & 0xFFFF) == 9) {
    ULONG_PTR arg = reinterpret_cast<ULONG_PTR>(kMessage);
    RaiseException(0xE07A4501, 0, 1, &arg);
    return 0;  // the host continued: the neutral result
  }
  return 0xFFFF;
}

void __stdcall TambRelease() {
  if (gContext && gContext->Panels) {
    zv::HostRef<zv::IHostPanels> panels(gContext->Panels);
    panels->DestroyPanel(panels->GetActivePanel()->GetHandle());
  }
  gContext = nullptr;
}

void __stdcall TambShowOptionsDialog(HWND) {}

}  // extern "C"

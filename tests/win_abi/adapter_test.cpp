// The register convention at the binary level, host to implementer: a hand-written caller
// (abi_asm.S) invokes the CRTP adapters' vtable slots exactly as the host does. A missing
// attribute, a wrong argument order or a wrong stack pop makes these tests fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "abi_asm.h"
#include "contract/host_api.h"

using namespace zv;

namespace {

// What the implementer's natural-order method received.
std::vector<uint32_t> g_got;
const void* g_self;

// A boolean travels as one byte in a 32-bit slot: the upper bytes carry noise on purpose.
constexpr uint32_t kTrueSlot = 0x5A5A5A01;
constexpr uint32_t kFalseSlot = 0x5A5A5A00;

#define ZV_TEST_UNKNOWN                                                                 \
  HRESULT __stdcall QueryInterface(const IID*, void**) override { return E_NOINTERFACE; } \
  ULONG __stdcall AddRef() override { return 1; }                                        \
  ULONG __stdcall Release() override { return 1; }

struct Alerts : HostAlertsImpl<Alerts> {
  ZV_TEST_UNKNOWN
  void NewSpot(char* frequency, char* band, char* id, char* mode, char* callsign, char* country,
               char* comment, char* utc, bool newDxcc, bool newCont, int32_t zero) {
    g_self = this;
    g_got = {Word(frequency), Word(band), Word(id), Word(mode), Word(callsign), Word(country),
             Word(comment), Word(utc), newDxcc, newCont, static_cast<uint32_t>(zero)};
  }
};

struct Reference : HostReferenceImpl<Reference> {
  ZV_TEST_UNKNOWN
  bool answer = true;
  bool GetModeAndBand(int32_t kHz, char** mode, char** band) {
    g_self = this;
    g_got = {static_cast<uint32_t>(kHz), Word(mode), Word(band)};
    return answer;
  }
  void LookupCallsign(char* callsign, bool& found, int32_t zero, TCallsignInfo* info) {
    g_self = this;
    g_got = {Word(callsign), static_cast<uint32_t>(zero), Word(info)};
    found = true;
  }
};

struct Log : HostLogImpl<Log> {
  ZV_TEST_UNKNOWN
  void GetWorkedStatus(char* continent, char* dxcc, int32_t logId, bool& continentWorked, bool& dxccWorked) {
    g_self = this;
    g_got = {Word(continent), Word(dxcc), static_cast<uint32_t>(logId)};
    continentWorked = true;
    dxccWorked = false;
  }
};

struct BandMap : HostBandMapImpl<BandMap> {
  ZV_TEST_UNKNOWN
  HostCtl* GetAzimuthControl() { return nullptr; }
  void AddSpot(char* id, char* mode, char* callsign, char* dxcc, char* continent, int32_t distance,
               int32_t azimuth) {
    g_self = this;
    g_got = {Word(id), Word(mode), Word(callsign), Word(dxcc), Word(continent),
             static_cast<uint32_t>(distance), static_cast<uint32_t>(azimuth)};
  }
  HostDataSet* GetDataSet() { return nullptr; }
  bool IsLocked() { return true; }
};

struct Table : SpotTableImpl<Table> {
  bool IsActive() { return true; }
  void DisableControls() {}
  void EnableControls() {}
  int32_t RecordCount() { return 7; }
  void First() {}
  bool Next() { return false; }
  void FieldText(char* name, char** text) {
    g_self = this;
    g_got = {Word(name), Word(text)};
  }
  void SetFilter(SpotFilterFn fn, void* context) {
    g_self = this;
    g_got = {Word(reinterpret_cast<void*>(fn)), Word(context)};
  }
};

struct Case {
  const char* name;
  void* object;
  int slot;
  std::vector<uint32_t> args;      // natural order, as the host passes them
  std::vector<uint32_t> expected;  // what the natural-order method must receive
};

}  // namespace

// The host calls the implementer: every method of the contract that has stack arguments, plus
// register-only ones of the plug-in's own table.
TEST(HostCallsAdapter, EveryArgumentArrivesInNaturalOrderAndTheCalleePops) {
  Alerts alerts;
  Reference reference;
  Log log;
  BandMap bandMap;
  Table table;
  uint8_t found = 0, continentWorked = 0, dxccWorked = 0;
  TCallsignInfo info{};
  char* mode = nullptr;
  char* band = nullptr;
  const std::vector<Case> cases = {
      {"NewSpot", static_cast<IHostAlerts*>(&alerts), 3,
       {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, kTrueSlot, kFalseSlot, 0x77},
       {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 1, 0, 0x77}},
      {"GetModeAndBand", static_cast<IHostReference*>(&reference), 3,
       {14025, Word(&mode), Word(&band)}, {14025, Word(&mode), Word(&band)}},
      {"LookupCallsign", static_cast<IHostReference*>(&reference), 4,
       {0x2001, Word(&found), 0x55, Word(&info)}, {0x2001, 0x55, Word(&info)}},
      {"GetWorkedStatus", static_cast<IHostLog*>(&log), 3,
       {0x3001, 0x3002, 42, Word(&continentWorked), Word(&dxccWorked)}, {0x3001, 0x3002, 42}},
      {"AddSpot", static_cast<IHostBandMap*>(&bandMap), 4,
       {0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 1234, 271}, {0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 1234, 271}},
      {"FieldText", static_cast<SpotTableApi*>(&table), 6, {0x5001, 0x5002}, {0x5001, 0x5002}},
      {"SetFilter", static_cast<SpotTableApi*>(&table), 7, {0x6001, 0x6002}, {0x6001, 0x6002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_got.clear();
    g_self = nullptr;
    std::vector<uint32_t> args = c.args;
    args.resize(args.size() < 2 ? 2 : args.size());
    abi_stack_delta = -1;
    abi_call_slot(c.object, c.slot, static_cast<int>(c.args.size()), args.data());
    EXPECT_EQ(c.expected, g_got);
    EXPECT_EQ(c.object, g_self);
    EXPECT_EQ(0, abi_stack_delta) << "the callee must pop exactly its stack arguments";
  }
  EXPECT_EQ(1, found);
  EXPECT_EQ(1, continentWorked);
  EXPECT_EQ(0, dxccWorked);
}

// Boolean results come back in AL; the caller reads nothing else.
TEST(HostCallsAdapter, BooleanResultsInAl) {
  Reference reference;
  BandMap bandMap;
  Table table;
  char* mode = nullptr;
  char* band = nullptr;
  uint32_t args[3] = {7050, Word(&mode), Word(&band)};
  reference.answer = true;
  EXPECT_EQ(1u, abi_call_slot(static_cast<IHostReference*>(&reference), 3, 3, args) & 0xFF);
  reference.answer = false;
  EXPECT_EQ(0u, abi_call_slot(static_cast<IHostReference*>(&reference), 3, 3, args) & 0xFF);
  EXPECT_EQ(0, abi_stack_delta);
  uint32_t none[2] = {};
  EXPECT_EQ(1u, abi_call_slot(static_cast<IHostBandMap*>(&bandMap), 6, 0, none) & 0xFF);  // IsLocked
  EXPECT_EQ(0u, abi_call_slot(static_cast<SpotTableApi*>(&table), 5, 0, none) & 0xFF);    // Next
  EXPECT_EQ(7u, abi_call_slot(static_cast<SpotTableApi*>(&table), 3, 0, none));            // RecordCount
}


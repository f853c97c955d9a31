// The register convention at the binary level, plug-in to host: the header's wrappers call
// hand-written callees (abi_asm.S) that record registers and stack as the host would see them.
// This file holds no implementer, so the compiler cannot bypass the vtable.
#include <gtest/gtest.h>

#include <cstdint>

#include "abi_asm.h"
#include "contract/host_api.h"

using namespace zv;

namespace {

// An object whose vtable slots are the hand-written recorders.
struct FakeObject {
  void* const* vtable;
};

template <class I>
I* AsInterface(FakeObject& o) {
  return reinterpret_cast<I*>(&o);
}

void* Fn(void (*f)()) { return reinterpret_cast<void*>(f); }

const auto kFrequency = MakeHostConst("14025.0");
const auto kBand = MakeHostConst("20M");
const auto kId = MakeHostConst("{id}");
const auto kMode = MakeHostConst("CW");
const auto kCall = MakeHostConst("UA9XYZ");
const auto kCountry = MakeHostConst("Russia");
const auto kComment = MakeHostConst("tnx");
const auto kUtc = MakeHostConst("1234");
const auto kDxcc = MakeHostConst("UA9");
const auto kContinent = MakeHostConst("AS");

}  // namespace

// The plug-in calls the host through the wrappers: the hand-written callee sees the register
// convention.
TEST(WrapperCallsHost, NewSpotPassesElevenArgumentsAsTheHostExpects) {
  void* const vtable[4] = {nullptr, nullptr, nullptr, Fn(abi_record_9)};
  FakeObject object{vtable};
  AsInterface<IHostAlerts>(object)->NewSpot(kFrequency, kBand, kId, kMode, kCall, kCountry, kComment, kUtc,
                                            true, false, 0);
  EXPECT_EQ(Word(&object), abi_seen[0]);
  EXPECT_EQ(Word(kFrequency.get()), abi_seen[1]);
  EXPECT_EQ(Word(kBand.get()), abi_seen[2]);
  const uint32_t stack[] = {Word(kId.get()), Word(kMode.get()), Word(kCall.get()), Word(kCountry.get()),
                            Word(kComment.get()), Word(kUtc.get())};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(stack[k], abi_seen[3 + k]) << "stack argument " << k;
  EXPECT_EQ(1u, abi_seen[9] & 0xFF);   // newDxcc
  EXPECT_EQ(0u, abi_seen[10] & 0xFF);  // newCont
  EXPECT_EQ(0u, abi_seen[11]);         // zero
}

TEST(WrapperCallsHost, BooleanResultIsReadFromAlOnly) {
  void* const vtable[4] = {nullptr, nullptr, nullptr, Fn(abi_record_1)};
  FakeObject object{vtable};
  HostString mode, band;
  abi_result = 0xABCD0001;  // AL = 1, noise above
  EXPECT_TRUE(AsInterface<IHostReference>(object)->GetModeAndBand(3505, mode, band));
  EXPECT_EQ(Word(&object), abi_seen[0]);
  EXPECT_EQ(3505u, abi_seen[1]);
  EXPECT_NE(0u, abi_seen[2]);  // &mode's variable
  EXPECT_NE(0u, abi_seen[3]);  // &band's variable, on the stack
  EXPECT_NE(abi_seen[2], abi_seen[3]);
  abi_result = 0xABCD0100;  // AL = 0
  EXPECT_FALSE(AsInterface<IHostReference>(object)->GetModeAndBand(3505, mode, band));
}

TEST(WrapperCallsHost, StackArgumentsKeepTheContractOrder) {
  {
    void* const vtable[5] = {nullptr, nullptr, nullptr, nullptr, Fn(abi_record_2)};
    FakeObject object{vtable};
    bool found = true;
    TCallsignInfo info{};
    AsInterface<IHostReference>(object)->LookupCallsign(kCall, found, info);
    EXPECT_EQ(Word(kCall.get()), abi_seen[1]);
    EXPECT_EQ(0u, abi_seen[3]);  // the constant 0 precedes the record
    EXPECT_EQ(Word(&info), abi_seen[4]);
  }
  {
    void* const vtable[4] = {nullptr, nullptr, nullptr, Fn(abi_record_3)};
    FakeObject object{vtable};
    bool continentWorked = true, dxccWorked = true;
    AsInterface<IHostLog>(object)->GetWorkedStatus(kContinent, kDxcc, 99, continentWorked, dxccWorked);
    EXPECT_EQ(Word(kContinent.get()), abi_seen[1]);
    EXPECT_EQ(Word(kDxcc.get()), abi_seen[2]);
    EXPECT_EQ(99u, abi_seen[3]);
    EXPECT_NE(abi_seen[4], abi_seen[5]);  // two distinct flags, continent first
    EXPECT_FALSE(continentWorked);        // preset to false, and the callee wrote nothing
    EXPECT_FALSE(dxccWorked);
  }
  {
    void* const vtable[5] = {nullptr, nullptr, nullptr, nullptr, Fn(abi_record_5)};
    FakeObject object{vtable};
    AsInterface<IHostBandMap>(object)->AddSpot(kId, kMode, kCall, kDxcc, kContinent, 2500, 45);
    const uint32_t expected[] = {Word(&object), Word(kId.get()), Word(kMode.get()), Word(kCall.get()),
                                 Word(kDxcc.get()), Word(kContinent.get()), 2500, 45};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(expected[k], abi_seen[k]) << "word " << k;
  }
}

// A settings object with a property of every kind, for round trips.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/persist/kiv_class.h"

namespace zv {

// Publishes one field for each property kind plus one unsupported entry, so one object exercises
// every save and load rule; the inherited constructor takes the storage the tests pass in.
struct AllKinds : TKivClass {
  using TKivClass::TKivClass;

  int8_t I8 = 0;
  uint8_t U8 = 0;
  int16_t I16 = 0;
  uint16_t U16 = 0;
  int32_t I32 = 0;
  uint32_t U32 = 0;
  char C8 = 0;
  char16_t C16 = 0;
  int State = 0;  // an enumeration
  bool Flag = false;
  uint8_t Style = 0;  // a set
  double Number = 0;
  std::string Text;

  void ListProperties(PropertyList& out) override {
    // The base class's properties are listed before these fields.
    TKivClass::ListProperties(out);
    out.Add(PropertyField("I8", I8));
    out.Add(PropertyField("U8", U8));
    out.Add(PropertyField("I16", I16));
    out.Add(PropertyField("U16", U16));
    out.Add(PropertyField("I32", I32));
    out.Add(PropertyField("U32", U32));
    out.Add(PropertyField("C8", C8));
    out.Add(PropertyField("C16", C16));
    // State and Style are plain integers, so their kind is given explicitly through OrdinalField
    // rather than taken from the C++ type.
    out.Add(OrdinalField("State", PropKind::Enum, State));
    out.Add(PropertyField("Flag", Flag));
    out.Add(OrdinalField("Style", PropKind::Set, Style));
    // Owner has no backing field; the saved document shows it is left out entirely.
    out.Add(UnsupportedProperty("Owner"));
    out.Add(PropertyField("Number", Number));
    out.Add(PropertyField("Text", Text));
  }

  // Every property at an extreme of its range.
  void SetLimits() {
    I8 = INT8_MIN;
    U8 = UINT8_MAX;
    I16 = INT16_MIN;
    U16 = UINT16_MAX;
    I32 = INT32_MIN;
    U32 = UINT32_MAX;
    // As a signed char this is -1, yet the save test expects it written as 255.
    C8 = '\xFF';
    // 0x044F is 1103, the value the save test expects for C16.
    C16 = u'\x044F';
    State = 2;
    Flag = true;
    Style = 0x0B;  // elements 0, 1 and 3
    // Fourteen significant digits, within the fifteen the float format keeps, so the value
    // survives exactly.
    Number = -1234.5678901234;
    // The outer spaces check that the text is trimmed neither on save nor on load.
    Text = " \xCF\xF0\xE8\xE2\xE5\xF2\r\n\t<&>\"' ";  // " Привет" CR LF TAB <&>"' with outer spaces
  }
};

// EXPECT_EQ keeps going after a mismatch, so every differing property is reported; Number is
// compared exactly, so the round trip must give back the same double.
inline void ExpectSameValues(const AllKinds& loaded, const AllKinds& saved) {
  EXPECT_EQ(loaded.I8, saved.I8);
  EXPECT_EQ(loaded.U8, saved.U8);
  EXPECT_EQ(loaded.I16, saved.I16);
  EXPECT_EQ(loaded.U16, saved.U16);
  EXPECT_EQ(loaded.I32, saved.I32);
  EXPECT_EQ(loaded.U32, saved.U32);
  EXPECT_EQ(loaded.C8, saved.C8);
  EXPECT_EQ(loaded.C16, saved.C16);
  EXPECT_EQ(loaded.State, saved.State);
  EXPECT_EQ(loaded.Flag, saved.Flag);
  EXPECT_EQ(loaded.Style, saved.Style);
  EXPECT_EQ(loaded.Number, saved.Number);
  EXPECT_EQ(loaded.Text, saved.Text);
}

}  // namespace zv

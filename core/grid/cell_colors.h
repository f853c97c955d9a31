// The colours of one data cell of the spot grid, decided in a fixed order, each step overriding
// what an earlier one set: window colour; far spot (the whole row on the host's distance colour
// with black text); red text in the continent and entity cells of a new continent or entity;
// then the marked and current-row colours. The host's answers are asked for each cell, never
// kept, and only when the rule needs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

using Colour = std::uint32_t;  // 0x00BBGGRR

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kRed = 0x0000FF;

// What the rules ask of the host, in this order.
class CellColourHost {
 public:
  virtual bool DistanceHighlight() = 0;
  virtual std::int32_t DistanceThreshold() = 0;
  virtual Colour DistanceColor() = 0;
  virtual Colour SelectedRowColor() = 0;

 protected:
  ~CellColourHost() = default;
};

// What the rules read of the painted row.
class CellRow {
 public:
  virtual std::int32_t Distance() const = 0;  // empty reads as 0
  virtual bool NewCont() const = 0;
  virtual bool NewDxcc() const = 0;

 protected:
  ~CellRow() = default;
};

struct SystemColours {
  Colour window, highlight, highlightText;
};

struct CellColours {
  Colour brush;
  std::optional<Colour> font;  // none: the grid font's own colour
};

// `fieldName`: the painted column's field (not its title); `marked`: the row is in the grid's
// set of marked rows; `selected`: the cell belongs to the current row.
CellColours DecideCellColours(CellColourHost& host, const CellRow& row, std::string_view fieldName, bool marked,
                              bool selected, const SystemColours& system);

}  // namespace zv

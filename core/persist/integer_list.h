// TIntegerList: a growable list of 32-bit values (window handles, among others).
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

class TIntegerList {
 public:
  void Add(int32_t value) { items_.push_back(value); }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  // 0 <= i < Count(); the caller keeps the index in range.
  int32_t Items(int i) const { return items_[static_cast<size_t>(i)]; }

 private:
  std::vector<int32_t> items_;
};

}  // namespace zv

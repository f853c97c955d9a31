// The English and the Russian separator settings every table-driven test runs under.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "spots/separators.h"

namespace zedeveze::spots {
inline void PrintTo(const Separators& s, std::ostream* os) {
  *os << "decimal '" << s.decimal << "', time '" << s.time << "'";
}
}  // namespace zedeveze::spots

namespace zedeveze::spots::testing {

inline const Separators kEnglish{'.', ':'};
inline const Separators kRussian{',', ':'};

class WithSeparators : public ::testing::TestWithParam<Separators> {
 protected:
  Separators seps() const { return GetParam(); }
  // "3.5" written with the setting's decimal separator.
  std::string Decimal(std::string s) const {
    for (char& c : s)
      if (c == '.') c = seps().decimal;
    return s;
  }
};

inline std::string SeparatorsName(const ::testing::TestParamInfo<Separators>& info) {
  return info.param.decimal == '.' ? "English" : "Russian";
}

}  // namespace zedeveze::spots::testing

#define ZEDEVEZE_BOTH_SEPARATORS(Suite)                                                    \
  INSTANTIATE_TEST_SUITE_P(Locales, Suite,                                                 \
                           ::testing::Values(::zedeveze::spots::testing::kEnglish,         \
                                             ::zedeveze::spots::testing::kRussian),        \
                           ::zedeveze::spots::testing::SeparatorsName)

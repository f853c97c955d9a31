// The English and the Russian separator settings every table-driven test runs under.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/spots/separators.h"

namespace zv {
// gtest calls this when it prints a parameter, so a failing case shows the two separator
// characters rather than the raw bytes of the struct.
inline void PrintTo(const Separators& s, std::ostream* os) {
  *os << "decimal '" << s.decimal << "', time '" << s.time << "'";
}
}  // namespace zv

namespace zv::testing {

// The two settings differ only in the decimal separator; both use ':' for time.
inline const Separators kEnglish{'.', ':'};
inline const Separators kRussian{',', ':'};

class WithSeparators : public ::testing::TestWithParam<Separators> {
 protected:
  Separators seps() const { return GetParam(); }
  // "3.5" written with the setting's decimal separator.
  std::string Decimal(std::string s) const {
    // Only '.' is swapped, so under kRussian "3.5" becomes "3,5", and a text with no '.', such as
    // "14", stays as it is.
    for (char& c : s)
      if (c == '.') c = seps().decimal;
    return s;
  }
};

inline std::string SeparatorsName(const ::testing::TestParamInfo<Separators>& info) {
  // The decimal separator alone picks the suffix, so any parameter whose decimal is not '.' is
  // named "Russian".
  return info.param.decimal == '.' ? "English" : "Russian";
}

}  // namespace zv::testing

// Each TEST_P of Suite runs once per setting, named for example Locales/Suite.Test/English.
#define ZEDEVEZE_BOTH_SEPARATORS(Suite)                                                    \
  INSTANTIATE_TEST_SUITE_P(Locales, Suite,                                                 \
                           ::testing::Values(::zv::testing::kEnglish,                  \
                                             ::zv::testing::kRussian),                 \
                           ::zv::testing::SeparatorsName)

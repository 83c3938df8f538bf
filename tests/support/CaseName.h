// Names of parameterised test cases from the cases' own names.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

// Letters and digits of the case's name, as gtest allows no others.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string out;
  for (const char ch : std::string(info.param.name)) {
    if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
  }
  return out;
}

}  // namespace testsupport

// Tables of output command sequences and the lines they should write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "tests/support/Support.h"

namespace testsupport {

using Lines = std::vector<std::string>;

// The lines in the output buffer, as UTF-8.
inline Lines Out(const TJGdata& d) {
  Lines v;
  for (int32_t i = 0; i < d.t_MemN; ++i) v.push_back(ToUtf8(d.t_Mem[static_cast<size_t>(i)]));
  return v;
}

struct OutputCase {
  const char* name;
  void (*run)(TJGdata&);
  Lines want;
};

// Each sequence runs on a fresh object right after S_Init.
inline void RunCases(const std::vector<OutputCase>& cases) {
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.S_Init();
    c.run(d);
    EXPECT_EQ(Out(d), c.want);
  }
}

}  // namespace testsupport

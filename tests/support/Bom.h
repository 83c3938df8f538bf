// The UTF-8 byte order mark the tests expect at the start of written files.
#pragma once

#include <string>

namespace testsupport {

inline const std::string kBom = "\xEF\xBB\xBF";

}  // namespace testsupport

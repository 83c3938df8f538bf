// The one key the library asks about.
#pragma once

namespace platform {

// Whether Escape is held down at this moment (POSIX: never).
bool EscapeDown();

}  // namespace platform

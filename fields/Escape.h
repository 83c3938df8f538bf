// Whether the user holds Escape, which stops a write-back.
#pragma once

// As the probe in place tells (SetEscProbe), else the keyboard.
bool EscPressed();

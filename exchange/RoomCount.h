// The count for room, before the exchange file is read.
#pragma once

#include <cstddef>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>

// Room in EntNo and in each entity array of d for as many records as the
// lines of text (ANSI or UTF-8 bytes, no mark, no NUL) can add, so that they
// never move while the file is read; and in t_Mem for an answer of about the
// same size. Returns where in text the last line that may set what the
// write-back reads of the whole file's settings ends (0 for none).
size_t ReserveForLines(TJGdata& d, std::string_view text);

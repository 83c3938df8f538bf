// Reading the exchange file: the steps below OpenTempFile.
#pragma once

#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include "exchange/Tokens.h"

// Cuts line into tokens, whose slots the caller keeps from line to line,
// and carries out the first rule the line meets.
void InterpretLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens);
// Room in EntNo and in each entity array of d for as many records as the
// lines of text (ANSI or UTF-8 bytes, no mark, no NUL) can add, so that they
// never move while the file is read; and in t_Mem for an answer of about the
// same size.
void ReserveForLines(TJGdata& d, std::string_view text);

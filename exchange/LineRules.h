// The reading rules of the exchange file (exchange/LineRules.cpp holds the
// table): each line is cut into tokens and the first rule whose word test
// and token count test hold is carried out on the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include "exchange/Tokens.h"

// Cuts line into tokens, whose slots the caller keeps from line to line, and
// carries out the first rule the line meets on d.
void InterpretLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens);

// A set of kind codes, bit 1 << code each.
using TKindSet = uint16_t;

// How many rules there are.
size_t RuleCount();
// The position of the first rule in the table whose word test and count
// test hold for a line of this word and token count, or RuleCount() for
// none. The word is given as bytes of ANSI or UTF-8 text not yet decoded
// (the rule words are ASCII), as the count for room has it.
size_t MatchRule(std::string_view word, int32_t n);
// The kinds whose records the rule at that position may append.
TKindSet RuleAdds(size_t rule);
// Whether a line of this word (bytes, perhaps only its beginning) may set
// what the write-back reads of the file's settings wherever the line
// stands: "bz" (written at the head of the answer) and the text types
// ("hc…", which decide the type a recoloured text keeps). The current
// values are set by the first line of their kind instead.
bool SetsAnswerSettings(std::string_view word);

// The reading rules of the exchange file (exchange/LineRules.cpp holds the
// table): each line is cut into tokens and the first rule whose word test
// and token count test hold is carried out.
#pragma once

#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwSink.h>
#include "exchange/Tokens.h"

// Cuts line into tokens, whose slots the caller keeps from line to line, and
// carries out the first rule the line meets: a setting goes into d, an
// entity record to sink.
void InterpretLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens,
                   linecolor::TJwwSink& sink);

// Reading the exchange file into the model, all or nothing: OpenTempFile
// reads into a copy of the model, which takes its place only when the whole
// file has been interpreted.
#include <linecolor/exchange/JwwGaibu.h>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/LineRules.h"
#include "exchange/RoomCount.h"
#include "exchange/Tokens.h"
#include "fields/Failure.h"
#include "fields/TextCodec.h"
#include "platform/Files.h"

namespace {

// The lines of the file fn, which exists, interpreted into d: the bytes are
// counted for room first (ANSI and UTF-8), then decoded a piece of lines at
// a time, each piece interpreted as it comes, so that no text of the whole
// file is held, and the pages of the bytes behind it are given back.
// Throws when memory runs out, with d half filled.
TJGdata::TTempRead InterpretFile(TJGdata& d, const std::u16string& fn) {
  platform::TFileBytes bytes;
  if (!platform::ReadFileBlock(fn, bytes)) return TJGdata::TTempRead::Unreadable;
  const FileText text = FindText(bytes.View());
  if (text.encoding == TextEncoding::Ansi || text.encoding == TextEncoding::Utf8)
    ReserveForLines(d, text.bytes);
  d.MojiCode = text.encoding == TextEncoding::Utf8;
  TJwwTokens tokens;
  ForEachTextPiece(
      text,
      [&](std::u16string_view piece) {
        ForEachLine(piece, [&](std::u16string_view line) { InterpretLine(d, line, tokens); });
      },
      [&](const char* end) {
        bytes.ReleaseBefore(static_cast<std::size_t>(end - bytes.View().data()));
      });
  return TJGdata::TTempRead::Read;
}

}  // namespace

// All or nothing: the file is read into a copy of the model, which takes the
// model's place only when every line has been interpreted. Only "not found"
// counts as missing; a file that is there but cannot be told apart from none
// (an error of the check itself) is unreadable. Bytes that are not valid in
// the file's encoding are replaced, so a damaged byte costs one character,
// never the selection.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  r_Read = [&] {
    try {
      switch (fn.empty() ? platform::PathState::Missing : platform::StatPath(fn)) {
        case platform::PathState::Missing:
        case platform::PathState::NotAFile:
          return TTempRead::Missing;
        case platform::PathState::Unknown:
        case platform::PathState::EarlierAnswer:  // an answer, no selection to answer
          return TTempRead::Unreadable;
        case platform::PathState::File:
          break;
      }
      TJGdata next(*this);
      const TTempRead r = InterpretFile(next, fn);
      if (r == TTempRead::Read) *this = std::move(next);
      return r;
    } catch (const std::exception&) {
      return FailureOf(std::current_exception()) == TFailure::NoMemory ? TTempRead::NoMemory
                                                                       : TTempRead::Unreadable;
    }
  }();
  return r_Read == TTempRead::Read;
}

// Reading the exchange file into the model, all or nothing: OpenTempFile
// reads into a copy of the model, which takes its place only when the whole
// file has been interpreted.
#include <linecolor/exchange/JwwGaibu.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <linecolor/exchange/JwwKinds.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/LineRules.h"
#include "exchange/RoomCount.h"
#include "exchange/Tokens.h"
#include "fields/Failure.h"
#include "fields/TextCodec.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

// The lines of the file fn, which exists, interpreted into d: the bytes are
// counted for room first (ANSI and UTF-8), then decoded a piece of lines at
// a time, each piece interpreted as it comes, so that no text of the whole
// file is held, and the pages of the bytes behind it are given back. watch,
// when there is one, is told after the count and after each piece.
// Throws when memory runs out, with d half filled and watch stopped.
TJGdata::TTempRead InterpretFile(TJGdata& d, const std::u16string& fn,
                                 TJGdata::TInternal::TWatch* watch) {
  platform::TFileBytes bytes;
  if (!platform::ReadFileBlock(fn, bytes)) return TJGdata::TTempRead::Unreadable;
  const FileText text = FindText(bytes.View());
  try {
    if (text.encoding == TextEncoding::Ansi || text.encoding == TextEncoding::Utf8) {
      const size_t settled = ReserveForLines(d, text.bytes);
      if (watch != nullptr) watch->Counted(d, settled, text.bytes.size());
    }
    d.MojiCode = text.encoding == TextEncoding::Utf8;
    TJwwTokens tokens;
    ForEachTextPiece(
        text,
        [&](std::u16string_view piece) {
          ForEachLine(piece, [&](std::u16string_view line) { InterpretLine(d, line, tokens); });
        },
        [&](const char* end) {
          if (watch != nullptr) watch->Read(d, static_cast<size_t>(end - text.bytes.data()));
          bytes.ReleaseBefore(static_cast<std::size_t>(end - bytes.View().data()));
        });
  } catch (...) {
    if (watch != nullptr) watch->Stop();
    throw;
  }
  return TJGdata::TTempRead::Read;
}

}  // namespace

// All or nothing: the file is read into a copy of the model, which takes the
// model's place only when every line has been interpreted. Only "not found"
// counts as missing; a file that is there but cannot be told apart from none
// (an error of the check itself) is unreadable. Bytes that are not valid in
// the file's encoding are replaced, so a damaged byte costs one character,
// never the selection.
TJGdata::TTempRead TJGdata::TInternal::Read(TJGdata& d, const std::u16string& fn, TWatch* watch) {
  d.MojiCode = false;
  d.r_Read = [&] {
    try {
      // Without the code page whole, text would be read or written as '?'.
      if (!platform::AnsiReady()) return TTempRead::Unreadable;
      switch (fn.empty() ? platform::PathState::Missing : platform::StatPath(fn)) {
        case platform::PathState::Missing:
        case platform::PathState::NotAFile:
          return TTempRead::Missing;
        case platform::PathState::Unknown:
          return TTempRead::Unreadable;
        case platform::PathState::File:
          break;
      }
      TJGdata next(d);
      next.w.Watch = watch;
      const TTempRead r = InterpretFile(next, fn, watch);
      next.w.Watch = nullptr;
      if (r == TTempRead::Read) d = std::move(next);
      return r;
    } catch (const std::exception&) {
      return FailureOf(std::current_exception()) == TFailure::NoMemory ? TTempRead::NoMemory
                                                                       : TTempRead::Unreadable;
    }
  }();
  return d.r_Read;
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  return TInternal::Read(*this, fn, nullptr) == TTempRead::Read;
}

// Copied with its records, segments and output lines held aside, each put
// back as it was, the copy failing or not.
std::unique_ptr<TJGdata> TJGdata::TInternal::SettingsOf(TJGdata& d) {
  struct THeldAside {
    TJGdata& d;
    TJGdata held;
    explicit THeldAside(TJGdata& from) : d(from) { Swap(); }
    ~THeldAside() { Swap(); }
    void Swap() {
      std::swap(d.EntNo, held.EntNo);
      kinds::ForEachKind([&](auto k) {
        using Kind = decltype(k);
        std::swap(Kind::Array(d), Kind::Array(held));
      });
      std::swap(d.t_Mem, held.t_Mem);
      std::swap(d.t_PLine, held.t_PLine);
    }
  };
  const THeldAside aside(d);
  std::unique_ptr<TJGdata> settings(new TJGdata(d));
  settings->w.Watch = nullptr;  // it is read by no one
  return settings;
}

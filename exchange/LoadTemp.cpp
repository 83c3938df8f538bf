// Reading the exchange file: the file opened, read a piece of lines at a
// time and interpreted, each setting into the model and each entity record
// to a receiver. OpenTempFile's receiver keeps the records; ReadTempFile
// hands them to the caller's.
#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwStream.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/JwwGaibuInternal.h"
#include "exchange/LineRules.h"
#include "exchange/OutOfMemory.h"
#include "exchange/Selection.h"
#include "exchange/Tokens.h"
#include "fields/TextPieces.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

// Only "not found" counts as missing; a file that is there but cannot be
// told apart from none (an error of the check itself) is unreadable.
TSelection::TSelection(const std::u16string& fn) {
  switch (fn.empty() ? platform::PathState::Missing : platform::StatPath(fn)) {
    case platform::PathState::Missing:
    case platform::PathState::NotAFile:
      state_ = TJGdata::TTempRead::Missing;
      return;
    case platform::PathState::Unknown:
      state_ = TJGdata::TTempRead::Unreadable;
      return;
    case platform::PathState::File:
      break;
  }
  file_ = platform::OpenFileReader(fn);
  state_ = file_ ? TJGdata::TTempRead::Read : TJGdata::TTempRead::Unreadable;
}

TSelection::~TSelection() = default;

// Bytes that are not valid in the file's encoding are replaced, so a damaged
// byte costs one character, never the selection.
bool TSelection::ReadInto(TJGdata& d, linecolor::TJwwSink& sink) {
  if (!file_ || !file_->Rewind()) return false;
  TTextPieces text([this](char* to, std::size_t n) { return file_->Read(to, n); });
  TJwwTokens tokens;
  std::u16string_view piece;
  bool first = true;
  while (text.Next(piece)) {
    if (first) d.MojiCode = text.Encoding() == TextEncoding::Utf8;
    first = false;
    ForEachLine(piece, [&](std::u16string_view line) { InterpretLine(d, line, tokens, sink); });
  }
  d.MojiCode = text.Encoding() == TextEncoding::Utf8;
  return !text.Failed();
}

void TSelection::Close() { file_.reset(); }

// All or nothing: the file is read into a copy of the model, which takes the
// model's place only when every line has been interpreted. Without a sink
// the records are kept in that copy.
TJGdata::TTempRead TJGdata::TInternal::Read(TJGdata& d, const std::u16string& fn,
                                            linecolor::TJwwSink* sink) {
  d.MojiCode = false;
  TTempRead read = TTempRead::NoMemory;
  const bool noMemory = RanOutOfMemory([&] {
    // Without the code page whole, text would be read or written as '?':
    // the file is left unread.
    if (!platform::AnsiReady()) {
      read = TTempRead::Unreadable;
      return;
    }
    TSelection selection(fn);
    read = selection.State();
    if (read != TTempRead::Read) return;
    TJGdata next(d);
    auto keep = linecolor::SinkOf([&next](auto kind, auto& r) { Keep<decltype(kind)>(next, r); });
    if (!selection.ReadInto(next, sink != nullptr ? *sink : keep)) {
      read = TTempRead::Unreadable;
      return;
    }
    d = std::move(next);
  });
  d.r_Read = noMemory ? TTempRead::NoMemory : read;
  return d.r_Read;
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  return TInternal::Read(*this, fn, nullptr) == TTempRead::Read;
}

TJGdata::TTempRead linecolor::ReadTempFile(TJGdata& d, const std::u16string& fn,
                                           linecolor::TJwwSink& sink) {
  return TJGdata::TInternal::Read(d, fn, &sink);
}

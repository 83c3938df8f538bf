// The text of a file as it is read, a piece of whole lines at a time: no
// text or bytes of the whole file are ever held, and the pieces decode to
// exactly the units that decoding the whole file gives (DecodeText).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "fields/TextCodec.h"

// Bytes read at a time: the piece decoded from them stays in the
// processor's cache.
inline constexpr std::size_t kTextPieceBytes = std::size_t{1} << 16;

class TTextPieces {
 public:
  // read(to, n) reads up to n bytes into to and answers how many, fewer
  // than n only at the end of the file, or -1 on an error.
  using TRead = std::function<std::ptrdiff_t(char* to, std::size_t n)>;
  explicit TTextPieces(TRead read);

  // The next piece into piece, valid until the next call: false at the end
  // of the text (the end of the file; its first NUL in ANSI and UTF-8, its
  // first NUL unit in UTF-16) or on a read error (Failed()). A line is
  // never split between two pieces, nor a CR from its LF. Throws
  // std::bad_alloc when memory runs out.
  bool Next(std::u16string_view& piece);
  bool Failed() const { return failed_; }
  // The encoding the byte-order mark gives; known after the first Next.
  TextEncoding Encoding() const { return encoding_; }

 private:
  // Reads on after what the buffer holds, making room first; false on an
  // error.
  bool Fill();
  // Where the bytes held may be cut: after the last line break whose line
  // can no longer go on; 0 when there is none yet.
  std::size_t CutEnd() const;
  bool Utf16() const;

  TRead read_;
  TextEncoding encoding_ = TextEncoding::Ansi;
  bool started_ = false, ended_ = false, failed_ = false;
  std::string bytes_;  // read and not yet handed out: [from_, to_)
  std::size_t from_ = 0, to_ = 0;
  std::u16string text_;  // the piece handed out last
};

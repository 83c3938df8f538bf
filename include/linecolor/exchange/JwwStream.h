// The exchange file as a stream: each entity record handed over as it is
// read, so that a selection of any size is gone through in memory that does
// not grow with it. ReadTempFile reads; AnswerTempFile reads, lets you
// change each record, writes it back as S_EntAllKept would and saves the
// answer in the file's place. Keep a model (OpenTempFile) instead when your
// tool must see the whole selection before it writes (sorting, joining,
// anything that looks at one entity from another).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/JwwSink.h>

namespace linecolor {

// A receiver made of one function: f(kind, record) for each record, kind
// being its row of the kind table (kinds::Line{} ... kinds::SldG{}) and
// record a reference to it. A generic lambda serves every kind at once:
//   auto sink = linecolor::SinkOf([&](auto kind, auto& r) { ... });
template <class F>
class TSinkOf final : public TJwwSink {
 public:
  explicit TSinkOf(F f) : f_(std::move(f)) {}

  void Line(TJwwEntLine& r) override { f_(kinds::Line{}, r); }
  void Circ(TJwwEntCircle& r) override { f_(kinds::Circ{}, r); }
  void Arc(TJwwEntArc& r) override { f_(kinds::Arc{}, r); }
  void Text(TJwwEntText& r) override { f_(kinds::Text{}, r); }
  void Pnt(TJwwEntPnt& r) override { f_(kinds::Pnt{}, r); }
  void Mark(TJwwEntMark& r) override { f_(kinds::Mark{}, r); }
  void Dim(TJwwEntDim& r) override { f_(kinds::Dim{}, r); }
  void Blk(TJwwEntBlk& r) override { f_(kinds::Blk{}, r); }
  void Sld2(TJwwEntSld2& r) override { f_(kinds::Sld2{}, r); }
  void Sld3(TJwwEntSld3& r) override { f_(kinds::Sld3{}, r); }
  void Sld4(TJwwEntSld4& r) override { f_(kinds::Sld4{}, r); }
  void SldC(TJwwEntSldC& r) override { f_(kinds::SldC{}, r); }
  void SldE(TJwwEntSldC& r) override { f_(kinds::SldE{}, r); }
  void SldO(TJwwEntSldD& r) override { f_(kinds::SldO{}, r); }
  void SldG(TJwwEntSldD& r) override { f_(kinds::SldG{}, r); }

 private:
  F f_;
};

template <class F>
TSinkOf<F> SinkOf(F f) {
  return TSinkOf<F>(std::move(f));
}

// Reads the exchange file fn as OpenTempFile does, but keeps no record:
// each entity record goes to sink as it is read, in the order of the file,
// and the drawing's settings go into d as OpenTempFile sets them (header
// lines; the first lg, ly, lc, lt, lw, cn and font lines as the current
// settings). A setting that the file gives after an entity is not yet in d
// when sink gets that entity. d's records are not touched. The result is
// OpenTempFile's; on any result but Read, d is as it was before the call,
// and sink has had the records read before the failure.
TJGdata::TTempRead ReadTempFile(TJGdata& d, const std::u16string& fn, TJwwSink& sink);

// How an answer made by AnswerTempFile stands.
enum class TAnswerState : uint8_t {
  Ready,       // written whole beside the file, waiting for Commit
  Saved,       // Commit put it in the file's place
  Escaped,     // Escape was held: given up
  Unreadable,  // the selection file is there but could not be read
  NoMemory,    // memory ran out
  NoCodePage,  // the ANSI code page could not be made ready
  NotSaved,    // the answer could not be written, or not put in place
};
// In every state but Saved the file holds the host's bytes as they were,
// and nothing of the answer is left beside it.

class TAnswerFile;  // the library's own

// An answer that AnswerTempFile wrote; Commit puts it in place. Dropped
// before Commit, it is given up and the file stays as it was.
class TJwwAnswer {
 public:
  TJwwAnswer();
  TJwwAnswer(TJwwAnswer&&) noexcept;
  TJwwAnswer& operator=(TJwwAnswer&&) noexcept;
  ~TJwwAnswer();

  TAnswerState State() const { return state_; }
  // How the selection was read: Missing when there was no file, which is
  // answered with the opening alone, as a model without entities is.
  TJGdata::TTempRead Read() const { return read_; }
  // Replaces the file with the answer, whole or not at all (one step, as
  // SaveTempFile does): Saved, or NotSaved. Any other state stays.
  TAnswerState Commit();

 private:
  friend TJwwAnswer AnswerTempFile(TJGdata& out, const std::u16string& fn, TJwwSink& edit);
  TAnswerState state_ = TAnswerState::NotSaved;
  TJGdata::TTempRead read_ = TJGdata::TTempRead::Missing;
  std::unique_ptr<TAnswerFile> file_;
};

// The answer to the selection in fn, made as it is read, in one pass with
// memory that does not grow with the selection: the opening (S_Opening),
// then each entity record in the order of the file, handed first to edit,
// which may change it in place, then written back as S_EntAllKept writes
// it, then the closing lines; the lines go to a new file beside fn as they
// fill. out is the model that writes: it takes the drawing's settings and
// current values from the file, as OpenTempFile would give them, before the
// first record reaches edit, so that edit may read them from out (out's
// records are neither read nor written). Where the file gives a setting
// only after its first entity, the answer is made again from the start,
// once the file's settings are all known, so that it always holds what
// OpenTempFile, S_Opening, the same changes and S_EntAllKept(-1, -1, -1,
// -1, -1, -1, -1, 0) would have written. Escape held gives it up.
TJwwAnswer AnswerTempFile(TJGdata& out, const std::u16string& fn, TJwwSink& edit);

}  // namespace linecolor

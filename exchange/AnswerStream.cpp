// The answer made as the selection is read: each record, as the reader
// hands it over, goes through the caller's change and the kept writer into
// pieces of a new file; nothing of the selection is held.
#include <linecolor/exchange/JwwStream.h>

#include <memory>
#include <string>
#include <utility>

#include "exchange/AnswerFile.h"
#include "exchange/EntityOutput.h"
#include "exchange/JwwGaibuInternal.h"
#include "exchange/KeptWriter.h"
#include "exchange/OutOfMemory.h"
#include "exchange/Selection.h"
#include "platform/CodePage.h"

namespace linecolor {

namespace {

// Ends a read early: Escape was held, or the answer could not be written.
struct TStop {
  TAnswerState state;
};

// One read of the selection and the answer it makes. in takes the file's
// settings as they are read; out writes, with the settings it takes from in
// at the first entity (or at the end, for a file without one), unless it
// holds the whole file's already (settled).
class TPass {
 public:
  TPass(TJGdata& in, TJGdata& out, linecolor::TJwwSink& edit, TAnswerFile& file, bool settled)
      : in_(in), out_(out), edit_(edit), file_(file), settled_(settled) {
    out_.t_Mem.clear();
    out_.t_MemN = 0;
  }

  template <class Kind>
  void Take(typename Kind::Record& r) {
    if (!begun_) Begin();
    if (entout::EscAt(count_++)) throw TStop{TAnswerState::Escaped};
    Kind::Hand(edit_, r);
    writer_.Put<Kind>(r);
    if (!file_.Flush(out_, false)) throw TStop{TAnswerState::NotSaved};
  }

  void End() {
    if (!begun_) Begin();
    writer_.End();
  }

 private:
  void Begin() {
    if (!settled_) CopySettings(out_, in_);
    out_.S_Opening();
    writer_.Begin();
    begun_ = true;
  }

  TJGdata& in_;
  TJGdata& out_;
  linecolor::TJwwSink& edit_;
  TAnswerFile& file_;
  const bool settled_;
  TKeptWriter writer_{out_, entout::TOverrides{{}, true}};
  bool begun_ = false;
  int32_t count_ = 0;
};

// The answer into file, which is replaced when the first read finds a
// setting after the first entity: the second read answers with the
// settings of the whole file from its start. A file that reads otherwise
// the second time has changed meanwhile and is not answered.
TAnswerState Answer(TJGdata& out, TSelection& selection, const std::u16string& fn,
                    linecolor::TJwwSink& edit, std::unique_ptr<TAnswerFile>& file) {
  const TJGdata start = TJGdata::TInternal::Copy(out);
  for (bool settled = false;; settled = true) {
    file.reset();
    file = std::make_unique<TAnswerFile>(fn);
    TJGdata in = TJGdata::TInternal::Copy(start);
    TPass pass(in, out, edit, *file, settled);
    auto sink = SinkOf([&pass](auto kind, auto& r) { pass.Take<decltype(kind)>(r); });
    if (selection.State() == TJGdata::TTempRead::Read && !selection.ReadInto(in, sink))
      return TAnswerState::Unreadable;
    pass.End();
    if (!SameSettings(in, out)) {
      if (settled) return TAnswerState::Unreadable;
      CopySettings(out, in);
      continue;
    }
    selection.Close();
    return file->Flush(out, true) ? TAnswerState::Ready : TAnswerState::NotSaved;
  }
}

}  // namespace

TJwwAnswer::TJwwAnswer() = default;
TJwwAnswer::TJwwAnswer(TJwwAnswer&&) noexcept = default;
TJwwAnswer& TJwwAnswer::operator=(TJwwAnswer&&) noexcept = default;
TJwwAnswer::~TJwwAnswer() = default;

TAnswerState TJwwAnswer::Commit() {
  if (state_ != TAnswerState::Ready) return state_;
  state_ = file_->Commit() ? TAnswerState::Saved : TAnswerState::NotSaved;
  file_.reset();
  return state_;
}

TJwwAnswer AnswerTempFile(TJGdata& out, const std::u16string& fn, linecolor::TJwwSink& edit) {
  TJwwAnswer answer;
  std::unique_ptr<TAnswerFile> file;
  const bool noMemory = RanOutOfMemory([&] {
    try {
      // Without the code page whole, text would be read or written as '?'.
      if (!platform::AnsiReady()) {
        answer.state_ = TAnswerState::NoCodePage;
        return;
      }
      TSelection selection(fn);
      answer.read_ = selection.State();
      answer.state_ = answer.read_ == TJGdata::TTempRead::Unreadable
                          ? TAnswerState::Unreadable
                          : Answer(out, selection, fn, edit, file);
    } catch (const TStop& stop) {
      answer.state_ = stop.state;
    }
  });
  if (noMemory) {
    answer.state_ = TAnswerState::NoMemory;
    answer.read_ = TJGdata::TTempRead::NoMemory;
  } else if (answer.state_ == TAnswerState::Unreadable) {
    answer.read_ = TJGdata::TTempRead::Unreadable;
  }
  TJGdata::TInternal::SetLastRead(out, answer.read_);
  if (answer.state_ == TAnswerState::Ready) answer.file_ = std::move(file);
  return answer;
}

}  // namespace linecolor

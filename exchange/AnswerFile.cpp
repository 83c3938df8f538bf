#include "exchange/AnswerFile.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/MemLinesInternal.h"
#include "exchange/OutputLines.h"
#include "platform/Files.h"

namespace {

// A piece goes to the file once the buffer holds this many bytes: large
// enough that a write costs little, small beside any drawing worth counting.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

// The answer's lines moved from t_Mem to the file.
class TPieces {
 public:
  TPieces(TJGdata& d, platform::TFileReplace& file) : d_(d), file_(file) {}

  // The lines so far, once there are enough of them (or all when last).
  bool Flush(bool last) {
    if (!last && TMemLines::TInternal::Bytes(d_.t_Mem) < kPieceBytes) return true;
    if (SavedLines(d_) == 0 && (!last || written_)) return true;
    std::string scratch;
    if (!file_.Write(SavedAnswer(d_, scratch, !written_))) return false;
    written_ = true;
    // The room stays for the next piece.
    d_.t_Mem.resize(0);
    d_.t_MemN = 0;
    return true;
  }

 private:
  TJGdata& d_;
  platform::TFileReplace& file_;
  bool written_ = false;
};

}  // namespace

TAnswerSaved SaveKeptAnswer(TJGdata& d, const std::u16string& fn) {
  const std::unique_ptr<platform::TFileReplace> file =
      fn.empty() ? nullptr : platform::BeginFileReplace(fn);
  if (!file) {
    if (d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0) == TJGdata::TWriteBack::Escaped)
      return TAnswerSaved::Escaped;
    return d.SaveTempFile(fn) ? TAnswerSaved::Saved : TAnswerSaved::NotSaved;
  }
  TPieces pieces(d, *file);
  bool failed = false;
  const auto between = [&] { return !(failed = !pieces.Flush(false)); };
  if (WriteBackKept(d, between) == TJGdata::TWriteBack::Escaped) return TAnswerSaved::Escaped;
  if (failed || !pieces.Flush(true)) return TAnswerSaved::NotSaved;
  return file->Commit() == platform::WriteResult::Written ? TAnswerSaved::Saved
                                                          : TAnswerSaved::NotSaved;
}

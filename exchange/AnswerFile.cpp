#include "exchange/AnswerFile.h"

#include <utility>

#include "exchange/MemLinesInternal.h"
#include "exchange/OutputLines.h"

namespace {

// A piece goes to the file once the buffer holds this many bytes: large
// enough that a write costs little, small beside any drawing worth counting.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

}  // namespace

namespace linecolor {

TAnswerFile::TAnswerFile(std::u16string fn)
    : fn_(std::move(fn)), file_(fn_.empty() ? nullptr : platform::BeginFileReplace(fn_)) {}

TAnswerFile::~TAnswerFile() = default;

bool TAnswerFile::Write(std::string_view bytes) {
  if (failed_) return false;
  if (file_) {
    failed_ = !file_->Write(bytes);
  } else {
    whole_.append(bytes);
  }
  return !failed_;
}

bool TAnswerFile::Flush(TJGdata& d, bool last) {
  if (!last && TMemLines::TInternal::Bytes(d.t_Mem) < kPieceBytes) return !failed_;
  if (SavedLines(d) == 0 && (!last || written_)) return !failed_;
  std::string scratch;
  if (!Write(SavedAnswer(d, scratch, !written_))) return false;
  written_ = true;
  // The room stays for the next piece.
  d.t_Mem.resize(0);
  d.t_MemN = 0;
  return true;
}

bool TAnswerFile::Commit() {
  if (failed_ || committed_) return false;
  committed_ = true;
  if (file_) return file_->Commit() == platform::WriteResult::Written;
  return platform::WriteFileBytes(fn_, whole_) == platform::WriteResult::Written;
}

}  // namespace linecolor

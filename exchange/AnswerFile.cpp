#include "exchange/AnswerFile.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "exchange/JwwGaibuInternal.h"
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

// The writing thread and what the reading thread tells it. The reader
// publishes how many index entries it has read after each piece of lines;
// the writer takes an entry only below that count, when its records can no
// longer change, and the arrays stay where they are while it runs (the
// reader stops it before they would move).
class TAnswerAsRead final : public TJGdata::TInternal::TWatch {
 public:
  TAnswerAsRead(std::u16string fn, TRecolour recolour)
      : fn_(std::move(fn)), recolour_(std::move(recolour)) {}
  TAnswerAsRead(const TAnswerAsRead&) = delete;
  TAnswerAsRead& operator=(const TAnswerAsRead&) = delete;
  ~TAnswerAsRead() { Stop(); }

  void Counted(TJGdata&, std::size_t settled, std::size_t total) override {
    settled_ = settled;
    total_ = total;
    counted_ = true;
  }

  void Read(TJGdata& d, std::size_t through) override {
    if (!counted_ || stopped_) return;
    const bool last = through >= total_;
    if (!writer_.joinable() && (last || (through >= settled_ && CurrentValuesRead(d)))) {
      Start(d);
      early_ = !last;
    }
    if (!writer_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      published_ = d.EntN;
      finished_ = last;
    }
    more_.notify_one();
  }

  void Stop() override {
    if (!writer_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      abandoned_ = true;
    }
    more_.notify_one();
    writer_.join();
    stopped_ = true;
  }

  bool StartedEarly() const { return early_; }

  // The new file is ended with the answer: committed, or given up.
  std::optional<TAnswerSaved> Finish() {
    if (!writer_.joinable()) return std::nullopt;
    writer_.join();
    const std::unique_ptr<platform::TFileReplace> file = std::move(file_);
    if (error_) std::rethrow_exception(error_);
    if (!result_) return std::nullopt;
    if (*result_ == TJGdata::TWriteBack::Escaped) return TAnswerSaved::Escaped;
    if (failed_) return TAnswerSaved::NotSaved;
    if (!file) return out_->SaveTempFile(fn_) ? TAnswerSaved::Saved : TAnswerSaved::NotSaved;
    if (!pieces_->Flush(true)) return TAnswerSaved::NotSaved;
    return file->Commit() == platform::WriteResult::Written ? TAnswerSaved::Saved
                                                            : TAnswerSaved::NotSaved;
  }

 private:
  // The first line of each current value has been read (S_Opening, the
  // rules and the text font take them); a file that lacks one waits for
  // its end.
  static bool CurrentValuesRead(const TJGdata& d) {
    const auto& w = TJGdata::TInternal::Running(d);
    return !w.FlgLGrp && !w.FlgLay && !w.FlgCol && !w.FlgLtp && !w.FlgWid && !w.FlgMjs &&
           !d.CurFont.empty();
  }

  // On the reading thread, between two lines: the writer's own model of
  // the settings, and the records over the room they will have.
  void Start(TJGdata& d) {
    out_ = TJGdata::TInternal::SettingsOf(d);
    model_ = TModelView::Reserved(d);
    try {
      writer_ = std::thread([this] { Write(); });
    } catch (const std::system_error&) {  // no thread to be had: answered after the read
      stopped_ = true;
    }
  }

  void Write() {
    try {
      file_ = fn_.empty() ? nullptr : platform::BeginFileReplace(fn_);
      out_->S_Opening();
      if (file_) pieces_.emplace(*out_, *file_);
      const std::function<bool(int32_t)> has = [this](int32_t i) { return Has(i); };
      const std::function<bool()> between = [this] {
        if (abandoned_.load(std::memory_order_relaxed)) return false;
        failed_ = pieces_ && !pieces_->Flush(false);
        return !failed_;
      };
      result_ = WriteBackKeptAsRead(*out_, model_, has, between);
    } catch (...) {
      error_ = std::current_exception();
    }
  }

  // Whether entry i exists, waiting until the reader has passed it or
  // ended; each entry is recoloured as it first becomes the writer's.
  bool Has(int32_t i) {
    if (i < taken_) return true;
    int32_t now = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      more_.wait(lock, [&] { return published_ > i || finished_ || abandoned_; });
      if (abandoned_) return false;
      now = published_;
    }
    for (; taken_ < now; ++taken_) {
      if (recolour_) recolour_(*out_, model_, model_.entries[static_cast<size_t>(taken_)]);
    }
    return i < taken_;
  }

  const std::u16string fn_;
  const TRecolour recolour_;
  // The reading thread's own.
  bool counted_ = false, stopped_ = false, early_ = false;
  std::size_t settled_ = 0, total_ = 0;
  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable more_;
  int32_t published_ = 0;
  bool finished_ = false;
  std::atomic<bool> abandoned_ = false;
  // Set before the writer starts, or by it and read once it has ended.
  std::unique_ptr<TJGdata> out_;
  TModelView model_;
  std::thread writer_;
  std::unique_ptr<platform::TFileReplace> file_;
  std::optional<TPieces> pieces_;
  std::optional<TJGdata::TWriteBack> result_;
  std::exception_ptr error_;
  bool failed_ = false;
  int32_t taken_ = 0;  // the writer's: entries recoloured and free to write
};

TReadAndAnswer ReadAndAnswer(TJGdata& d, const std::u16string& fn, TRecolour recolour) {
  TPendingAnswer answer(new TAnswerAsRead(fn, std::move(recolour)));
  const TJGdata::TTempRead read = TJGdata::TInternal::Read(d, fn, answer.get());
  if (read != TJGdata::TTempRead::Read) answer.reset();
  const bool alongside = answer && answer->StartedEarly();
  return {read, std::move(answer), alongside};
}

std::optional<TAnswerSaved> FinishAnswer(TAnswerAsRead& answer) { return answer.Finish(); }

void TAnswerAsReadEnd::operator()(TAnswerAsRead* answer) const { delete answer; }

// The window of TForm1 as the form sees it: a few calls into the window and
// the four events it delivers back. Windows implements it with a real Win32
// window; without a window system the headless form below stands in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <linecolor/fields/TextFile.h>  // ToUtf8
#include "app/Failure.h"

// Title bar and task-bar text of the window and of the application.
inline constexpr std::u16string_view kFormCaption = u"Sorvik - 線色変換";

// Whatever raised an event; the handlers ignore it.
struct TObject;

// What the window says of a failure that stops a run without an answer (the
// exchange file is then as the host wrote it), in words the user can act on.
constexpr std::u16string_view FailureMessage(TFailure failure) {
  switch (failure) {
    case TFailure::NoMemory:
      return u"メモリが足りないため、線色を変換できませんでした。図面は変更されていません。"
             u"ほかのプログラムを閉じるか、選択する図形を減らしてから、もう一度実行してください。";
    case TFailure::Unreadable:
      return u"JWC_TEMP.TXT を読み込めなかったため、線色を変換できませんでした。"
             u"図面は変更されていません。ほかのプログラムがこのファイルを使っていないかを"
             u"確かめてから、もう一度実行してください。";
    case TFailure::NotSaved:
      return u"変換した結果を JWC_TEMP.TXT に保存できなかったため、図面は変更されていません。"
             u"linecolor.exe のあるフォルダに書き込めるか、JWC_TEMP.TXT が読み取り専用に"
             u"なっていないか、ディスクに空きがあるかを確かめてから、もう一度実行してください。";
    case TFailure::NoCodePage:
      return u"文字コードの変換表を用意できなかったため、線色を変換できませんでした。"
             u"図面は変更されていません。ほかのプログラムを閉じてメモリを空けてから、"
             u"もう一度実行してください。";
    case TFailure::Unexpected:
      break;
  }
  return u"予期しないエラーのため、線色を変換できませんでした。図面は変更されていません。"
         u"もう一度実行してください。";
}

// The label of a window that stays open after a failure.
inline constexpr std::u16string_view kFailureLabel = u"図面は変更されていません";

// What the window does once the close handler has run.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The handlers a window calls, on its own thread, in the order the events
// happen.
class TFormEvents {
 public:
  virtual void FormShow(TObject* Sender) = 0;
  virtual void FormClose(TObject* Sender, TCloseAction& Action) = 0;
  virtual void Button1Click(TObject* Sender) = 0;
  virtual void Button2Click(TObject* Sender) = 0;

 protected:
  ~TFormEvents() = default;
};

class TFormWindow {
 public:
  virtual ~TFormWindow() = default;

  // The form hands itself over once, before the window is shown.
  virtual void Attach(TFormEvents& events) = 0;

  virtual void Minimize() = 0;
  virtual void SetLabelText(std::u16string_view text) = 0;

  // Screen position of the normal (not minimised) window.
  virtual int32_t GetLeft() const = 0;
  virtual int32_t GetTop() const = 0;
  virtual void SetLeft(int32_t left) = 0;
  virtual void SetTop(int32_t top) = 0;

  // Runs FormClose before returning; unless the handler set caNone the
  // window is then closed, which ends the program's event loop.
  virtual void Close() = 0;

  // Tells the user that the run stopped without an answer; the window then
  // stays open, with the cancel button as its default, until the user
  // closes it.
  virtual void ShowFailure(TFailure failure) = 0;
};

// A window nobody can see or click: plain values, and an event loop that
// only shows the form. Should the start-up sequence fail to close it, no
// user is there to choose, so it ends the way the cancel button would and
// leaves the exchange file as the host wrote it.
class THeadlessWindow final : public TFormWindow {
 public:
  void Attach(TFormEvents& events) override { events_ = &events; }
  void Minimize() override { minimized_ = true; }
  void SetLabelText(std::u16string_view text) override { label_ = text; }
  int32_t GetLeft() const override { return left_; }
  int32_t GetTop() const override { return top_; }
  void SetLeft(int32_t left) override { left_ = left; }
  void SetTop(int32_t top) override { top_ = top; }

  void Close() override {
    if (closed_ || events_ == nullptr) return;
    TCloseAction action = TCloseAction::caHide;
    events_->FormClose(nullptr, action);
    if (action != TCloseAction::caNone) closed_ = true;
  }

  // Nobody sees the window: the message goes to stderr.
  void ShowFailure(TFailure failure) override {
    failure_ = failure;
    const std::string text = linecolor::ToUtf8(FailureMessage(failure));
    std::fputs("linecolor: ", stderr);
    std::fputs(text.c_str(), stderr);
    std::fputs("\n", stderr);
  }

  // The event loop: the show event, then, if the window is still open, the
  // cancel button. An error that escapes a handler is told as a failure is,
  // in the same words, and the loop goes on. Exit code 0.
  int Run() {
    if (events_ == nullptr) return 0;
    Deliver([this] { events_->FormShow(nullptr); });
    if (!closed_) Deliver([this] { events_->Button2Click(nullptr); });
    return 0;
  }

  bool Minimized() const { return minimized_; }
  const std::optional<TFailure>& Failure() const { return failure_; }
  const std::u16string& LabelText() const { return label_; }
  bool Closed() const { return closed_; }

 private:
  template <class F>
  void Deliver(F&& handler) {
    try {
      handler();
    } catch (...) {
      try {
        ShowFailure(FailureOf(std::current_exception()));
      } catch (...) {  // nothing left to tell it with
      }
    }
  }

  TFormEvents* events_ = nullptr;
  std::optional<TFailure> failure_;
  bool minimized_ = false;
  bool closed_ = false;
  std::u16string label_ = u"LabelM";  // the design text until start-up empties it
  int32_t left_ = 0;
  int32_t top_ = 0;
};

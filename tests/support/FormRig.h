// TForm1 with a fake window and a fake process in a scratch directory.
// Header only: shared by test_app.cpp and test_app_posix.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "app/FormWindow.h"
#include "app/Unit1.h"
#include "tests/support/Support.h"

namespace testsupport {

// Records what the form asks of its window; Close runs the close handler as
// a real window does.
class FakeWindow final : public TFormWindow {
 public:
  std::vector<std::string> calls;
  std::function<void()> beforeClose;  // looks at the form as Close begins

  void Attach(TFormEvents& events) override { events_ = &events; }
  void Minimize() override { calls.push_back("minimize"); }
  void SetLabelText(std::u16string_view text) override {
    calls.push_back("label " + ToUtf8(std::u16string(text)));
  }
  int32_t GetLeft() const override { return left_; }
  int32_t GetTop() const override { return top_; }
  void SetLeft(int32_t v) override {
    left_ = v;
    calls.push_back("left " + std::to_string(v));
  }
  void SetTop(int32_t v) override {
    top_ = v;
    calls.push_back("top " + std::to_string(v));
  }
  void Close() override {
    calls.push_back("close");
    if (beforeClose) beforeClose();
    TCloseAction action = TCloseAction::caHide;
    events_->FormClose(nullptr, action);
    if (action == TCloseAction::caNone) calls.push_back("stays open");
  }
  void ShowFailure(TFailure failure) override {
    const auto word = [](TFailure f) -> std::string {
      switch (f) {
        case TFailure::NoMemory:
          return ": no memory";
        case TFailure::Unreadable:
          return ": unreadable";
        case TFailure::NotSaved:
          return ": not saved";
        case TFailure::NoCodePage:
          return ": no code page";
        case TFailure::Unexpected:
          break;
      }
      return "";
    };
    calls.push_back("failure" + word(failure));
  }

  // Sets the position without logging it, as a user moving the window.
  void MoveTo(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
  }

 private:
  TFormEvents* events_ = nullptr;
  int32_t left_ = 0;
  int32_t top_ = 0;
};

// A form in a scratch directory: the program is <dir>/<exeName>, its
// parameters are params.
struct FormRig {
  TempDir dir;
  FakeWindow* window = nullptr;
  std::unique_ptr<TForm1> form;
  // The parameter numbers the form asked for, in order.
  std::shared_ptr<std::vector<int>> paramsAsked = std::make_shared<std::vector<int>>();

  explicit FormRig(std::vector<std::string> params = {}, const std::string& exeName = "linecolor") {
    auto w = std::make_unique<FakeWindow>();
    window = w.get();
    const std::u16string exe = dir.file16(exeName);
    TProcessInfo process{[exe] { return exe; },
                         [params, asked = paramsAsked](int n) {
                           asked->push_back(n);
                           return n >= 1 && static_cast<size_t>(n) <= params.size()
                                      ? FromUtf8(params[static_cast<size_t>(n) - 1])
                                      : std::u16string();
                         }};
    form = std::make_unique<TForm1>(std::move(w), std::move(process));
  }

  std::string TempPath() const { return dir.file("JWC_TEMP.TXT"); }
  std::string DatPath() const { return dir.file("linecolor.dat"); }

  // The answer the program leaves for the selection: written, the form
  // shown, the file read back.
  std::string AnswerTo(const std::string& selection) {
    WriteBytes(TempPath(), selection);
    form->FormShow(nullptr);
    return ReadBytes(TempPath());
  }
};

}  // namespace testsupport

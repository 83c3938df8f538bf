// The program's one window, TForm1: the start-up and close sequences that
// read the host's selection, recolour it by one of five rules and write it
// back, and the position file that keeps the window's place between runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwStream.h>
#include "app/Failure.h"
#include "app/FormWindow.h"

// What the form asks of the running process. The program takes the real
// answers from the platform layer; tests give a path and parameters of
// their own.
struct TProcessInfo {
  // nullopt when the system cannot tell.
  std::function<std::optional<std::u16string>()> ExecutablePath;
  std::function<std::u16string(int)> ParamStr;  // n-th parameter, 1-based
};

// The process as the platform layer reports it.
TProcessInfo PlatformProcess();

// Whether an entity's attribute is chosen, given the current layer group
// and layer.
using TLayerTest = bool (*)(const TJwwEntAttr& r, int32_t curLGrp, int32_t curLay);

class TForm1 final : public TFormEvents {
  // Test-only peer that calls the private rules.
  friend struct TForm1Probe;

 public:
  std::u16string AppPath;       // program directory with its trailing separator
  std::u16string DatFile;       // position file: the program path with ".dat"
  bool OKflag = false;          // the close sequence writes the answer
  std::unique_ptr<TJGdata> JG;  // created by FormShow, freed by FormClose

  explicit TForm1(std::unique_ptr<TFormWindow> window, TProcessInfo process = PlatformProcess());
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The window's position; the window holds it.
  int32_t Left() const { return Window->GetLeft(); }
  int32_t Top() const { return Window->GetTop(); }
  void SetLeft(int32_t left) { Window->SetLeft(left); }
  void SetTop(int32_t top) { Window->SetTop(top); }

  void FormShow(TObject* Sender) override;
  void FormClose(TObject* Sender, TCloseAction& Action) override;
  void Button1Click(TObject* Sender) override;
  void Button2Click(TObject* Sender) override;

  void OpenDatFile();
  void SaveDatFile();

 private:
  void ConvCurLay(int32_t col);
  void ConvOtherLay(int32_t col);
  void ConvNotCurLay(int32_t col);
  void ConvCurLGrp(int32_t col);
  void ConvOtherLGrp(int32_t col);
  // The walk the five rules share; they differ only in the test.
  void ConvSelected(int32_t col, TLayerTest selected);
  // Runs rule 1..5; any other mode changes nothing.
  void ConvByMode(int32_t mode, int32_t col);
  // The colour and the rule the program was started with.
  std::pair<int32_t, int32_t> Parameters();
  // The two halves of the work: the selection read and its answer written
  // beside it, then the answer put in the file's place.
  void StartUp();
  void CommitAnswer();
  // Runs a step; any error ends the run without an answer (Fail).
  template <class Step>
  bool Guarded(Step&& step);
  void Fail(TFailure failure);
  bool Failed = false;  // a step failed: no answer is written any more

  std::unique_ptr<TFormWindow> Window;
  TProcessInfo Process;
  std::optional<std::pair<int32_t, int32_t>> Params;  // read once
  // The answer written as the selection was read, until it is put in the
  // file's place or given up.
  linecolor::TJwwAnswer Answer;
};

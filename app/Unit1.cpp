#include "app/Unit1.h"

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/JwwStream.h>
#include <linecolor/fields/MyFunc.h>
#include <linecolor/fields/TextFile.h>
#include <linecolor/platform/Platform.h>

namespace {

constexpr std::u16string_view kTempFileName = u"JWC_TEMP.TXT";
constexpr int32_t kDefaultPos = 50;

// path with the extension of its file name replaced by ext, or ext appended
// when the file name has none.
std::u16string ChangeFileExt(const std::u16string& path, std::u16string_view ext) {
  const size_t nameStart = path.find_last_of(platform::PathDelimiters());
  const size_t dot = path.find_last_of(u'.');
  const bool inName =
      dot != std::u16string::npos && (nameStart == std::u16string::npos || dot > nameStart);
  std::u16string out = path.substr(0, inName ? dot : path.size());
  out += ext;
  return out;
}

bool InCurLay(const TJwwEntAttr& r, int32_t lgrp, int32_t lay) {
  return r.LGrp == lgrp && r.Lay == lay;
}
bool InOtherLay(const TJwwEntAttr& r, int32_t lgrp, int32_t lay) {
  return r.LGrp == lgrp && r.Lay != lay;
}
bool NotInCurLay(const TJwwEntAttr& r, int32_t lgrp, int32_t lay) {
  return r.LGrp != lgrp || r.Lay != lay;
}
bool InCurLGrp(const TJwwEntAttr& r, int32_t lgrp, int32_t) { return r.LGrp == lgrp; }
bool InOtherLGrp(const TJwwEntAttr& r, int32_t lgrp, int32_t) { return r.LGrp != lgrp; }

// The test of rule mode (1..5); null for any other mode, which changes
// nothing.
TLayerTest RuleTest(int32_t mode) {
  static constexpr std::array<TLayerTest, 5> kTests = {InCurLay, InOtherLay, NotInCurLay, InCurLGrp,
                                                       InOtherLGrp};
  if (mode < 1 || mode > static_cast<int32_t>(kTests.size())) return nullptr;
  return kTests[static_cast<size_t>(mode) - 1];
}

// A rule's change to one record. Blocks keep their colour under every
// rule. A dimension's three attribute records are tested each on its own.
// A text keeps its type only when the type already carries the new
// colour; otherwise it becomes a text of direct sizes, which it keeps.
struct TRecolourBy {
  TLayerTest selected;
  int32_t col;
  const TJGdata& settings;  // the current layer group and layer, the text types

  void Attr(TJwwEntAttr& att) const {
    if (selected(att, settings.CurLGrp, settings.CurLay)) att.Col = col;
  }
  void Text(TJwwEntText& t) const {
    if (!selected(t.att, settings.CurLGrp, settings.CurLay)) return;
    const bool keepType =
        t.cn >= 1 && t.cn <= 10 && settings.Mojisyu[static_cast<size_t>(t.cn)].C == col;
    if (!keepType) t.cn = 0;
    t.att.Col = col;
  }
  template <class Rec>
  void operator()(Rec& r) const {
    if constexpr (std::is_same_v<Rec, TJwwEntText>) {
      Text(r);
    } else if constexpr (std::is_same_v<Rec, TJwwEntDim>) {
      Attr(r.att);
      Attr(r.lin.att);
      Text(r.txt);
    } else if constexpr (!std::is_same_v<Rec, TJwwEntBlk>) {
      Attr(r.att);
    }
  }
};

}  // namespace

TProcessInfo PlatformProcess() {
  return TProcessInfo{platform::ExecutablePath, platform::ParamStr};
}

TForm1::TForm1(std::unique_ptr<TFormWindow> window, TProcessInfo process)
    : Window(std::move(window)), Process(std::move(process)) {
  Window->Attach(*this);
}

// A step that fails ends the run without an answer: the window says why and
// stays open until the user closes it, and whatever the user then presses,
// the exchange file stays as the host wrote it. False when the step failed.
template <class Step>
bool TForm1::Guarded(Step&& step) {
  try {
    step();
    return !Failed;
  } catch (...) {
    Fail(FailureOf(std::current_exception()));
  }
  return false;
}

void TForm1::Fail(TFailure failure) {
  Failed = true;
  OKflag = false;
  Answer = {};
  JG.reset();  // a half-read model or a half-built answer; and its memory
  try {
    Window->ShowFailure(failure);
  } catch (...) {  // nothing left to tell it with; the file is safe anyway
  }
}

void TForm1::FormShow(TObject*) {
  if (Guarded([this] { StartUp(); })) Window->Close();
}

void TForm1::StartUp() {
  // Without the program's own directory there is no exchange file to answer
  // and no place for the position: every path stays empty, which names no
  // file, and the working directory, which may hold someone else's files, is
  // never used in its place.
  const std::optional<std::u16string> exe = Process.ExecutablePath();
  const std::optional<std::u16string> dir = platform::ProgramDirectory(exe);
  AppPath = dir.value_or(std::u16string());
  DatFile = dir ? ChangeFileExt(*exe, u".dat") : std::u16string();
  OpenDatFile();
  Window->Minimize();
  Window->SetLabelText(u"");
  OKflag = !AppPath.empty();
  JG = std::make_unique<TJGdata>();
  if (OKflag) {
    // The opening comes from the settings the host wrote, before any
    // recolouring; each entity is recoloured by the rule as it is read and
    // written to a new file beside the selection.
    const auto [col, mode] = Parameters();
    const TLayerTest test = RuleTest(mode);
    auto rule = linecolor::SinkOf([&, col = col](auto, auto& r) {
      if (test != nullptr) TRecolourBy{test, col, *JG}(r);
    });
    Answer = linecolor::AnswerTempFile(*JG, AppPath + std::u16string(kTempFileName), rule);
    // A file that is there but cannot be read must not be answered with an
    // empty selection: the host would replace the user's entities by
    // nothing. Escape gives the answer up, as the user asked.
    if (const std::optional<TFailure> failure = FailureOf(Answer.State())) return Fail(*failure);
    OKflag = Answer.State() == linecolor::TAnswerState::Ready;
  }
  JG->S_Init();
}

void TForm1::FormClose(TObject*, TCloseAction& Action) {
  if (OKflag && JG && !Guarded([this] { CommitAnswer(); })) {
    Action = TCloseAction::caNone;  // open, to say why; closing it ends the run
    return;
  }
  Answer = {};
  JG.reset();
  SaveDatFile();
}

// The answer replaces the file whole, or the file stays as the host wrote
// it and the user is told.
void TForm1::CommitAnswer() {
  if (const std::optional<TFailure> failure = FailureOf(Answer.Commit())) Fail(*failure);
}

// Read once, the colour first.
std::pair<int32_t, int32_t> TForm1::Parameters() {
  if (!Params) {
    const int32_t col = StrToIntZ(Process.ParamStr(1));
    Params.emplace(col, StrToIntZ(Process.ParamStr(2)));
  }
  return *Params;
}

// After a failure there is no model to write: OK then leaves the file as
// the host wrote it, as the cancel button does.
void TForm1::Button1Click(TObject*) {
  OKflag = !Failed;
  Window->Close();
}

void TForm1::Button2Click(TObject*) {
  OKflag = false;
  Window->Close();
}

void TForm1::OpenDatFile() {
  SetLeft(kDefaultPos);
  SetTop(kDefaultPos);
  if (!FileExistsZ(DatFile)) return;
  std::vector<std::u16string> lines;
  try {
    lines = linecolor::ReadTextLines(DatFile, 2);
  } catch (const std::exception&) {  // memory ran out: the defaults stay
    return;
  }
  if (!lines.empty()) SetLeft(StrToIntZ(lines[0]));
  if (lines.size() > 1) SetTop(StrToIntZ(lines[1]));
}

// The place of the window is worth no message: memory running out here
// leaves the old position file.
void TForm1::SaveDatFile() {
  try {
    const std::array<std::u16string, 2> lines = {IntToStrS(Left()), IntToStrS(Top())};
    linecolor::WriteTextLines(DatFile, lines);
  } catch (const std::exception&) {
  }
}

void TForm1::ConvByMode(int32_t mode, int32_t col) {
  if (const TLayerTest test = RuleTest(mode)) ConvSelected(col, test);
}

void TForm1::ConvCurLay(int32_t col) { ConvSelected(col, InCurLay); }
void TForm1::ConvOtherLay(int32_t col) { ConvSelected(col, InOtherLay); }
void TForm1::ConvNotCurLay(int32_t col) { ConvSelected(col, NotInCurLay); }
void TForm1::ConvCurLGrp(int32_t col) { ConvSelected(col, InCurLGrp); }
void TForm1::ConvOtherLGrp(int32_t col) { ConvSelected(col, InOtherLGrp); }

void TForm1::ConvSelected(int32_t col, TLayerTest selected) {
  TJGdata& d = *JG;
  const TRecolourBy recolour{selected, col, d};
  kinds::ForEachKind([&](auto k) {
    for (auto& r : kinds::InUse<decltype(k)>(d)) recolour(r);
  });
}

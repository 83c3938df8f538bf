// TForm1 with a fake window and a fake process: the start-up and close
// sequences, the position file, the command line and the five rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "app/FormWindow.h"
#include "app/Unit1.h"
#include "tests/Probe.h"
#include "tests/support/Bom.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/FormRig.h"
#include "tests/support/Records.h"
#include "tests/support/Support.h"

struct TForm1Probe {
  static void StartUp(TForm1& f) { f.StartUp(); }
  static void ConvByMode(TForm1& f, int32_t mode, int32_t c) { f.ConvByMode(mode, c); }
  static void ConvCurLay(TForm1& f, int32_t c) { f.ConvCurLay(c); }
  static void ConvOtherLay(TForm1& f, int32_t c) { f.ConvOtherLay(c); }
  static void ConvNotCurLay(TForm1& f, int32_t c) { f.ConvNotCurLay(c); }
  static void ConvCurLGrp(TForm1& f, int32_t c) { f.ConvCurLGrp(c); }
  static void ConvOtherLGrp(TForm1& f, int32_t c) { f.ConvOtherLGrp(c); }
};

namespace {

namespace fs = std::filesystem;
using P = TJGdataProbe;
using testsupport::FormRig;
using testsupport::FromUtf8;
using testsupport::kBom;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Lines as the answer holds them in the ANSI code page: each ended by CR LF.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::string Utf16LE(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

std::string Utf16BE(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

TJwwEntAttr Attr(int32_t lgrp, int32_t lay, int32_t col) {
  TJwwEntAttr a;
  a.IPNo = 4;
  a.LGrp = lgrp;
  a.Lay = lay;
  a.Col = col;
  a.Ltp = 2;
  a.Wid = 3;
  a.Attr = 16;
  return a;
}

void AddLine(TJGdata& d, TJwwEntAttr att, double y) {
  auto& r = P::AppendEnt(d, KIND_LINE, d.EntLine, d.EntLineN);
  r.att = att;
  r.x2 = 1;
  r.y1 = r.y2 = y;
}

// ---------------------------------------------------------------------------
// Paths

struct PathCase {
  std::string exe;     // relative to the scratch directory
  std::string subdir;  // directory to create first, "" for none
  std::string appDir;  // expected AppPath, relative, with trailing "/"
  std::string dat;     // expected DatFile, relative
};

TEST(FormPaths, AppPathAndDatFileFollowTheExecutable) {
  const PathCase cases[] = {
      {"linecolor", "", "", "linecolor.dat"},
      {"linecolor.exe", "", "", "linecolor.dat"},
      {"tools.v2/linecolor", "tools.v2", "tools.v2/", "tools.v2/linecolor.dat"},
      {"prog.tar.gz", "", "", "prog.tar.dat"},
      {".hidden", "", "", ".dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe);
    FormRig rig({}, c.exe);
    if (!c.subdir.empty()) fs::create_directory(rig.dir.file(c.subdir));
    rig.form->FormShow(nullptr);
    const std::string base = rig.dir.path() + "/";
    EXPECT_EQ(rig.form->AppPath, FromUtf8(base + c.appDir));
    EXPECT_EQ(rig.form->DatFile, FromUtf8(base + c.dat));
    // The answer lands beside the program, the position under DatFile.
    EXPECT_TRUE(fs::is_regular_file(base + c.appDir + "JWC_TEMP.TXT"));
    EXPECT_TRUE(fs::is_regular_file(base + c.dat));
  }
}

// Without a directory of its own (the system cannot tell the program's
// path, or gives one without a directory) the program touches no file, not
// in the working directory either, which may hold someone else's files.
TEST(FormPaths, WithoutAProgramDirectoryNoFileIsTouched) {
  const std::optional<std::u16string> paths[] = {std::nullopt, u"linecolor"};
  for (const auto& exe : paths) {
    SCOPED_TRACE(exe ? "a path without a directory" : "no path");
    TempDir work;
    WriteBytes(work.file("JWC_TEMP.TXT"), "ci 0 0 5\r\n");
    WriteBytes(work.file("linecolor.dat"), "1\r\n2\r\n");
    const fs::path before = fs::current_path();
    fs::current_path(work.path());
    auto window = std::make_unique<THeadlessWindow>();
    THeadlessWindow& loop = *window;
    TForm1 form(std::move(window),
                TProcessInfo{[exe] { return exe; }, [](int) { return std::u16string(u"1"); }});
    const int code = loop.Run();
    fs::current_path(before);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loop.Closed());
    EXPECT_TRUE(form.AppPath.empty());
    EXPECT_TRUE(form.DatFile.empty());
    EXPECT_EQ(ReadBytes(work.file("JWC_TEMP.TXT")), "ci 0 0 5\r\n");
    EXPECT_EQ(ReadBytes(work.file("linecolor.dat")), "1\r\n2\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 2);
  }
}

// ---------------------------------------------------------------------------
// Start-up sequence

TEST(FormShow, RunsTheStartUpStepsInOrderAndClosesOnce) {
  FormRig rig;
  WriteBytes(rig.DatPath(), "120\r\n80\r\n");
  bool okAtClose = false;
  bool modelAtClose = false;
  rig.window->beforeClose = [&] {
    okAtClose = rig.form->OKflag;
    modelAtClose = rig.form->JG != nullptr;
  };
  rig.form->FormShow(nullptr);
  const std::vector<std::string> expected = {"left 50",  "top 50", "left 120", "top 80",
                                             "minimize", "label ", "close"};
  EXPECT_EQ(rig.window->calls, expected);
  EXPECT_TRUE(okAtClose);
  EXPECT_TRUE(modelAtClose);
  EXPECT_EQ(rig.form->JG, nullptr);  // freed by the close sequence
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "120\r\n80\r\n");
}

// The parameters are read once, colour first: by the start-up sequence,
// which writes the answer as it reads, or else by the close sequence.
TEST(FormShow, ParametersAreReadOnceColourFirst) {
  for (const bool file : {true, false}) {
    SCOPED_TRACE(file ? "a selection" : "no selection");
    FormRig rig({"7", "1"});
    if (file) WriteBytes(rig.TempPath(), "lg1\r\nly2\r\nlc3\r\n0 0 10 0\r\n");
    rig.form->FormShow(nullptr);
    EXPECT_EQ(*rig.paramsAsked, (std::vector<int>{1, 2}));
  }
}

// The answer written as the selection is read is the answer of the close
// sequence on the model read whole: the opening, the rule, every entity
// written back as it was read.
TEST(FormShow, AnswerWrittenAsTheSelectionIsReadIsTheAnswerOfTheModel) {
  std::string selection = "lg1\r\nly2\r\nlc3\r\nlt1\r\nlw0\r\ncn$<Sorvik>\r\ncn2\r\n";
  selection += "hcc 7 7 7 7 7 7 7 7 7 7\r\n";
  for (int k = 0; k < 120'000; ++k) {
    if (k % 7 == 0) selection += "ly" + std::to_string(k % 3) + "\r\n";
    if (k % 11 == 0) selection += "lg" + std::to_string(k % 2 + 1) + "\r\n";
    selection += k % 5 == 0 ? "ch 0 0 1 0 text\r\n" : "ci " + std::to_string(k) + " 0 5\r\n";
  }
  for (const char* rule : {"1", "2", "3", "4", "5", "9"}) {
    SCOPED_TRACE(std::string("rule ") + rule);
    FormRig streamed({"7", rule});
    const std::string answer = streamed.AnswerTo(selection);
    FormRig model({"7", rule});
    WriteBytes(model.TempPath(), selection);
    const std::u16string path = FromUtf8(model.TempPath());
    model.form->JG = std::make_unique<TJGdata>();
    TJGdata& d = *model.form->JG;
    ASSERT_TRUE(d.OpenTempFile(path));
    d.S_Opening();
    TForm1Probe::ConvByMode(*model.form, StrToIntZ(FromUtf8(rule)), 7);
    d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0);
    ASSERT_TRUE(d.SaveTempFile(path));
    EXPECT_NE(answer, selection);
    EXPECT_TRUE(answer == ReadBytes(model.TempPath())) << "the answers differ";
  }
}

TEST(FormShow, MissingExchangeFileIsAnsweredWithTheOpeningCommandsOnly) {
  FormRig rig({"5", "1"});
  rig.form->FormShow(nullptr);
  EXPECT_EQ(ReadBytes(rig.TempPath()), Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1"}));
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "50\r\n50\r\n");
}

TEST(FormShow, ReadsTheExchangeFileBesideTheProgramAndAnswersInItsEncoding) {
  FormRig rig({"7", "1"});
  WriteBytes(rig.TempPath(), kBom + "lg1\nly2\nlc3\n0 0 10 0\n");
  rig.form->FormShow(nullptr);
  EXPECT_EQ(ReadBytes(rig.TempPath()),
            kBom + Crlf({"hd", "lg1", "ly2", "lc3", "pn3", "lt1", "lc7", "0 0 10 0"}));
}

// Escape held while the answer is written abandons it: no answer at all,
// not the "hq" or closing lines of an emptied buffer.
TEST(FormShow, EscapeLeavesTheExchangeFileAsTheHostWroteIt) {
  FormRig rig({"7", "1"});
  const std::string host = "lg1\r\nly2\r\nlc3\r\n0 0 10 0\r\n";
  WriteBytes(rig.TempPath(), host);
  const EscProbe old = SetEscProbe([] { return true; });
  rig.form->FormShow(nullptr);
  SetEscProbe(old);
  EXPECT_EQ(ReadBytes(rig.TempPath()), host);
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "50\r\n50\r\n");
}

// A directory is no file: the exchange file counts as missing, the answer
// cannot be put in its place, the user is told, and the directory is not
// touched.
TEST(FormShow, DirectoryNamedLikeTheExchangeFileCannotBeAnswered) {
  FormRig rig({"7", "1"});
  fs::create_directory(rig.TempPath());
  rig.form->FormShow(nullptr);
  const auto& calls = rig.window->calls;
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"close", "failure: not saved", "stays open"}));
  rig.form->Button2Click(nullptr);
  EXPECT_TRUE(fs::is_directory(rig.TempPath()));
  EXPECT_TRUE(testsupport::LeftBeside(rig.TempPath()).empty());
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "50\r\n50\r\n");
}

// ---------------------------------------------------------------------------
// Position file

struct DatReadCase {
  const char* name;
  std::optional<std::string> bytes;  // nullopt: no position file
  int32_t left;
  int32_t top;
};

TEST(PositionFile, OpenDatFileTable) {
  const DatReadCase cases[] = {
      {"missing", std::nullopt, 50, 50},
      {"empty", "", 50, 50},
      {"left only", "120", 120, 50},
      {"not a number", "abc\r\n", 0, 50},
      {"three lines", "10\r\n20\r\n30\r\n", 10, 20},
      {"empty first line", "\r\n20\r\n", 0, 20},
      {"LF and hexadecimal", "-7\n$1F\n", -7, 31},
      {"lone CR", "7\r8", 7, 8},
      {"blanks", " 12\r\n13 \r\n", 12, 0},
      {"out of range", "2147483648\r\n1\r\n", 0, 1},
      {"UTF-8 mark", kBom + "5\r\n6\r\n", 5, 6},
      {"UTF-16 LE", "\xFF\xFE" + Utf16LE(u"300\r\n400\r\n"), 300, 400},
      {"UTF-16 BE", "\xFE\xFF" + Utf16BE(u"1\r\n2"), 1, 2},
      // A NUL is no line end and does not end the text here.
      {"NUL in the first line",
       std::string("1\0"
                   "2\r\n3",
                   6),
       0, 3},
      {"NUL line", std::string("\0\r\n7", 4), 0, 7},
      {"UTF-16 LE with a NUL", "\xFF\xFE" + Utf16LE(std::u16string(u"4\0\r\n5", 5)), 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    rig.form->DatFile = FromUtf8(rig.DatPath());
    if (c.bytes) WriteBytes(rig.DatPath(), *c.bytes);
    rig.window->MoveTo(999, 999);
    rig.form->OpenDatFile();
    EXPECT_EQ(rig.form->Left(), c.left);
    EXPECT_EQ(rig.form->Top(), c.top);
  }
}

TEST(PositionFile, DirectoryInPlaceOfTheFileGivesTheDefaults) {
  FormRig rig;
  rig.form->DatFile = FromUtf8(rig.DatPath());
  fs::create_directory(rig.DatPath());
  rig.window->MoveTo(1, 2);
  rig.form->OpenDatFile();
  EXPECT_EQ(rig.form->Left(), 50);
  EXPECT_EQ(rig.form->Top(), 50);
}

struct DatWriteCase {
  int32_t left;
  int32_t top;
  std::string bytes;
};

TEST(PositionFile, SaveDatFileWritesTwoLinesUtf8WithMark) {
  const DatWriteCase cases[] = {
      {50, 50, kBom + "50\r\n50\r\n"},
      {-20, 0, kBom + "-20\r\n0\r\n"},
      {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
       kBom + "-2147483648\r\n2147483647\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    FormRig rig;
    rig.form->DatFile = FromUtf8(rig.DatPath());
    // A longer old file is replaced, not overwritten in place.
    WriteBytes(rig.DatPath(), "1111111111\r\n2222222222\r\n3333333333\r\n");
    rig.window->MoveTo(c.left, c.top);
    rig.form->SaveDatFile();
    EXPECT_EQ(ReadBytes(rig.DatPath()), c.bytes);
  }
}

TEST(PositionFile, UnwritableDirectoryInPlaceOfTheFileIsLeftAlone) {
  FormRig rig;
  rig.form->DatFile = FromUtf8(rig.DatPath());
  fs::create_directory(rig.DatPath());
  rig.form->SaveDatFile();
  EXPECT_TRUE(fs::is_directory(rig.DatPath()));
}

// ---------------------------------------------------------------------------
// Close sequence and buttons

// The answer is written beside the selection at start-up; cancel gives it
// up, OK puts it in place.
TEST(FormClose, CancelLeavesTheExchangeFileAndStillSavesThePosition) {
  FormRig rig({"7", "1"});
  const std::string host = "lg1\r\nly2\r\n0 0 10 0\r\n";
  WriteBytes(rig.TempPath(), host);
  TForm1Probe::StartUp(*rig.form);
  ASSERT_TRUE(rig.form->OKflag);
  rig.window->MoveTo(70, 90);
  rig.form->Button2Click(nullptr);
  EXPECT_FALSE(rig.form->OKflag);
  EXPECT_EQ(rig.window->calls.back(), "close");
  EXPECT_EQ(ReadBytes(rig.TempPath()), host);
  EXPECT_TRUE(testsupport::LeftBeside(rig.TempPath()).empty());
  EXPECT_EQ(rig.form->JG, nullptr);
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "70\r\n90\r\n");
}

TEST(FormClose, OkButtonWritesTheAnswer) {
  FormRig rig;
  WriteBytes(rig.TempPath(), "old\r\n");
  TForm1Probe::StartUp(*rig.form);
  rig.form->OKflag = false;
  rig.form->Button1Click(nullptr);
  EXPECT_TRUE(rig.form->OKflag);
  EXPECT_EQ(rig.window->calls.back(), "close");
  EXPECT_EQ(ReadBytes(rig.TempPath()), Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1"}));
  EXPECT_EQ(rig.form->JG, nullptr);
}

// Whatever fails while the selection is read and answered ends the run
// without an answer: the window says why and stays open, and however the
// user then closes it, the exchange file is as the host wrote it and the
// position is saved. Memory runs out at the first allocation of the
// answer's room, or deep in the answer (the Escape probe fails as an
// allocation would there).
int escapeCalls = 0;
bool EscapeProbeThatFails() {
  if (++escapeCalls == 1000) throw std::bad_alloc();
  return false;
}

TEST(FormFailure, NoAnswerHoweverTheWindowIsClosed) {
  struct Way {
    const char* name;
    std::function<void(FormRig&)> close;
  };
  const Way ways[] = {
      {"OK", [](FormRig& r) { r.form->Button1Click(nullptr); }},
      {"cancel", [](FormRig& r) { r.form->Button2Click(nullptr); }},
      {"close box", [](FormRig& r) { r.window->Close(); }},
  };
  std::string host;
  for (int k = 0; k < 200000; ++k) host += "ci " + std::to_string(k) + " 0 5\r\n";
  for (const bool deep : {false, true}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(deep ? "deep, " : "early, ") + way.name);
      FormRig rig({"7", "1"});
      WriteBytes(rig.TempPath(), host);
      escapeCalls = 0;
      const EscProbe old = SetEscProbe(deep ? EscapeProbeThatFails : nullptr);
      if (!deep) testsupport::FailAllocation(1, 1u << 16);
      rig.form->FormShow(nullptr);
      testsupport::FailAllocation(0);
      SetEscProbe(old);
      const auto& calls = rig.window->calls;
      EXPECT_EQ(calls.back(), "failure: no memory");
      EXPECT_EQ(rig.form->JG, nullptr);  // its memory is given back at once
      EXPECT_FALSE(fs::exists(rig.DatPath()));
      rig.window->MoveTo(70, 90);  // the user moves the window that stays
      way.close(rig);
      EXPECT_EQ(calls.back(), "close");
      EXPECT_TRUE(ReadBytes(rig.TempPath()) == host);
      EXPECT_TRUE(testsupport::LeftBeside(rig.TempPath()).empty());
      EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "70\r\n90\r\n");
    }
  }
}

// Closing before any model exists writes nothing and still saves.
TEST(FormClose, WithoutAModelOnlyThePositionIsSaved) {
  FormRig rig;
  rig.form->AppPath = FromUtf8(rig.dir.path() + "/");
  rig.form->DatFile = FromUtf8(rig.DatPath());
  rig.form->OKflag = true;
  TCloseAction action = TCloseAction::caHide;
  rig.form->FormClose(nullptr, action);
  EXPECT_EQ(action, TCloseAction::caHide);
  EXPECT_FALSE(fs::exists(rig.TempPath()));
  EXPECT_TRUE(fs::exists(rig.DatPath()));
}

struct OpeningCase {
  const char* name;
  std::string selection;
  std::string bytes;
};

TEST(FormClose, OpeningCommandsComeFromTheCurrentSettings) {
  const OpeningCase cases[] = {
      {"defaults", "", Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1"})},
      {"all settings, width read", "lgA\r\nlyF\r\nlc5\r\nlt3\r\nlw4\r\n",
       Crlf({"hd", "lgA", "lyF", "lc5", "pn5", "lt3", "lw4"})},
      {"width 0 read", "lw0\r\n", Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1", "lw0"})},
      {"the first of each kind", "lg2\r\nly3\r\nlg4\r\nly5\r\n",
       Crlf({"hd", "lg2", "ly3", "lc1", "pn1", "lt1"})},
      {"read as UTF-8", kBom, kBom + Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    EXPECT_EQ(rig.AnswerTo(c.selection), c.bytes);
  }
}

// The opening colour is the one the host wrote, even when the rule changes
// every entity of that colour.
TEST(FormClose, OpeningCommandsPrecedeTheRecolouring) {
  FormRig rig({"7", "1"});
  EXPECT_EQ(rig.AnswerTo("lc3\r\nlt1\r\nlt2\r\nz5\r\n0 0 1 0\r\n"),
            Crlf({"hd", "lg0", "ly0", "lc3", "pn3", "lt1", "lc7", "lt2", "z5", "0 0 1 0"}));
}

// Three lines with current layer group 1 and layer 2: A on the current
// layer, B on another layer of the group, C in another group; all colour 3.
// The answer after the opening commands is, for the colours a, b, c they
// end with:
//   lc<a> (a differs from the opening 1), A,
//   ly4, lc<b> if b differs from a, B,
//   lg5, ly2, lc<c> if c differs from b, C,
//   and the closing lg1, ly2.
struct ModeCase {
  std::vector<std::string> params;
  int32_t a, b, c;
};

std::string ThreeLineAnswer(int32_t a, int32_t b, int32_t c) {
  std::vector<std::string> lines = {"hd", "lg1", "ly2", "lc1", "pn1", "lt1"};
  lines.push_back("lc" + std::to_string(a));
  lines.push_back("0 0 1 0");
  lines.push_back("ly4");
  if (b != a) lines.push_back("lc" + std::to_string(b));
  lines.push_back("0 1 1 1");
  lines.push_back("lg5");
  lines.push_back("ly2");
  if (c != b) lines.push_back("lc" + std::to_string(c));
  lines.push_back("0 2 1 2");
  lines.push_back("lg1");
  lines.push_back("ly2");
  return Crlf(lines);
}

TEST(FormClose, ParametersChooseColourAndRule) {
  const ModeCase cases[] = {
      {{"7", "1"}, 7, 3, 3},      {{"7", "2"}, 3, 7, 3},   {{"7", "3"}, 3, 7, 7},
      {{"7", "4"}, 7, 7, 3},      {{"7", "5"}, 3, 3, 7},   {{"7", "$3"}, 3, 7, 7},
      {{"7", " 4"}, 7, 7, 3},     {{"7", "0"}, 3, 3, 3},   {{"7", "6"}, 3, 3, 3},
      {{"7", "-1"}, 3, 3, 3},     {{"7", "x"}, 3, 3, 3},   {{"7", "4 "}, 3, 3, 3},
      {{"7"}, 3, 3, 3},           {{}, 3, 3, 3},           {{"", "1"}, 0, 3, 3},
      {{"abc", "2"}, 3, 0, 3},    {{"$A", "5"}, 3, 3, 10}, {{"-2", "4"}, -2, -2, 3},
      {{"7", "1", "5"}, 7, 3, 3},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& p : c.params) trace += "[" + p + "]";
    SCOPED_TRACE(trace);
    FormRig rig(c.params);
    // The first lc line is the current colour, the second the lines'.
    const std::string answer = rig.AnswerTo(
        "lg1\r\nly2\r\nlc1\r\nlc3\r\nlt1\r\n0 0 1 0\r\nly4\r\n0 1 1 1\r\n"
        "lg5\r\nly2\r\n0 2 1 2\r\n");
    EXPECT_EQ(answer, ThreeLineAnswer(c.a, c.b, c.c));
  }
}

// ---------------------------------------------------------------------------
// The five rules

using RuleFn = void (*)(TForm1&, int32_t);

struct Rule {
  const char* name;
  RuleFn run;
  // Which of the four places it selects: current layer, other layer of the
  // current group, same layer number in another group, elsewhere.
  bool cur, otherLay, otherGrp, elsewhere;
};

const Rule kRules[] = {
    {"ConvCurLay", TForm1Probe::ConvCurLay, true, false, false, false},
    {"ConvOtherLay", TForm1Probe::ConvOtherLay, false, true, false, false},
    {"ConvNotCurLay", TForm1Probe::ConvNotCurLay, false, true, true, true},
    {"ConvCurLGrp", TForm1Probe::ConvCurLGrp, true, true, false, false},
    {"ConvOtherLGrp", TForm1Probe::ConvOtherLGrp, false, false, true, true},
};

struct Place {
  const char* name;
  int32_t lgrp, lay;
  bool Rule::*selected;
};

// Current layer group 2, current layer 5.
const Place kPlaces[] = {
    {"current layer", 2, 5, &Rule::cur},
    {"other layer", 2, 6, &Rule::otherLay},
    {"other group", 3, 5, &Rule::otherGrp},
    {"elsewhere", 0, 0, &Rule::elsewhere},
};

constexpr int32_t kOldCol = 3;
constexpr int32_t kNewCol = 8;
constexpr int32_t kSolidRGB = 777;

// One record of every kind at att, text types 0, solid colour kSolidRGB.
void FillAllKinds(TJGdata& d, TJwwEntAttr att) {
  const auto put = [&](int32_t yn, auto& arr, int32_t& n) -> auto& {
    auto& r = P::AppendEnt(d, yn, arr, n);
    r.att = att;
    return r;
  };
  put(KIND_LINE, d.EntLine, d.EntLineN);
  put(KIND_CIRC, d.EntCirc, d.EntCircN);
  put(KIND_ARC, d.EntArc, d.EntArcN);
  auto& t = put(KIND_TEXT, d.EntText, d.EntTextN);
  t.cn = 0;
  t.mw = 2.5;
  t.mh = 3.5;
  t.md = 0.5;
  put(KIND_PNT, d.EntPnt, d.EntPntN);
  put(KIND_MARK, d.EntMark, d.EntMarkN);
  auto& m = put(KIND_DIM, d.EntDim, d.EntDimN);
  m.lin.att = att;
  m.txt.att = att;
  put(KIND_BLK, d.EntBlk, d.EntBlkN);
  put(KIND_SLD2, d.EntSld2, d.EntSld2N).Color = kSolidRGB;
  put(KIND_SLD3, d.EntSld3, d.EntSld3N).Color = kSolidRGB;
  put(KIND_SLD4, d.EntSld4, d.EntSld4N).Color = kSolidRGB;
  put(KIND_SLDC, d.EntSldC, d.EntSldCN).Color = kSolidRGB;
  put(KIND_SLDE, d.EntSldE, d.EntSldEN).Color = kSolidRGB;
  put(KIND_SLDO, d.EntSldO, d.EntSldON).Color = kSolidRGB;
  put(KIND_SLDG, d.EntSldG, d.EntSldGN).Color = kSolidRGB;
}

// A fresh model in the form, with the current layer group and layer.
TJGdata& FreshModel(FormRig& rig, int32_t lgrp, int32_t lay) {
  rig.form->JG = std::make_unique<TJGdata>();
  TJGdata& d = *rig.form->JG;
  d.CurLGrp = lgrp;
  d.CurLay = lay;
  return d;
}

void ExpectAttr(const TJwwEntAttr& got, const TJwwEntAttr& was, int32_t col, const char* kind) {
  TJwwEntAttr want = was;
  want.Col = col;
  EXPECT_EQ(got, want) << kind;
}

TEST(Rules, EachRuleRecoloursExactlyTheEntitiesItSelects) {
  for (const Rule& rule : kRules) {
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(std::string(rule.name) + " / " + place.name);
      FormRig rig;
      TJGdata& d = FreshModel(rig, 2, 5);
      const TJwwEntAttr att = Attr(place.lgrp, place.lay, kOldCol);
      FillAllKinds(d, att);
      rule.run(*rig.form, kNewCol);
      const int32_t col = rule.*place.selected ? kNewCol : kOldCol;
      ExpectAttr(d.EntLine[0].att, att, col, "line");
      ExpectAttr(d.EntCirc[0].att, att, col, "circle");
      ExpectAttr(d.EntArc[0].att, att, col, "arc");
      ExpectAttr(d.EntPnt[0].att, att, col, "point");
      ExpectAttr(d.EntMark[0].att, att, col, "mark");
      ExpectAttr(d.EntText[0].att, att, col, "text");
      ExpectAttr(d.EntDim[0].att, att, col, "dimension");
      ExpectAttr(d.EntDim[0].lin.att, att, col, "dimension line");
      ExpectAttr(d.EntDim[0].txt.att, att, col, "dimension text");
      ExpectAttr(d.EntSld2[0].att, att, col, "solid 2");
      ExpectAttr(d.EntSld3[0].att, att, col, "solid 3");
      ExpectAttr(d.EntSld4[0].att, att, col, "solid 4");
      ExpectAttr(d.EntSldC[0].att, att, col, "solid C");
      ExpectAttr(d.EntSldE[0].att, att, col, "solid E");
      ExpectAttr(d.EntSldO[0].att, att, col, "solid O");
      ExpectAttr(d.EntSldG[0].att, att, col, "solid G");
      // Never changed: blocks, solid colours, text sizes, current settings.
      ExpectAttr(d.EntBlk[0].att, att, kOldCol, "block");
      EXPECT_EQ(d.EntSld2[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSld3[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSld4[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSldC[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSldE[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSldO[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntSldG[0].Color, kSolidRGB);
      EXPECT_EQ(d.EntText[0].cn, 0);
      EXPECT_EQ(d.EntText[0].mw, 2.5);
      EXPECT_EQ(d.EntText[0].mh, 3.5);
      EXPECT_EQ(d.EntText[0].md, 0.5);
      EXPECT_EQ(d.CurCol, 1);
      EXPECT_EQ(d.CurLGrp, 2);
      EXPECT_EQ(d.CurLay, 5);
    }
  }
}

// Every record of a kind is visited, not only the first.
TEST(Rules, EveryRecordOfAKindIsVisited) {
  FormRig rig;
  rig.form->JG = std::make_unique<TJGdata>();
  TJGdata& d = *rig.form->JG;
  for (int k = 0; k < 1001; ++k) AddLine(d, Attr(0, k % 2, kOldCol), k);
  TForm1Probe::ConvCurLay(*rig.form, kNewCol);
  for (int k = 0; k < 1001; ++k) {
    ASSERT_EQ(d.EntLine[static_cast<size_t>(k)].att.Col, k % 2 == 0 ? kNewCol : kOldCol) << k;
  }
  // Spare records beyond the count stay untouched.
  EXPECT_EQ(d.EntLine[1001].att.Col, 0);
}

// The counts are public: one set beyond its array, or below 0, must not make
// a rule read or write past the vector (the sanitizer build sees it).
TEST(Rules, CountsOutsideTheirArraysReachOnlyTheArrays) {
  FormRig rig;
  TJGdata& d = FreshModel(rig, 2, 5);
  FillAllKinds(d, Attr(2, 5, kOldCol));
  ASSERT_EQ(d.EntLine.size(), 1000u);
  d.EntLineN = 5000;
  d.EntTextN = 1000000;
  d.EntDimN = 2000;
  d.EntCircN = -1;
  d.EntSldGN = INT32_MIN;
  TForm1Probe::ConvCurLay(*rig.form, kNewCol);
  EXPECT_EQ(d.EntLine[0].att.Col, kNewCol);
  EXPECT_EQ(d.EntText[0].att.Col, kNewCol);
  EXPECT_EQ(d.EntDim[0].txt.att.Col, kNewCol);
  // A negative count has no records in use.
  EXPECT_EQ(d.EntCirc[0].att.Col, kOldCol);
  EXPECT_EQ(d.EntSldG[0].att.Col, kOldCol);
}

struct TextCase {
  int32_t cn;
  int32_t typeColour;  // Mojisyu[cn].C when cn is 1..10
  int32_t col;
  int32_t cnAfter;
};

TEST(Rules, TextKeepsItsTypeOnlyWhenTheTypeHasTheNewColour) {
  const TextCase cases[] = {
      {3, 4, 4, 3},  {3, 4, 5, 0}, {1, 2, 2, 1},   {10, 7, 7, 10},
      {10, 7, 0, 0}, {0, 0, 0, 0}, {-1, 0, -1, 0}, {11, 0, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cn " + std::to_string(c.cn) + " col " + std::to_string(c.col));
    FormRig rig;
    rig.form->JG = std::make_unique<TJGdata>();
    TJGdata& d = *rig.form->JG;
    if (c.cn >= 1 && c.cn <= 10) d.Mojisyu[static_cast<size_t>(c.cn)].C = c.typeColour;
    auto& t = P::AppendEnt(d, KIND_TEXT, d.EntText, d.EntTextN);
    auto& m = P::AppendEnt(d, KIND_DIM, d.EntDim, d.EntDimN);
    for (TJwwEntText* x : {&t, &m.txt}) {
      x->att = Attr(0, 0, 9);
      x->cn = c.cn;
      x->mw = 4;
      x->mh = 5;
      x->md = 1;
    }
    TForm1Probe::ConvCurLGrp(*rig.form, c.col);
    for (const TJwwEntText* x : {&t, &m.txt}) {
      EXPECT_EQ(x->cn, c.cnAfter);
      EXPECT_EQ(x->att.Col, c.col);
      EXPECT_EQ(x->mw, 4);
      EXPECT_EQ(x->mh, 5);
      EXPECT_EQ(x->md, 1);
    }
  }
}

// The three attribute records of a dimension are tested one by one.
TEST(Rules, DimensionPartsAreSelectedEachByItself) {
  FormRig rig;
  TJGdata& d = FreshModel(rig, 1, 1);
  d.Mojisyu[3].C = 2;
  auto& a = P::AppendEnt(d, KIND_DIM, d.EntDim, d.EntDimN);
  a.att = Attr(1, 1, 4);
  a.lin.att = Attr(1, 1, 4);
  a.txt.att = Attr(1, 2, 2);
  a.txt.cn = 3;
  auto& b = P::AppendEnt(d, KIND_DIM, d.EntDim, d.EntDimN);
  b.att = Attr(1, 2, 4);
  b.lin.att = Attr(1, 1, 4);
  b.txt.att = Attr(1, 1, 2);
  b.txt.cn = 3;
  TForm1Probe::ConvCurLay(*rig.form, 9);
  EXPECT_EQ(d.EntDim[0].att.Col, 9);
  EXPECT_EQ(d.EntDim[0].lin.att.Col, 9);
  EXPECT_EQ(d.EntDim[0].txt.att.Col, 2);
  EXPECT_EQ(d.EntDim[0].txt.cn, 3);
  EXPECT_EQ(d.EntDim[1].att.Col, 4);
  EXPECT_EQ(d.EntDim[1].lin.att.Col, 9);
  EXPECT_EQ(d.EntDim[1].txt.att.Col, 9);
  EXPECT_EQ(d.EntDim[1].txt.cn, 0);
}

// ---------------------------------------------------------------------------
// The headless window

// Handlers that log their calls; FormShow does what the test asks.
class LoggingEvents final : public TFormEvents {
 public:
  std::vector<std::string> calls;
  std::function<void()> onShow;
  TCloseAction closeAction = TCloseAction::caHide;
  TFormWindow* window = nullptr;

  void FormShow(TObject*) override {
    calls.push_back("show");
    if (onShow) onShow();
  }
  void FormClose(TObject*, TCloseAction& Action) override {
    calls.push_back("close");
    Action = closeAction;
  }
  void Button1Click(TObject*) override { calls.push_back("ok"); }
  void Button2Click(TObject*) override {
    calls.push_back("cancel");
    window->Close();
  }
};

TEST(HeadlessWindow, ShowThatClosesEndsTheLoop) {
  THeadlessWindow w;
  LoggingEvents e;
  e.window = &w;
  w.Attach(e);
  e.onShow = [&] { w.Close(); };
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(e.calls, (std::vector<std::string>{"show", "close"}));
  EXPECT_TRUE(w.Closed());
  w.Close();  // a closed window runs no handler again
  EXPECT_EQ(e.calls.size(), 2u);
}

TEST(HeadlessWindow, StartUpThatFailsEndsLikeTheCancelButton) {
  THeadlessWindow w;
  LoggingEvents e;
  e.window = &w;
  w.Attach(e);
  e.onShow = [] { throw std::runtime_error("start-up failed"); };
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(e.calls, (std::vector<std::string>{"show", "cancel", "close"}));
  EXPECT_TRUE(w.Closed());
}

// An error that escapes a handler is told as the failure it is, in the words
// of ShowFailure, and the loop goes on as after any failed start-up.
TEST(HeadlessWindow, ErrorThatEscapesAHandlerIsToldAsItsFailure) {
  const struct {
    const char* what;
    std::function<void()> raise;
    TFailure failure;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, TFailure::NoMemory},
      {"length_error", [] { throw std::length_error("too long"); }, TFailure::NoMemory},
      {"runtime_error", [] { throw std::runtime_error("start-up failed"); }, TFailure::Unexpected},
  };
  for (const auto& c : cases) {
    THeadlessWindow w;
    LoggingEvents e;
    e.window = &w;
    w.Attach(e);
    e.onShow = c.raise;
    EXPECT_EQ(w.Run(), 0) << c.what;
    EXPECT_EQ(w.Failure(), c.failure) << c.what;
    EXPECT_EQ(e.calls, (std::vector<std::string>{"show", "cancel", "close"})) << c.what;
  }
}

TEST(HeadlessWindow, CloseRefusedByTheHandlerKeepsTheWindowOpen) {
  THeadlessWindow w;
  LoggingEvents e;
  e.window = &w;
  w.Attach(e);
  e.closeAction = TCloseAction::caNone;
  w.Close();
  EXPECT_FALSE(w.Closed());
  e.closeAction = TCloseAction::caFree;
  w.Close();
  EXPECT_TRUE(w.Closed());
}

TEST(HeadlessWindow, HoldsPositionLabelAndStateAsPlainValues) {
  THeadlessWindow w;
  EXPECT_EQ(w.LabelText(), u"LabelM");
  w.SetLeft(-3);
  w.SetTop(44);
  w.Minimize();
  w.SetLabelText(u"");
  EXPECT_TRUE(w.Minimized());
  EXPECT_EQ(w.GetLeft(), -3);  // minimising keeps the normal position
  EXPECT_EQ(w.GetTop(), 44);
  EXPECT_TRUE(w.LabelText().empty());
}

// The real program path: the form on a headless window does the whole run.
TEST(HeadlessWindow, FormRunsStartUpAndCloseSequences) {
  TempDir dir;
  const std::u16string exe = dir.file16("linecolor");
  WriteBytes(dir.file("linecolor.dat"), "33\r\n44\r\n");
  auto window = std::make_unique<THeadlessWindow>();
  THeadlessWindow& loop = *window;
  TForm1 form(std::move(window),
              TProcessInfo{[exe] { return exe; }, [](int) { return std::u16string(); }});
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_TRUE(loop.Closed());
  EXPECT_TRUE(loop.Minimized());
  EXPECT_TRUE(loop.LabelText().empty());
  EXPECT_EQ(ReadBytes(dir.file("JWC_TEMP.TXT")), Crlf({"hd", "lg0", "ly0", "lc1", "pn1", "lt1"}));
  EXPECT_EQ(ReadBytes(dir.file("linecolor.dat")), kBom + "33\r\n44\r\n");
}

// ---------------------------------------------------------------- FailureOf

TEST(FailureOf, MemoryAndLengthAreNoMemoryAllElseUnexpected) {
  const struct {
    const char* what;
    std::exception_ptr error;
    TFailure failure;
  } cases[] = {
      {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), TFailure::NoMemory},
      {"bad_array_new_length", std::make_exception_ptr(std::bad_array_new_length()),
       TFailure::NoMemory},
      {"length_error", std::make_exception_ptr(std::length_error("x")), TFailure::NoMemory},
      {"runtime_error", std::make_exception_ptr(std::runtime_error("x")), TFailure::Unexpected},
      {"out_of_range", std::make_exception_ptr(std::out_of_range("x")), TFailure::Unexpected},
      {"an int", std::make_exception_ptr(7), TFailure::Unexpected},
      {"no error", std::exception_ptr(), TFailure::Unexpected},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.error), c.failure) << c.what;
}

// An answer made, saved or given up with Escape is no failure; every other
// state is the failure the user is told.
TEST(FailureOf, AnswerStates) {
  using linecolor::TAnswerState;
  const struct {
    TAnswerState state;
    std::optional<TFailure> failure;
  } cases[] = {
      {TAnswerState::Ready, std::nullopt},
      {TAnswerState::Saved, std::nullopt},
      {TAnswerState::Escaped, std::nullopt},
      {TAnswerState::Unreadable, TFailure::Unreadable},
      {TAnswerState::NoMemory, TFailure::NoMemory},
      {TAnswerState::NoCodePage, TFailure::NoCodePage},
      {TAnswerState::NotSaved, TFailure::NotSaved},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.state), c.failure);
}

// The users' guide quotes every message word for word, so that a user who
// meets one finds it there.
TEST(FailureMessage, TheGuideQuotesEachOne) {
  const std::string guide = ReadBytes(std::string(FIXTURE_DIR) + "/../../docs/ja/README.md");
  for (const TFailure f : {TFailure::NoMemory, TFailure::Unreadable, TFailure::NotSaved,
                           TFailure::NoCodePage, TFailure::Unexpected}) {
    const std::string quoted =
        "\u300C" + testsupport::ToUtf8(std::u16string(FailureMessage(f))) + "\u300D";
    EXPECT_NE(guide.find(quoted), std::string::npos) << quoted;
  }
}

}  // namespace

// Example: an external transformation that moves every selected entity.
//
//   shift <dx> <dy>
//
// <dx> and <dy> are decimal numbers (2.5, -10, 1e3). Every place of every
// entity moves by them: the ends of lines and polylines, centres, points,
// corners, a dimension's line and value, a block's insertion point. A
// text's (x2, y2) is its direction, not a place: it stays, so texts keep
// their direction and size.
//
// What the file holds when the program ends, by case:
// - a parameter that is no number (none, a typo): the host's own bytes;
//   the host then leaves the drawing as it was;
// - a selection that is there but cannot be read: the same;
// - Escape held while the answer is written: the same;
// - no exchange file: the opening alone, as for a selection without
//   entities: nothing was selected, nothing changes;
// - otherwise the answer: every entity, moved.
#include <optional>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/Points.h>
#include <linecolor/fields/MyFunc.h>
#include <linecolor/platform/Platform.h>

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  // StrToFloatZ would read a typo as 0 and move nothing, yet answer: the
  // strict reader tells a number from a typo.
  const std::optional<double> dx = StrToFloatStrict(platform::ParamStr(1));
  const std::optional<double> dy = StrToFloatStrict(platform::ParamStr(2));
  if (!dx || !dy) return 0;

  const std::optional<std::u16string> dir = platform::ProgramDirectory();
  if (!dir) return 0;  // no program directory: touch no file
  const std::u16string file = *dir + u"JWC_TEMP.TXT";
  TJGdata jg;
  // Unreadable, or no memory: an answer would replace the selection with
  // nothing. Missing: the empty model is answered, as linecolor does.
  if (!jg.OpenTempFile(file) && jg.LastRead() != TJGdata::TTempRead::Missing) return 0;

  ForEachPoint(jg, [&](double& x, double& y, TPointRole role) {
    if (role != TPointRole::Point) return;  // a direction does not move
    x += *dx;
    y += *dy;
  });

  jg.S_Opening();
  if (jg.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0) == TJGdata::TWriteBack::Escaped) return 0;
  jg.SaveTempFile(file);
  return 0;
}

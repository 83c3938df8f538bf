// Example: an external transformation that moves every entity of the
// current layer to another layer of the same layer group.
//
//   move_layer <layer>
//
// The host writes the user's selection into JWC_TEMP.TXT beside this program,
// starts it, waits, and reads the file back as the commands that replace the
// selection. <layer> is 0..15, in decimal or as $hex ($A for layer A); the
// current layer is the one the host names first (CurLGrp, CurLay). With any
// other parameter, or a selection that cannot be read, the file is left as
// the host wrote it: the host then keeps the selection as it was.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fields/MyFunc.h"
#include "platform/Platform.h"

namespace {

// The directory of the running program, separator included: the host puts
// the exchange file there, whatever the working directory.
std::u16string ProgramDir() {
  const std::u16string exe = platform::ExecutablePath();
  const size_t cut = exe.find_last_of(platform::PathDelimiters());
  return cut == std::u16string::npos ? std::u16string() : exe.substr(0, cut + 1);
}

// The records of one kind that are in use: the arrays are longer than
// their counts, and the records past the count are empty.
template <class Rec>
std::span<Rec> InUse(std::vector<Rec>& records, int32_t count) {
  return {records.data(), static_cast<size_t>(count)};
}

}  // namespace

int main(int argc, char** argv) {
  // On POSIX ParamStr reads what is handed over here; Windows reads its own
  // command line.
  platform::SetCommandLine(argc, argv);
  const std::u16string param = platform::ParamStr(1);
  const int32_t target = StrToIntZ(param);
  if (param.empty() || target < 0 || target > 15) return 0;  // no change

  const std::u16string file = ProgramDir() + u"JWC_TEMP.TXT";
  TJGdata jg;
  // An unreadable selection must not be answered: an answer with no
  // entities would delete the user's selection.
  if (!jg.OpenTempFile(file)) return 0;

  // The change. Every kind carries its attributes in att; a dimension has
  // three (its own, its line's and its text's), each moved on its own.
  const int32_t group = jg.CurLGrp;
  const int32_t layer = jg.CurLay;
  const auto move = [&](TJwwEntAttr& att) {
    if (att.LGrp == group && att.Lay == layer) att.Lay = target;
  };
  const auto moveAll = [&](auto& records, int32_t count) {
    for (auto& r : InUse(records, count)) move(r.att);
  };
  moveAll(jg.EntLine, jg.EntLineN);
  moveAll(jg.EntCirc, jg.EntCircN);
  moveAll(jg.EntArc, jg.EntArcN);
  moveAll(jg.EntText, jg.EntTextN);
  moveAll(jg.EntPnt, jg.EntPntN);
  moveAll(jg.EntMark, jg.EntMarkN);
  for (TJwwEntDim& d : InUse(jg.EntDim, jg.EntDimN)) {
    move(d.att);
    move(d.lin.att);
    move(d.txt.att);
  }
  moveAll(jg.EntSld2, jg.EntSld2N);
  moveAll(jg.EntSld3, jg.EntSld3N);
  moveAll(jg.EntSld4, jg.EntSld4N);
  moveAll(jg.EntSldC, jg.EntSldCN);
  moveAll(jg.EntSldE, jg.EntSldEN);
  moveAll(jg.EntSldO, jg.EntSldON);
  moveAll(jg.EntSldG, jg.EntSldGN);
  // Block insertions (EntBlk) are never written back: the answer loses them
  // whatever is done here.

  // The answer, as linecolor writes its own. S_Init first: without it the
  // attribute state is still the one left by reading, and attribute lines
  // the entities need would be missing. "hd" opens the answer and the
  // drawing's current settings follow it; then every entity with its own
  // attributes (-1 keeps them; a8 matters only with a3 = 10); S_EntAll
  // ends with the current layer group and layer. Saved in the encoding the
  // selection came in.
  jg.S_Init();
  jg.SendMem(u"hd");
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.S_Col(jg.CurCol, 0);
  jg.S_PCol(jg.CurCol, 0);
  jg.S_Ltp(jg.CurLtp, 0);
  jg.S_Wid(jg.CurWid);
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  jg.SaveTempFile(file);
  return 0;
}

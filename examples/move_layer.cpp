// Example: an external transformation that moves every entity of the
// current layer to another layer of the same layer group.
//
//   move_layer <layer>
//
// The host writes the user's selection into JWC_TEMP.TXT beside this program,
// starts it, waits, and reads the file back as the commands that replace the
// selection. <layer> is 0..15, in decimal or in hex ($A, $a or 0xA: layer A);
// the current layer is the one the host names first (CurLGrp, CurLay). With
// any other parameter (none, a typo, another number), a selection that
// cannot be read, or Escape held, the file is left as the host wrote it: the
// host then keeps the selection as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include <linecolor/platform/Platform.h>

namespace {

// The layer the parameter names: 0..15 in decimal, or in hex after $ or 0x.
// StrToIntZ would read a typo as 0, and so move the entities to layer 0:
// the strict reader gives none for a text that is no number.
std::optional<int32_t> LayerParam(std::u16string_view text) {
  const std::optional<int32_t> layer = StrToIntStrict(text);
  if (!layer || *layer < 0 || *layer > 15) return std::nullopt;
  return layer;
}

}  // namespace

int main(int argc, char** argv) {
  // On POSIX ParamStr reads what is handed over here; Windows reads its own
  // command line.
  platform::SetCommandLine(argc, argv);
  const std::optional<int32_t> layerParam = LayerParam(platform::ParamStr(1));
  if (!layerParam) return 0;  // no change
  const int32_t target = *layerParam;

  // The host puts the exchange file beside this program, whatever the
  // working directory. When the system cannot tell where that is, no file
  // may be touched.
  const std::optional<std::u16string> dir = platform::ProgramDirectory();
  if (!dir) return 0;
  const std::u16string file = *dir + u"JWC_TEMP.TXT";
  TJGdata jg;
  // An unreadable selection must not be answered: an answer with no
  // entities would delete the user's selection. No file: nothing was
  // selected, and the empty model is answered, as linecolor does.
  if (!jg.OpenTempFile(file) && jg.LastRead() != TJGdata::TTempRead::Missing) return 0;

  // The change. Every kind carries its attributes in att; a dimension has
  // three (its own, its line's and its text's), each moved on its own.
  const int32_t group = jg.CurLGrp;
  const int32_t layer = jg.CurLay;
  const auto move = [&](TJwwEntAttr& att) {
    if (att.LGrp == group && att.Lay == layer) att.Lay = target;
  };
  // Every kind through the library's table; InUse gives the records in use
  // (the arrays are longer than their counts).
  kinds::ForEachKind([&](auto kind) {
    for (auto& r : kinds::InUse<decltype(kind)>(jg)) {
      move(r.att);
      if constexpr (requires {
                      r.lin;
                      r.txt;
                    }) {  // a dimension
        move(r.lin.att);
        move(r.txt.att);
      }
    }
  });

  // The answer, as linecolor writes its own. S_Opening resets the attribute
  // state (S_Init: without it attribute lines the entities need would be
  // missing), opens the answer with "hd" and the drawing's current
  // settings; then every entity as it was read, block insertions and
  // polylines included, with its own attributes (-1 keeps them; a8 matters
  // only with a3 = 10); the write-back ends with the current layer group
  // and layer. Saved in the encoding the selection came in.
  // Escape held while it is written: save nothing, the host keeps the
  // selection as it was.
  jg.S_Opening();
  if (jg.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0) == TJGdata::TWriteBack::Escaped) return 0;
  jg.SaveTempFile(file);
  return 0;
}

// Example: an external transformation that builds its entities in code.
//
//   build_selection <directory>
//
// Builds a small drawing with the A_ operations of TJGdata and writes it as
// the answer file <directory>/JWC_TEMP.TXT, the file that the CAD host reads
// back as the commands that replace the user's selection. A real
// transformation is started by the host in its own directory and would first
// read the host's selection with OpenTempFile; this one starts empty.
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/platform/Platform.h>

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  const std::u16string dir = platform::ParamStr(1);
  if (dir.empty()) return 2;

  TJGdata jg;  // a fresh model with the drawing's default settings

  // The setters choose the attributes that the entities added after them
  // receive, as the attribute lines of the exchange file do: layer group 1,
  // layer 2, colour 2, line type 1. Mode 0 takes the numbers as they are.
  jg.A_LGrp(1);
  jg.A_Lay(2);
  jg.A_Col(2, 0);
  jg.A_Ltp(1, 0);

  // A 100 x 50 frame, drawn as a run of four lines.
  jg.A_Line(0, 0, 100, 0);
  jg.A_Line(100, 0, 100, 50);
  jg.A_Line(100, 50, 0, 50);
  jg.A_Line(0, 50, 0, 0);

  // Degenerate geometry is left out without a word: this line of zero
  // length adds nothing (EntLineN stays 4).
  jg.A_Line(10, 10, 10, 10);

  // A circle in colour 5.
  jg.A_Col(5, 0);
  jg.A_Circle(50, 25, 10);

  // Every adder also takes a whole attribute in front, which the new entity
  // gets instead of the attributes in force: a centre line on layer F in
  // colour 1, line type 2. The attributes in force stay as they were.
  TJwwEntAttr axis;
  axis.LGrp = 1;
  axis.Lay = 15;
  axis.Col = 1;
  axis.Ltp = 2;
  jg.A_Line(axis, 50, -5, 50, 55);

  // A text of text type 3: its size and colour come from the drawing's text
  // type table (Mojisyu), so the other arguments of A_Mjs only matter for
  // type 0. (5, 40) is where it starts, (1, 0) its direction.
  jg.A_Mjs(3, 0, 0, 0, 0, 0);
  jg.A_Text(0, 5, 40, 1, 0, u"Sample");

  // A dimension under the frame. A blank text is replaced by the measured
  // length of the dimension line, here 100.
  jg.A_Dim(0, -10, 100, -10, 45, -12, 1, 0, u"");

  // A solid in an RGB colour: colour 10 selects the solid colour set with
  // A_SColRGB (orange).
  jg.A_Col(10, 0);
  jg.A_SColRGB(255, 128, 0);
  jg.A_Solid4(70, 10, 90, 10, 90, 20, 70, 20);

  // The answer. S_Opening turns the attribute state into "nothing written
  // yet", so every entity is preceded by the attribute lines it needs, opens
  // the answer with "hd" and the drawing's current settings (here the
  // defaults: this model read no file); S_EntAllKept writes the entities in
  // the order they were added, each as it is in the model (-1 and 0: keep
  // every entity's own attributes); SaveTempFile writes the lines in the
  // system's code page, as the host expects them.
  jg.S_Opening();
  jg.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0);
  jg.SaveTempFile(dir + u"/JWC_TEMP.TXT");
  return 0;
}

// The exchange data object: the model of one exchange with the CAD host, the
// reader of JWC_TEMP.TXT, the A_ operations that build a model in code, and the
// output commands that answer the host.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwRecords.h>
#include <linecolor/exchange/MemLines.h>

namespace linecolor {

// What a write-back imposes on every entity it writes; a member left as it
// is keeps each entity's own value. The eight numbers a1 ... a8 of the
// write-back calls, named: jg.S_EntAllKept({.Col = 5}) is
// jg.S_EntAllKept(-1, -1, 5, -1, -1, -1, -1, 0).
struct TOverrides {
  int32_t LGrp = -1;      // a1, layer group 0..15; any other value keeps
  int32_t Lay = -1;       // a2, layer 0..15; any other value keeps
  int32_t Col = -1;       // a3, colour; the point colour of points and marks; for solids,
                          // 10 gives them SolidRGB
  int32_t Ltp = -1;       // a4, line type
  int32_t Wid = -1;       // a5, width (written only where the selection had an lw line)
  int32_t TextCol = -1;   // a6, text colour: the text becomes type 0 with its own sizes
  int32_t TextBase = -1;  // a7, a text's cc value
  int32_t SolidRGB = 0;   // a8, the RGB of solids, used only when Col is 10
};

}  // namespace linecolor

class TJGdata {
 public:
  bool MojiCode = false;               // read as UTF-8 with mark; saved the same way
  double Jikukaku = 0.0;               // "hk"
  std::u16string ZumenFile;            // "file="
  std::array<double, 16> LGrpScale{};  // "hs"
  double ZumenXsize = TJwwDefaults::ZumenXsize,
         ZumenYsize = TJwwDefaults::ZumenYsize;           // "hzs"
  std::array<TJwwMojisyu, 11> Mojisyu{};                  // text types 1..10, index 0 unused
  std::array<int32_t, 357> RGB{};                         // "hrgb" values 1..356, index 0 unused
  bool Zusun = false;                                     // a "bz" line was read
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;  // "hn"
  int32_t CurLGrp = TJwwDefaults::LGrp, CurLay = TJwwDefaults::Lay;
  int32_t CurCol = TJwwDefaults::Col, CurLtp = TJwwDefaults::Ltp;
  int32_t CurWid = TJwwDefaults::Wid;
  int32_t CurMjs = TJwwDefaults::Mjs;
  double CurMjsW = TJwwDefaults::MjsW, CurMjsH = TJwwDefaults::MjsH, CurMjsD = TJwwDefaults::MjsD;
  int32_t CurMjsC = TJwwDefaults::MjsC;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // length 100; 1..99 used
  int32_t IPointN = 0;
  bool WidF = false;                     // a "lw" line was read: width lines are written
  std::vector<int32_t> LGrpStat;         // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int32_t> LayStat;          // 256, index group * 16 + layer
  std::vector<std::u16string> LayName;   // 256
  int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // dimension line held until the "cs" text
  int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;
  int32_t t_MemN = 0;
  TMemLines t_Mem;  // output lines, kept as the bytes they are saved as
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;
  int32_t aCol = 0;   // RGB of the colour last set by A_Col, A_Mjs, A_PCol
  int32_t aSCol = 0;  // RGB of the solid colour last set by A_SCol, A_SColRGB

  // ===== 1. Make one. =====
  // A new model holds the defaults (DataInit); it is moved, never copied,
  // so that a function can return one with its records, settings and
  // output lines.
  TJGdata();
  virtual ~TJGdata();
  TJGdata(TJGdata&&) noexcept;
  TJGdata& operator=(TJGdata&&) noexcept;
  // Back to the defaults (RGB stays); DataFree releases every array.
  void DataInit();
  void DataFree();

  // ===== 2. Read the selection into the model. =====
  // (To go through a selection without keeping it, entity by entity, see
  // <linecolor/exchange/JwwStream.h>.)
  // Reads the exchange file fn into the model: UTF-8 or UTF-16 with a mark,
  // else the ANSI code page; MojiCode records UTF-8 for the answer. All or
  // nothing: false when fn is missing, cannot be read or memory runs out
  // while it is read and interpreted; the model is then as before the call
  // (MojiCode false). LastRead tells which.
  bool OpenTempFile(const std::u16string& fn);
  // How the last OpenTempFile ended. A missing file is answered with the
  // opening commands alone; one that is there but was not read must be left
  // as the host wrote it, or the host would replace the selection with
  // nothing.
  enum class TTempRead : uint8_t {
    Missing,     // no file of that name (or something that is no file)
    Read,        // read and interpreted whole
    Unreadable,  // there, but it could not be read
    NoMemory,    // memory ran out while it was read or interpreted
  };
  TTempRead LastRead() const { return r_Read; }

  // ===== 3. Change the model. =====
  // The records and counts above, or these. The A_ setters set the
  // attributes that the entities added next receive (after reading, the
  // last ones read: set them first); the A_ adders append an entity, or
  // nothing when it has no shape.
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah,
             double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Ten(double ax, double ay);
  void A_Ten(TJwwEntAttr at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
             double tx2, double ty2, const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);
  void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);
  // Gives the text t the text type cn with what goes with it, as a text
  // read from the file has it: for 1..10 the sizes and colour of
  // Mojisyu[cn]; for 0 (sizes given directly) t keeps its sizes and
  // colour. Any other cn is no text type (written back it would become
  // the drawing's current type): false, and t stays as it was.
  bool SetTextType(TJwwEntText& t, int32_t cn) const;

  // ===== 4. Answer: the opening, then every entity. =====
  // The opening of every answer, once the model is read and changed: S_Init,
  // the line "hd", then the drawing's current layer group, layer, colour
  // (as line and as point colour), line type and width (Cur*), as the host
  // wrote them. S_EntAllKept (or S_EntAll, S_EntAllp) and SaveTempFile follow.
  void S_Opening();
  // Writes every entity in EntNo order, each after the attribute lines it
  // needs, then lg/ly of CurLGrp/CurLay. Block insertions are not written.
  // Overrides, imposed on every entity (-1 keeps each entity's own):
  //   a1 layer group, a2 layer (both kept by any value outside 0..15),
  //   a3 colour (point colour of points and marks; 10 gives solids the RGB
  //   a8), a4 line type, a5 width, a6 text colour (the text becomes type 0),
  //   a7 text cc value, a8 solid RGB, used only when a3 is 10.
  // Escape held empties the buffer (StopJwwGaibu) and ends the walk; the
  // result says so.
  // S_EntAll writes polylines as single lines; S_EntAllp keeps each as a
  // "pl" ... "#" block, written after all other entities.
  enum class TWriteBack : uint8_t {
    Written,  // every entity was written
    Escaped,  // Escape was held: the buffer was emptied, no entity written
  };
  TWriteBack S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                      int32_t a7, int32_t a8);
  TWriteBack S_EntAll(const linecolor::TOverrides& o = {});
  TWriteBack S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8);
  TWriteBack S_EntAllp(const linecolor::TOverrides& o = {});
  // The write-back that keeps every entity as it was read, for an answer
  // that replaces the selection: reading the answer back gives the same
  // entities with the same values, only what the overrides impose differs.
  // Same overrides, order and Escape as S_EntAll, and besides:
  //   block insertions are written ("BL", S_Block) with their layer, pen
  //   and marks;
  //   each polyline is one "pl" ... "#" block at the place of its first
  //   line, its lines in index order;
  //   a dimension's line and value each keep their own layer group, layer,
  //   pen and marks, by attribute lines inside its "msg" group;
  //   a text whose type is not 1..10 is written with its own sizes and
  //   colour (type 0), not as the drawing's current type;
  //   the marks of an entity that has no shape (and is left out) are left
  //   out with it instead of going to the next one.
  TWriteBack S_EntAllKept(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                          int32_t a7, int32_t a8);
  TWriteBack S_EntAllKept(const linecolor::TOverrides& o = {});
  // Empties the output buffer; the attribute state stays, so values written
  // before are still suppressed after it. The write-backs call it when
  // Escape is held.
  void StopJwwGaibu();

  // ===== 5. Save the answer. =====
  // Replaces fn with the buffer in one step, each line ending CR LF: UTF-8
  // with a mark when MojiCode, else the ANSI code page; an empty buffer as
  // the one line "hq". False when writing fails: fn is then as it was (the
  // host's own selection), never half an answer.
  bool SaveTempFile(const std::u16string& fn);

  // ===== Single commands, for an answer written line by line. =====
  // Each appends to the output buffer t_Mem. An attribute command writes its
  // line only when the value differs from the one it wrote last.
  // Resets the attribute state for writing: every attribute command writes
  // its next line. S_Opening calls it; without it lines the entities need
  // can be left out. A read that follows takes the current settings again.
  void S_Init();
  // Appends s to the output buffer as one line, unchecked ("hd" opens an
  // answer).
  void SendMem(std::u16string s);
  void S_Comment(const std::u16string& s);
  void S_Area();
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  // Takes any text; a text's font (TJwwEntText::fo) as it is, shared.
  void S_Font(const TJwwFont& fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
  // The entity commands: one line an entity (three for a dimension), none
  // for one without a shape.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  // A block insertion: "BL x y name". A name that is empty or holds a
  // blank, a tab or a double quote is written after a blank and a double
  // quote, as a text is, so that it is read back whole.
  void S_Block(double x, double y, const std::u16string& name);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);

  // The library's own access to the running state below: defined in
  // exchange/JwwGaibuInternal.h, which is not installed.
  struct TInternal;

 private:
  // The running state, in three roles in turn: the attributes in force
  // while a file is read and while entities are added, which the next
  // entity receives; and, while writing, the values last written.
  struct TRunning {
    int32_t IPNo = 0;
    int32_t LGrp = TJwwDefaults::LGrp, Lay = TJwwDefaults::Lay;
    int32_t Col = TJwwDefaults::Col, Ltp = TJwwDefaults::Ltp;
    int32_t Wid = TJwwDefaults::Wid;
    int32_t Mjs = TJwwDefaults::Mjs;
    double MjsW = TJwwDefaults::MjsW, MjsH = TJwwDefaults::MjsH, MjsD = TJwwDefaults::MjsD;
    int32_t MjsC = TJwwDefaults::MjsC;
    int32_t Mbs = TJwwDefaults::Mbs;
    TJwwFont Font{TJwwDefaults::Font};
    int32_t Attr = 0;
    int32_t PtCol = TJwwDefaults::PtCol;
    int32_t SlCol = TJwwDefaults::SlCol;
  };
  // What only reading keeps from line to line.
  struct TReading {
    // The first line of its kind is still to come: it gives the drawing's
    // current setting.
    bool FirstLGrp = true, FirstLay = true, FirstCol = true, FirstLtp = true, FirstWid = true,
         FirstMjs = true;
    int32_t CrvNo = 0;   // number of the last polyline begun
    bool CrvFl = false;  // a polyline is open: lines read belong to it
    bool DimFl = false;  // a dimension is open: a line read is its line
  };
  // What only writing keeps from line to line: the next command of its kind
  // writes its line, whatever was written last.
  struct TWriting {
    bool ForceLGrp = true, ForceLay = true, ForceCol = true, ForceLtp = true, ForceWid = true,
         ForceMjs = true, ForceMbs = true, ForceFont = true, ForcePCol = true, ForceSCol = true;
  };
  TRunning w;
  TReading reading;
  TWriting writing;
  TTempRead r_Read = TTempRead::Missing;
  // OpenTempFile reads into a copy of the model and puts it in place only
  // when all went well.
  TJGdata(const TJGdata&) = default;
};

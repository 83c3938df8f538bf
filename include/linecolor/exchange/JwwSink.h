// The receiver of the entity records that a read of the exchange file
// meets: one call per kind, in the order of the file. OpenTempFile's
// receiver keeps them in the model; linecolor::ReadTempFile and
// linecolor::AnswerTempFile (<linecolor/exchange/JwwStream.h>) hand them to
// yours, so that a selection of any size is gone through without holding it.
#pragma once

#include <linecolor/exchange/JwwRecords.h>

// Each call gets a record as it was read, complete with its attributes. It
// is the receiver's to change or to move from: the reader never looks at it
// again. linecolor::SinkOf makes a receiver of one generic function, which
// is what most receivers want; a class of your own implements all fifteen.
namespace linecolor {

class TJwwSink {
 public:
  virtual ~TJwwSink() = default;

  virtual void Line(TJwwEntLine& r) = 0;    // a line, of a polyline when r.CrvNo > 0
  virtual void Circ(TJwwEntCircle& r) = 0;  // a circle
  virtual void Arc(TJwwEntArc& r) = 0;      // an arc or an ellipse
  virtual void Text(TJwwEntText& r) = 0;    // a text
  virtual void Pnt(TJwwEntPnt& r) = 0;      // a point
  virtual void Mark(TJwwEntMark& r) = 0;    // a point with a symbol
  virtual void Dim(TJwwEntDim& r) = 0;      // a dimension: its line and its value
  virtual void Blk(TJwwEntBlk& r) = 0;      // a block insertion
  virtual void Sld2(TJwwEntSld2& r) = 0;    // a solid of two corners
  virtual void Sld3(TJwwEntSld3& r) = 0;    // a solid of three corners
  virtual void Sld4(TJwwEntSld4& r) = 0;    // a solid of four corners
  virtual void SldC(TJwwEntSldC& r) = 0;    // a circular solid of kind C ("sc")
  virtual void SldE(TJwwEntSldC& r) = 0;    // a circular solid of kind E ("se")
  virtual void SldO(TJwwEntSldD& r) = 0;    // a circular solid of kind O ("so")
  virtual void SldG(TJwwEntSldD& r) = 0;    // a circular solid of kind G ("sg")
};

}  // namespace linecolor

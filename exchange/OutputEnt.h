// The parts of a dimension's lines, as S_Dim writes them and as the kept
// write-back writes them with each part's own attribute lines between.
#pragma once

#include <string>

#include <linecolor/exchange/JwwGaibu.h>

// Whether a dimension of this line and value direction is written at all
// (all three lines or none).
bool DimHasShape(double lx1, double ly1, double lx2, double ly2, double tx2, double ty2);
// Its line, after "msg".
void SendDimLine(TJGdata& d, double lx1, double ly1, double lx2, double ly2);
// Its value, last: the text m, or the measured length of the line when m is
// blank.
void SendDimValue(TJGdata& d, double lx1, double ly1, double lx2, double ly2, double tx1,
                  double ty1, double tx2, double ty2, const std::u16string& m);

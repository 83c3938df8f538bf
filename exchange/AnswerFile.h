// The program's answer saved as it is made: the write-back's lines go to
// the new file in large pieces, so that the answer is never held whole
// beside the model.
#pragma once

#include <functional>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>

// S_EntAllKept with no overrides; between() comes between two entities, and
// stops the walk (the closing lines still written) when it answers false.
TJGdata::TWriteBack WriteBackKept(TJGdata& d, const std::function<bool()>& between);

enum class TAnswerSaved { Saved, NotSaved, Escaped };

// What S_EntAllKept(-1, …, 0) and then SaveTempFile(fn) do, the same bytes
// saved, with t_Mem holding the lines written so far (the opening): the
// lines go to the new file a piece at a time, and t_Mem is emptied behind
// each. Where no new file can be made beside fn, the answer is built whole
// and saved by SaveTempFile. Escape, a failed write and an exception leave
// the file as it was.
TAnswerSaved SaveKeptAnswer(TJGdata& d, const std::u16string& fn);

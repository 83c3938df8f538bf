// The program's answer saved as it is made: the write-back's lines go to
// the new file in large pieces, so that the answer is never held whole
// beside the model; and made while the file is still being read, on a
// second thread that follows the reader.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include "exchange/ModelView.h"

// S_EntAllKept with no overrides; between() comes between two entities, and
// stops the walk (the closing lines still written) when it answers false.
TJGdata::TWriteBack WriteBackKept(TJGdata& d, const std::function<bool()>& between);

// The same, into out, over the entries of m's index that has(i) says exist
// (it may wait for them, and answers false past the last). Nullopt when the
// polylines are not numbered upwards in runs, as a file read gives them:
// then the walk stopped, and the answer must be written from the whole
// model.
std::optional<TJGdata::TWriteBack> WriteBackKeptAsRead(TJGdata& out, const TModelView& m,
                                                       const std::function<bool(int32_t)>& has,
                                                       const std::function<bool()>& between);

enum class TAnswerSaved { Saved, NotSaved, Escaped };

// What S_EntAllKept(-1, …, 0) and then SaveTempFile(fn) do, the same bytes
// saved, with t_Mem holding the lines written so far (the opening): the
// lines go to the new file a piece at a time, and t_Mem is emptied behind
// each. Where no new file can be made beside fn, the answer is built whole
// and saved by SaveTempFile. Escape, a failed write and an exception leave
// the file as it was.
TAnswerSaved SaveKeptAnswer(TJGdata& d, const std::u16string& fn);

// The recolouring of one entity before it is written: settings holds the
// file's settings and current values; the records of entry are m's.
using TRecolour =
    std::function<void(const TJGdata& settings, const TModelView& m, TJwwEntNo entry)>;

// The answer written while the file is read; see ReadAndAnswer. Its end
// abandons it, waiting for the writing thread.
class TAnswerAsRead;
struct TAnswerAsReadEnd {
  void operator()(TAnswerAsRead* answer) const;
};
using TPendingAnswer = std::unique_ptr<TAnswerAsRead, TAnswerAsReadEnd>;

struct TReadAndAnswer {
  TJGdata::TTempRead read;
  TPendingAnswer answer;   // set when the answer is on its way
  bool alongside = false;  // its writing began before the last lines were read
};

// OpenTempFile(fn) on d, a model with no entities, and, on a second thread
// as the lines are read, what S_Opening, the recolouring of each entity
// and SaveKeptAnswer(d, fn) do after it, except the final step: each
// entity is recoloured and written once its lines have been read, and
// only once the settings the answer depends on are known (or at the end
// of the file).
TReadAndAnswer ReadAndAnswer(TJGdata& d, const std::u16string& fn, TRecolour recolour);

// Waits for the answer and replaces fn with it (rethrowing what the writing
// thread threw). Nullopt when it was given up on the way (the arrays had to
// move, or the polylines were not in runs): d, read whole, must then be
// answered by S_Opening, the rule and SaveKeptAnswer, as without it.
std::optional<TAnswerSaved> FinishAnswer(TAnswerAsRead& answer);

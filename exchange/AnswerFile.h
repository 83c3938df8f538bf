// The one road of an answer to the disk: its bytes go to a new file beside
// the exchange file, a piece at a time as they are made, and the new file
// takes the old one's place only once whole (platform::TFileReplace). Where
// the folder refuses a new file, the bytes are held until the end and then
// written over the old ones (platform::WriteFileBytes decides how).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>
#include "platform/Replace.h"

namespace linecolor {

class TAnswerFile {
 public:
  explicit TAnswerFile(std::u16string fn);
  TAnswerFile(const TAnswerFile&) = delete;
  TAnswerFile& operator=(const TAnswerFile&) = delete;
  // Gives up the answer unless it was committed: the file stays as it was,
  // and nothing is left beside it.
  ~TAnswerFile();

  // Adds the next bytes; false when writing failed (nothing more is
  // written then).
  bool Write(std::string_view bytes);
  // Moves d's output lines into the answer, as SaveTempFile would save
  // them (the first with the UTF-8 mark when d.MojiCode, an answer of no
  // line as "hq"), once they fill a piece, or all of them when last; the
  // buffer is then emptied. False when writing failed.
  bool Flush(TJGdata& d, bool last);
  // Replaces the file with the answer; false when it did not (the file is
  // then as it was, or deleted where its old bytes could not be put back).
  bool Commit();

 private:
  const std::u16string fn_;
  std::unique_ptr<platform::TFileReplace> file_;  // null: held in whole_
  std::string whole_;
  bool written_ = false, failed_ = false, committed_ = false;
};

}  // namespace linecolor

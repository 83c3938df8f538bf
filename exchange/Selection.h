// The selection file of one read: looked at and opened once, read through
// as often as its answer needs.
#pragma once

#include <memory>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwSink.h>
#include "platform/Files.h"

class TSelection {
 public:
  explicit TSelection(const std::u16string& fn);
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;
  ~TSelection();

  // Read when the file is open; Missing when there is none (or something
  // that is no file); Unreadable when it is there but cannot be opened.
  TJGdata::TTempRead State() const { return state_; }
  // Interprets the whole text, from its first byte, into d: the settings
  // into d, each entity record to sink; d.MojiCode tells whether it is
  // UTF-8. False when reading failed. Throws std::bad_alloc when memory
  // runs out.
  bool ReadInto(TJGdata& d, linecolor::TJwwSink& sink);
  // Lets the file go, so that it can be replaced.
  void Close();

 private:
  TJGdata::TTempRead state_ = TJGdata::TTempRead::Missing;
  std::unique_ptr<platform::TFileReader> file_;
};

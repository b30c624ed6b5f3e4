#pragma once
// The terminal's answer to "where is the cursor?", found among the keys
// typed around it.
#include <cstddef>
#include <string>
#include <vector>

namespace rtl {

// The first cursor-position report, ESC "[" row ";" column "R", in `bytes`:
// where it starts, how long it is and its numbers; false while there is
// none (or only its start). A number of more than six digits' worth makes
// no report: those bytes are keys.
bool FindCursorReport(const std::string& bytes, size_t& start, size_t& length, int& row,
                      int& column);

// A terminal that was asked where its cursor is and had not answered when
// the wait ran out may still answer, whole or in pieces, among the keys
// typed meanwhile. The answer is no key, and must never be typed: this takes
// it out of the bytes read until it has come.
class LateCursorReport {
 public:
  // The bytes of one read: the keys among them, in order, as the reads they
  // stand for. The answer is taken out when it is whole; what may be its
  // start is held back until the rest comes. A start that the next bytes
  // show to be none is dropped (a lone Esc is not: it was the Esc key, and
  // ended a read).
  std::vector<std::string> Take(const std::string& bytes);
  // The rest never came: a lone Esc held back is the Esc key after all (as a
  // read of its own), any other start of an answer is dropped.
  std::string Release();
  bool Holds() const { return !held_.empty(); }
  size_t HeldSize() const { return held_.size(); }
  bool HoldsLoneEsc() const { return held_ == "\x1b"; }
  // The answer has come and was taken out.
  bool Came() const { return came_; }

 private:
  std::string held_;
  bool came_ = false;
};

}  // namespace rtl

/*
 * Picks a terminal's late answer out of keyboard bytes with two matchers: one finds a whole report
 * anywhere, the other tells whether a tail could still become one. Take joins the bytes held from
 * earlier reads to the new ones, then cuts out the first whole report or holds back an unfinished
 * tail. Once a report has been cut out, later reads pass through unchanged.
 */
#include "console/cursor_report.h"

#include <algorithm>

namespace rtl {

bool FindCursorReport(const std::string& bytes, size_t& start, size_t& length, int& row,
                      int& column) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    size_t j = i + 2;
    int numbers[2] = {0, 0};
    int which = 0;
    bool digits = false;
    for (; j < bytes.size(); ++j) {
      char c = bytes[j];
      // 99999 can still grow to 999999, but a number of 100000 or more takes no further digit:
      // that digit ends the scan and, not being R, rules out this start.
      if (c >= '0' && c <= '9' && numbers[which] < 100000) {
        numbers[which] = numbers[which] * 10 + (c - '0');
        digits = true;
      } else if (c == ';' && which == 0 && digits) {
        which = 1;
        digits = false;
      } else {
        break;
      }
    }
    if (j < bytes.size() && bytes[j] == 'R' && which == 1 && digits) {
      start = i;
      length = j + 1 - i;
      row = numbers[0];
      column = numbers[1];
      return true;
    }
  }
  return false;
}

namespace {

// Whether `tail` may begin a report: ESC, "[", digits, ";", digits.
bool MayBeginReport(const std::string& tail) {
  if (tail.empty() || tail[0] != '\x1b') return false;
  if (tail.size() == 1) return true;
  if (tail[1] != '[') return false;
  int field = 0;
  size_t digits = 0;
  for (size_t i = 2; i < tail.size(); ++i) {
    char c = tail[i];
    if (c >= '0' && c <= '9' && digits < 6) {
      ++digits;
    } else if (c == ';' && field == 0 && digits > 0) {
      field = 1;
      digits = 0;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> LateCursorReport::Take(const std::string& bytes) {
  std::vector<std::string> reads;
  std::string keys = bytes;
  if (!held_.empty() && !came_) {
    std::string joined = held_ + bytes;
    size_t start, length;
    int row, column;
    bool whole = FindCursorReport(joined, start, length, row, column) && start == 0;
    // The closing R fails MayBeginReport, so `whole` covers it: with ESC [12;5 held, a read of R
    // completes the report.
    if (whole || MayBeginReport(joined.substr(0, std::min(joined.size(), held_.size() + 1)))) {
      keys = joined;  // the rest of the answer, or more of its start
    } else if (HoldsLoneEsc()) {
      reads.push_back(held_);
    }
    held_.clear();
  }
  if (!came_) {
    size_t start, length;
    int row, column;
    if (FindCursorReport(keys, start, length, row, column)) {
      keys.erase(start, length);
      came_ = true;
    } else {
      // Only the last Esc can open an unfinished report, since another Esc after it would break it
      // off.
      size_t lastEsc = keys.rfind('\x1b');
      if (lastEsc != std::string::npos && MayBeginReport(keys.substr(lastEsc))) {
        held_ = keys.substr(lastEsc);
        keys.erase(lastEsc);
      }
    }
  }
  if (!keys.empty()) reads.push_back(keys);
  return reads;
}

std::string LateCursorReport::Release() {
  std::string keys = HoldsLoneEsc() ? held_ : std::string();
  // came_ stays false here, so a whole answer in a later read is still taken out.
  held_.clear();
  return keys;
}

}  // namespace rtl

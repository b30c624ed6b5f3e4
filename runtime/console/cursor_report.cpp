#include "console/cursor_report.h"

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

}  // namespace rtl

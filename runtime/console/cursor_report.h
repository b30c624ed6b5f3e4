#pragma once
// The terminal's answer to "where is the cursor?", found among the keys
// typed around it.
#include <cstddef>
#include <string>

namespace rtl {

// The first cursor-position report, ESC "[" row ";" column "R", in `bytes`:
// where it starts, how long it is and its numbers; false while there is
// none (or only its start). A number of more than six digits' worth makes
// no report: those bytes are keys.
bool FindCursorReport(const std::string& bytes, size_t& start, size_t& length, int& row,
                      int& column);

}  // namespace rtl

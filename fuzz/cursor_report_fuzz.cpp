// Fuzzes the cursor-report parser with any bytes (keys typed around the
// terminal's answer, half answers, other sequences). It must find a report
// exactly where a model finds the first ESC "[" digits ";" digits "R" whose
// numbers are at most 999999, with the same place, length and numbers.
// The same bytes, split into reads, go through the filter that takes a late
// answer out of the keys: what it passes on is the input with some runs
// left out, in order; it never holds more than an answer's start; and once
// the answer has come, every later read passes on unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/cursor_report.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A run of digits from `at`: its value, at most 999999 (leading zeros are
// free), or -1 when there is no digit or the value is larger.
long RunValue(const std::string& s, size_t& at) {
  const size_t first = at;
  while (at < s.size() && IsDigit(s[at])) ++at;
  if (at == first) return -1;
  size_t significant = first;
  while (significant + 1 < at && s[significant] == '0') ++significant;
  if (at - significant > 6) return -1;
  return std::stol(s.substr(significant, at - significant));
}

struct Report {
  size_t start, length;
  int row, column;
};

bool ModelFind(const std::string& s, Report& r) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\x1b' || s[i + 1] != '[') continue;
    size_t at = i + 2;
    const long row = RunValue(s, at);
    if (row < 0 || at >= s.size() || s[at] != ';') continue;
    ++at;
    const long column = RunValue(s, at);
    if (column < 0 || at >= s.size() || s[at] != 'R') continue;
    r = Report{i, at + 1 - i, static_cast<int>(row), static_cast<int>(column)};
    return true;
  }
  return false;
}

[[noreturn]] void Fail(const char* what, const std::string& s) {
  std::fprintf(stderr, "%s in:", what);
  for (unsigned char c : s) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace

// Each read is as long as the low bits of its first byte say; the byte 0xFF
// is the wait running out.
void CheckLateFilter(const std::string& bytes) {
  constexpr size_t kLongestStart = 15;  // ESC "[" six digits ";" six digits
  rtl::LateCursorReport late;
  std::string passed;
  for (size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) == 0xFF) {
      passed += late.Release();
      if (late.Holds()) Fail("held after the release", bytes);
      ++at;
      continue;
    }
    size_t length = std::min<size_t>(1 + (bytes[at] & 0x0F), bytes.size() - at);
    const std::string read = bytes.substr(at, length);
    at += length;
    const bool came = late.Came();
    std::string keys;
    for (const std::string& k : late.Take(read)) keys += k;
    if (came && keys != read) Fail("a read changed after the answer came", bytes);
    passed += keys;
    if (late.HeldSize() > kLongestStart) Fail("more held than an answer's start", bytes);
  }
  // What was passed on is a subsequence of the input.
  size_t i = 0;
  for (char c : bytes) {
    if (i < passed.size() && passed[i] == c) ++i;
  }
  if (i != passed.size()) Fail("keys that were not typed", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckLateFilter(bytes);
  size_t start = 0, length = 0;
  int row = 0, column = 0;
  const bool found = rtl::FindCursorReport(bytes, start, length, row, column);
  Report want{};
  if (found != ModelFind(bytes, want))
    Fail(found ? "a report that is none" : "a report missed", bytes);
  if (!found) return 0;
  if (start != want.start || length != want.length || row != want.row || column != want.column)
    Fail("a report read differently", bytes);
  return 0;
}

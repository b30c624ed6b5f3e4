#pragma once
// A small ECMA-48 terminal for tests: it takes the bytes the terminal
// console sends and keeps the screen they make (a UTF-8 glyph and the SGR
// parameters of each cell), the cursor, and the lines that scroll off the
// top. It knows the sequences the console may send and fails on any other,
// so a test sees both what a real terminal would show and that nothing
// outside that set went out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rtl::testing {

class EcmaTerminal {
 public:
  // The screen starts full of `before`, what the shell had shown. Besides
  // the core every ECMA-48 terminal has (CUP, CUU, CUD, CUF, CUB, EL, ED,
  // SGR), it knows the sequences whose final bytes are in `extras` (G for
  // CHA, d for VPA, b for REP).
  EcmaTerminal(int width, int height, std::string extras = "Gdb", bool lineFeedReturns = true,
               const std::string& before = "?")
      : width_(width),
        height_(height),
        extras_(std::move(extras)),
        lineFeedReturns_(lineFeedReturns),
        cells_(static_cast<size_t>(width) * height, Cell{before, "0"}) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '[') << "a lone ESC at " << i;
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size()) << "an unfinished sequence";
        Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (c == '\r') {
        x_ = 0;
        wrapPending_ = false;
        ++i;
      } else if (c == '\n') {
        if (lineFeedReturns_) x_ = 0;
        LineFeed();
        ++i;
      } else if (c == '\b') {
        if (x_ > 0 && !wrapPending_) --x_;
        wrapPending_ = false;
        ++i;
      } else {
        ASSERT_GE(c, 0x20) << "control byte " << int(c) << " at " << i;
        size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        Put(bytes.substr(i, length));
        i += length;
      }
    }
  }

  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < width_; ++x) row += At(x, y).glyph;
    return row;
  }
  const std::string& Sgr(int x, int y) const { return At(x, y).sgr; }
  int X() const { return x_; }
  int Y() const { return y_; }
  const std::string& CurrentSgr() const { return sgr_; }
  const std::vector<std::string>& ScrolledOff() const { return scrolledOff_; }

 private:
  struct Cell {
    std::string glyph;
    std::string sgr;
  };

  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  static int Number(const std::string& text, int fallback) {
    return text.empty() ? fallback : std::stoi(text);
  }

  void Sequence(const std::string& parameters, char final) {
    std::string first = parameters.substr(0, parameters.find(';'));
    int n = Number(first, 1);
    auto clampX = [&](int x) { return std::max(0, std::min(width_ - 1, x)); };
    auto clampY = [&](int y) { return std::max(0, std::min(height_ - 1, y)); };
    if (final == 'G' || final == 'd' || final == 'b') {
      ASSERT_NE(extras_.find(final), std::string::npos)
          << "a sequence this terminal lacks: " << final;
    }
    if (final != 'b') wrapPending_ = false;
    switch (final) {
      case 'H': {
        size_t semicolon = parameters.find(';');
        int column =
            semicolon == std::string::npos ? 1 : Number(parameters.substr(semicolon + 1), 1);
        y_ = clampY(n - 1);
        x_ = clampX(column - 1);
        break;
      }
      case 'A':
        y_ = clampY(y_ - n);
        break;
      case 'B':
        y_ = clampY(y_ + n);
        break;
      case 'C':
        x_ = clampX(x_ + n);
        break;
      case 'D':
        x_ = clampX(x_ - n);
        break;
      case 'G':
        x_ = clampX(n - 1);
        break;
      case 'd':
        y_ = clampY(n - 1);
        break;
      case 'b':
        ASSERT_FALSE(last_.empty()) << "a repeat with no character before it";
        for (int i = 0; i < n; ++i) Put(last_);
        break;
      case 'K':
        ASSERT_EQ(first, "") << "erase in line " << parameters;
        for (int x = x_; x < width_; ++x) At(x, y_) = Cell{" ", sgr_};
        break;
      case 'J':
        ASSERT_EQ(parameters, "2") << "erase in display " << parameters;
        for (Cell& c : cells_) c = Cell{" ", sgr_};
        break;
      case 'm':
        sgr_ = parameters.empty() ? "0" : parameters;
        break;
      default:
        FAIL() << "unexpected sequence ESC [ " << parameters << " " << final;
    }
    if (final != 'b') last_.clear();
  }

  void LineFeed() {
    wrapPending_ = false;
    if (y_ < height_ - 1) {
      ++y_;
      return;
    }
    scrolledOff_.push_back(Row(0));
    cells_.erase(cells_.begin(), cells_.begin() + width_);
    cells_.insert(cells_.end(), static_cast<size_t>(width_), Cell{" ", sgr_});
  }

  // Writing into the last column leaves the cursor there, to wrap before the
  // next character, as VT100-like terminals do.
  void Put(const std::string& glyph) {
    if (wrapPending_) {
      x_ = 0;
      LineFeed();
    }
    At(x_, y_) = Cell{glyph, sgr_};
    last_ = glyph;
    if (x_ == width_ - 1) {
      wrapPending_ = true;
    } else {
      ++x_;
    }
  }

  int width_;
  int height_;
  std::string extras_;
  bool lineFeedReturns_;
  std::vector<Cell> cells_;
  int x_ = 0;
  int y_ = 0;
  bool wrapPending_ = false;
  std::string sgr_ = "0";
  std::string last_;  // the graphic character a repeat repeats
  std::vector<std::string> scrolledOff_;
};

}  // namespace rtl::testing

#pragma once
// A small ECMA-48 terminal for the renderer's tests and its fuzz target: it
// takes the bytes the terminal console sends and keeps the screen they make
// (the glyph and the SGR parameters of each cell), the cursor, and the rows
// that scroll off the top. It takes only what the renderer may send: CUP,
// CUU, CUD, CUF, CUB, EL to the end of the row, ED of the whole screen, SGR
// of numbers; CHA, VPA and REP where the terminal has them; CR, LF and BS;
// valid UTF-8 (or printable ASCII) of no control character. Anything else,
// and what terminals take differently (a move past the edge, an erase or a
// backspace while a wrap is pending), is a failure: the first one is handed
// to the caller, and the terminal takes nothing more.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal_abilities.h"

namespace rtl::testing {

struct EcmaTerminalKind {
  TerminalAbilities abilities{};  // none: the core sequences only
  bool utf8 = true;               // else printable ASCII only
  bool lineFeedReturns = true;    // LF also returns to the first column
  std::string before = " ";       // what every cell shows at the start
};

class EcmaTerminal {
 public:
  using FailureHandler = std::function<void(const std::string& what)>;

  EcmaTerminal(int width, int height, EcmaTerminalKind kind, FailureHandler onFailure)
      : width_(width),
        height_(height),
        kind_(std::move(kind)),
        onFailure_(std::move(onFailure)),
        cells_(static_cast<size_t>(width) * height, Cell{kind_.before, "0"}) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size() && !failed_;) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return Fail("a lone ESC", i);
        size_t end = i + 2;
        while (end < bytes.size() &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
          ++end;
        }
        if (end >= bytes.size()) return Fail("an unfinished sequence", i);
        Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        lastWasGlyph_ = bytes[end] == 'b' && lastWasGlyph_;
        i = end + 1;
      } else if (c == '\r' || c == '\n' || c == '\b') {
        Control(c);
        lastWasGlyph_ = false;
        ++i;
      } else {
        char32_t cp = c;
        const size_t n = kind_.utf8 ? Utf8At(bytes, i, cp) : (c >= 0x20 && c <= 0x7E ? 1 : 0);
        if (n == 0) return Fail(kind_.utf8 ? "not valid UTF-8" : "not printable ASCII", i, c);
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
          return Fail("a control character shown", i, cp);
        Put(bytes.substr(i, n));
        i += n;
      }
    }
  }

  // What a terminal shows after a resize differs between terminals: it is
  // blank, with the cursor at the top left.
  void Resize(int width, int height) {
    width_ = width, height_ = height, x_ = y_ = 0;
    wrapPending_ = false;
    cells_.assign(static_cast<size_t>(width) * height, Cell{" ", "0"});
  }
  // Someone else moved the cursor (the shell, between frames).
  void MoveCursorAnywhere(int x, int y) {
    x_ = x % width_, y_ = y % height_;
    wrapPending_ = false;
  }

  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < width_; ++x) row += At(x, y).glyph;
    return row;
  }
  const std::string& GlyphAt(int x, int y) const { return At(x, y).glyph; }
  const std::string& SgrAt(int x, int y) const { return At(x, y).sgr; }
  int X() const { return x_; }
  int Y() const { return y_; }
  bool WrapPending() const { return wrapPending_; }
  const std::string& CurrentSgr() const { return sgr_; }
  const std::vector<std::string>& ScrolledOff() const { return scrolledOff_; }

 private:
  struct Cell {
    std::string glyph;
    std::string sgr;
  };

  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  void Fail(const std::string& what, size_t a = 0, long b = 0) {
    if (failed_) return;
    failed_ = true;
    onFailure_(what + " (" + std::to_string(a) + ", " + std::to_string(b) + ")");
  }

  // The length of the UTF-8 character at `s[i]`, its code point in `cp`; 0
  // when it is not valid UTF-8 (overlong forms and surrogates included).
  static size_t Utf8At(const std::string& s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    const size_t n = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      if ((b(k) & 0xC0) != 0x80) return 0;
      cp = cp << 6 | (b(k) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
  }

  void LineFeed() {
    if (y_ < height_ - 1) {
      ++y_;
      return;
    }
    scrolledOff_.push_back(Row(0));
    cells_.erase(cells_.begin(), cells_.begin() + width_);
    cells_.resize(static_cast<size_t>(width_) * height_, Cell{" ", sgr_});
  }

  void Control(unsigned char c) {
    if (c == '\b' && wrapPending_) return Fail("BS while a wrap is pending");
    if (c == '\r') x_ = 0;
    if (c == '\n') {
      if (kind_.lineFeedReturns) x_ = 0;
      LineFeed();
    }
    if (c == '\b' && x_ > 0) --x_;
    wrapPending_ = false;
  }

  // Writing into the last column leaves the cursor there, to wrap before the
  // next character, as VT100-like terminals do.
  void Put(const std::string& glyph) {
    if (wrapPending_) {
      x_ = 0;
      LineFeed();
      wrapPending_ = false;
    }
    At(x_, y_) = Cell{glyph, sgr_};
    last_ = glyph;
    lastWasGlyph_ = true;
    if (x_ == width_ - 1) {
      wrapPending_ = true;
    } else {
      ++x_;
    }
  }

  long Number(const std::string& p, long fallback) {
    if (p.empty()) return fallback;
    if (p.size() > 6) {
      Fail("a number of more than six digits");
      return fallback;
    }
    return std::stol(p);
  }

  void Sequence(const std::string& params, char final) {
    const bool plain = params.find(';') == std::string::npos;
    auto clampX = [&](long v) {
      return static_cast<int>(v < 0 ? 0 : v >= width_ ? width_ - 1 : v);
    };
    auto clampY = [&](long v) {
      return static_cast<int>(v < 0 ? 0 : v >= height_ ? height_ - 1 : v);
    };
    auto inside = [&](long v, int limit) {
      if (v < 1 || v > limit) Fail("a move beyond the terminal", v, limit);
      return v;
    };
    // A move ends a pending wrap; the colours keep it.
    const bool wasPending = wrapPending_;
    if (final != 'm') wrapPending_ = false;
    switch (final) {
      case 'H': {
        const size_t semi = params.find(';');
        const long row = inside(Number(params.substr(0, semi), 1), height_);
        const long column =
            semi == std::string::npos ? 1 : inside(Number(params.substr(semi + 1), 1), width_);
        if (semi != std::string::npos && params.find(';', semi + 1) != std::string::npos) {
          return Fail("CUP with more than two numbers");
        }
        y_ = clampY(row - 1), x_ = clampX(column - 1);
        return;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D': {
        if (!plain) return Fail("a relative move with two numbers");
        const long n = Number(params, 1);
        if (final == 'A') y_ = clampY(y_ - n);
        if (final == 'B') y_ = clampY(y_ + n);
        if (final == 'C') x_ = clampX(x_ + n);
        if (final == 'D') x_ = clampX(x_ - n);
        return;
      }
      case 'G':
        if (!kind_.abilities.columnAddress || !plain)
          return Fail("CHA sent to a terminal without it");
        x_ = clampX(inside(Number(params, 1), width_) - 1);
        return;
      case 'd':
        if (!kind_.abilities.rowAddress || !plain) return Fail("VPA sent to a terminal without it");
        y_ = clampY(inside(Number(params, 1), height_) - 1);
        return;
      case 'b': {
        if (!kind_.abilities.repeat || !plain) return Fail("REP sent to a terminal without it");
        if (!lastWasGlyph_) return Fail("REP after something other than a character");
        const long n = Number(params, 1);
        if (wasPending || x_ + n > width_) return Fail("REP past the end of the row", x_, n);
        for (long k = 0; k < n; ++k) Put(last_);
        return;
      }
      case 'K':
        if (wasPending) return Fail("EL while a wrap is pending");
        if (!params.empty()) return Fail("EL other than to the end of the row");
        for (int x = x_; x < width_; ++x) At(x, y_) = Cell{" ", sgr_};
        return;
      case 'J':
        if (wasPending) return Fail("ED while a wrap is pending");
        if (params != "2") return Fail("ED other than of the whole screen");
        for (Cell& c : cells_) c = Cell{" ", sgr_};
        return;
      case 'm':
        sgr_ = params.empty() ? "0" : params;
        return;
      default:
        return Fail("a sequence the renderer may not send", 0, final);
    }
  }

  int width_;
  int height_;
  EcmaTerminalKind kind_;
  FailureHandler onFailure_;
  std::vector<Cell> cells_;
  int x_ = 0;
  int y_ = 0;
  bool wrapPending_ = false;
  bool failed_ = false;
  std::string sgr_ = "0";
  std::string last_;           // the graphic character a repeat repeats
  bool lastWasGlyph_ = false;  // and it came just before
  std::vector<std::string> scrolledOff_;
};

}  // namespace rtl::testing

// Fuzzes the terminal renderer: the screen the terminal console keeps,
// changed by fills, scrolls and cursor moves of any kind, told at the start
// where the terminal's cursor is (or not) and between frames that what the
// terminal shows is no longer known, and rendered at any point, on terminals with and without CHA,
// VPA and REP, in UTF-8 or ASCII, with LF returning to the first column or not. Every frame is fed
// to a small ECMA-48 terminal that refuses anything else than the sequences the renderer may send
// (CUP, CUU, CUD, CUF, CUB, EL, ED 2, SGR, and CHA, VPA, REP where the terminal has them), CR, LF
// and BS, and valid UTF-8 (or printable ASCII) of no control character. After each frame that
// terminal must show every cell as the console drew it, in its colours, with the cursor where the
// console has it, in default colours. In the resize mode the terminal changes its size and only
// what is sent is checked, and that no move addresses a cell beyond the terminal.
//
// Input: width, height, a mode byte (bit 0 UTF-8, bit 1 LF returns, bits
// 2-4 CHA, VPA, REP, bit 5 resize mode, bit 6 the terminal's cursor is told
// at the start), the terminal's first cursor (2 bytes), then operations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/code_page_437.h"
#include "console/terminal_screen.h"

namespace {

std::string current;  // the frame being checked, for the report

[[noreturn]] void Fail(const char* what, long a = 0, long b = 0) {
  std::fprintf(stderr, "%s (%ld, %ld) in frame:", what, a, b);
  for (unsigned char c : current) std::fprintf(stderr, c >= 0x20 && c < 0x7F ? " %c" : " %02X", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

// The length of the UTF-8 character at `s[i]`, its code point in `cp`; 0
// when it is not valid UTF-8 (overlong forms and surrogates included).
size_t Utf8At(const std::string& s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = b(0);
  size_t n = lead < 0x80             ? 1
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

// A terminal that knows only the sequences the renderer may send.
class Terminal {
 public:
  Terminal(int width, int height, bool utf8, bool lineFeedReturns, rtl::TerminalAbilities a)
      : width_(width),
        height_(height),
        utf8_(utf8),
        lineFeedReturns_(lineFeedReturns),
        abilities_(a),
        cells_(static_cast<size_t>(width) * height, Cell{" ", "0"}) {}

  // What a terminal shows after a resize differs between terminals: only
  // what is sent is checked from then on.
  void Resize(int width, int height) {
    width_ = width, height_ = height, x_ = y_ = 0;
    wrapPending_ = false;
    cells_.assign(static_cast<size_t>(width) * height, Cell{" ", "0"});
  }
  void MoveCursorAnywhere(int x, int y) {
    x_ = x % width_, y_ = y % height_;
    wrapPending_ = false;
  }
  int X() const { return x_; }
  int Y() const { return y_; }
  bool WrapPending() const { return wrapPending_; }
  const std::string& Sgr() const { return sgr_; }
  const std::string& GlyphAt(int x, int y) const { return At(x, y).glyph; }
  const std::string& SgrAt(int x, int y) const { return At(x, y).sgr; }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') Fail("ESC without [", i);
        size_t end = i + 2;
        while (end < bytes.size() &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
          ++end;
        if (end >= bytes.size()) Fail("an unfinished sequence", i);
        Sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        lastWasGlyph_ = bytes[end] == 'b' && lastWasGlyph_;
        i = end + 1;
        continue;
      }
      if (c == '\r' || c == '\n' || c == '\b') {
        Control(c);
        lastWasGlyph_ = false;
        ++i;
        continue;
      }
      char32_t cp = 0;
      const size_t n = utf8_ ? Utf8At(bytes, i, cp) : (c >= 0x20 && c <= 0x7E ? 1 : 0);
      if (!utf8_) cp = c;
      if (n == 0) Fail(utf8_ ? "not valid UTF-8" : "not printable ASCII", i, c);
      if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) Fail("a control character shown", i, cp);
      Put(bytes.substr(i, n));
      i += n;
    }
  }

 private:
  struct Cell {
    std::string glyph;
    std::string sgr;
  };
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  void LineFeed() {
    if (y_ < height_ - 1) {
      ++y_;
      return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + width_);
    cells_.resize(static_cast<size_t>(width_) * height_, Cell{" ", sgr_});
  }

  void Control(unsigned char c) {
    if (c == '\r') x_ = 0;
    if (c == '\n') {
      if (lineFeedReturns_) x_ = 0;
      LineFeed();
    }
    if (c == '\b' && x_ > 0) --x_;
    wrapPending_ = false;
  }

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

  static long Number(const std::string& p, long fallback) {
    if (p.empty()) return fallback;
    if (p.size() > 6) Fail("a number of more than six digits");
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
    // A move ends a pending wrap; the colours and the erases keep it.
    const bool wasPending = wrapPending_;
    if (final != 'm') wrapPending_ = wrapPending_ && (final == 'K' || final == 'J');
    switch (final) {
      case 'H': {
        const size_t semi = params.find(';');
        const long row = inside(Number(params.substr(0, semi), 1), height_);
        const long column =
            semi == std::string::npos ? 1 : inside(Number(params.substr(semi + 1), 1), width_);
        if (semi != std::string::npos && params.find(';', semi + 1) != std::string::npos)
          Fail("CUP with more than two numbers");
        y_ = clampY(row - 1), x_ = clampX(column - 1);
        return;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D': {
        if (!plain) Fail("a relative move with two numbers");
        const long n = Number(params, 1);
        if (final == 'A') y_ = clampY(y_ - n);
        if (final == 'B') y_ = clampY(y_ + n);
        if (final == 'C') x_ = clampX(x_ + n);
        if (final == 'D') x_ = clampX(x_ - n);
        return;
      }
      case 'G':
        if (!abilities_.columnAddress || !plain) Fail("CHA sent to a terminal without it");
        x_ = clampX(inside(Number(params, 1), width_) - 1);
        return;
      case 'd':
        if (!abilities_.rowAddress || !plain) Fail("VPA sent to a terminal without it");
        y_ = clampY(inside(Number(params, 1), height_) - 1);
        return;
      case 'b': {
        if (!abilities_.repeat || !plain) Fail("REP sent to a terminal without it");
        if (!lastWasGlyph_) Fail("REP after something other than a character");
        const long n = Number(params, 1);
        if (wasPending || x_ + n > width_) Fail("REP past the end of the row", x_, n);
        for (long k = 0; k < n; ++k) Put(last_);
        return;
      }
      case 'K':
        if (!params.empty()) Fail("EL other than to the end of the row");
        for (int x = x_; x < width_; ++x) At(x, y_) = Cell{" ", sgr_};
        return;
      case 'J':
        if (params != "2") Fail("ED other than of the whole screen");
        for (Cell& c : cells_) c = Cell{" ", sgr_};
        return;
      case 'm':
        for (char c : params)
          if (c != ';' && (c < '0' || c > '9')) Fail("SGR with other than numbers");
        sgr_ = params.empty() ? "0" : params;
        return;
      default:
        Fail("a sequence the renderer may not send", final);
    }
  }

  int width_, height_;
  bool utf8_, lineFeedReturns_;
  rtl::TerminalAbilities abilities_;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  bool wrapPending_ = false;
  std::string sgr_ = "0";
  std::string last_;
  bool lastWasGlyph_ = false;
};

void Compare(const rtl::TerminalScreen& screen, const Terminal& terminal, bool utf8) {
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const rtl::Coord cell{static_cast<int16_t>(x), static_cast<int16_t>(y)};
      const uint8_t ch = screen.CharacterAt(cell);
      const std::string glyph =
          utf8 ? std::string(rtl::Cp437Utf8(ch)) : std::string(1, rtl::Cp437AsciiStandIn(ch));
      if (terminal.GlyphAt(x, y) != glyph) Fail("a cell shows another glyph", x, y);
      if (terminal.SgrAt(x, y) != rtl::SgrOfAttribute(screen.AttributeAt(cell))) {
        std::fprintf(stderr, "shows SGR %s, drawn in %s\n", terminal.SgrAt(x, y).c_str(),
                     rtl::SgrOfAttribute(screen.AttributeAt(cell)).c_str());
        Fail("a cell shows other colours", x, y);
      }
    }
  }
  if (terminal.X() != screen.Cursor().X || terminal.Y() != screen.Cursor().Y ||
      terminal.WrapPending())
    Fail("the cursor is not where the console has it", terminal.X(), terminal.Y());
  if (terminal.Sgr() != "0") Fail("the frame ends in other than the default colours");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int width = 1 + data[0] % 40;
  const int height = 1 + data[1] % 20;
  const uint8_t mode = data[2];
  const bool utf8 = mode & 1;
  const bool lineFeedReturns = mode & 2;
  const rtl::TerminalAbilities abilities{(mode & 4) != 0, (mode & 8) != 0, (mode & 16) != 0};
  const bool resizes = mode & 32;
  size_t at = 3;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  auto cellIn = [&](int w, int h) {
    return rtl::Coord{static_cast<int16_t>(next() % w), static_cast<int16_t>(next() % h)};
  };

  rtl::TerminalScreen screen(width, height, utf8, abilities, lineFeedReturns);
  Terminal terminal(width, height, utf8, lineFeedReturns, abilities);
  // Before the first frame the terminal says where its cursor is, or says
  // nothing.
  terminal.MoveCursorAnywhere(next(), next());
  if (mode & 64)
    screen.TerminalCursorIs(
        rtl::Coord{static_cast<int16_t>(terminal.X()), static_cast<int16_t>(terminal.Y())});
  auto render = [&]() {
    current.clear();
    screen.Render(current);
    terminal.Feed(current);
    if (!resizes) Compare(screen, terminal, utf8);
  };

  while (at < size) {
    const uint8_t op = next();
    switch (op % 8) {
      case 0: {
        const uint8_t ch = next();
        const uint32_t count = next() % (2 * width + 1);
        screen.FillCharacter(ch, count, cellIn(width + 1, height + 1));
        break;
      }
      case 1: {
        const uint8_t attribute = next();
        const uint32_t count = next() % (2 * width + 1);
        screen.FillAttribute(attribute, count, cellIn(width + 1, height + 1));
        break;
      }
      case 2: {
        // Mostly a window scrolled up by a row, as the driver does.
        const rtl::Coord a = cellIn(width, height), b = cellIn(width, height);
        const int16_t left = std::min(a.X, b.X), right = std::max(a.X, b.X);
        const int16_t top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
        const rtl::SmallRect window{left, top, right, bottom};
        rtl::SmallRect source{left, static_cast<int16_t>(top + 1), right, bottom};
        rtl::Coord destination{left, top};
        if (op & 0x80) {
          const rtl::Coord c = cellIn(width, height);
          source = rtl::SmallRect{left, top, right, bottom};
          destination = c;
        }
        screen.Scroll(source, window, destination, next(), next());
        break;
      }
      case 3:
        screen.SetCursor(cellIn(width, height));
        break;
      case 5:
        // Between frames someone else wrote to the terminal (the program
        // was stopped and the shell ran): where its cursor stands and what
        // it shows are no longer known.
        render();
        terminal.MoveCursorAnywhere(next(), next());
        screen.ForgetWhatIsShown();
        break;
      case 7:
        if (resizes) {
          const int w = 1 + next() % 50, h = 1 + next() % 25;
          screen.SetTerminalSize(w, h);
          terminal.Resize(w, h);
          break;
        }
        render();
        break;
      default:
        render();
        break;
    }
  }
  render();
  return 0;
}

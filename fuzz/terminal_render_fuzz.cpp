// Fuzzes the terminal renderer: the screen the terminal console keeps,
// changed by fills, scrolls and cursor moves of any kind, told at the start
// where the terminal's cursor is (or not) and between frames that what the
// terminal shows is no longer known, and rendered at any point, on
// terminals with and without CHA, VPA and REP, in UTF-8 or ASCII, with LF
// returning to the first column or not. Every frame is fed to the tests'
// ECMA-48 terminal (testing/ecma_terminal.h), which takes nothing but what
// the renderer may send. After each frame that terminal must show every cell
// as the console drew it, in its colours, with the cursor where the console
// has it, in default colours. In the resize mode the terminal changes its
// size and only what is sent is checked, and that no move addresses a cell
// beyond the terminal.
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
#include "testing/ecma_terminal.h"

namespace {

std::string current;  // the frame being checked, for the report

[[noreturn]] void Fail(const char* what, long a = 0, long b = 0) {
  std::fprintf(stderr, "%s (%ld, %ld) in frame:", what, a, b);
  for (unsigned char c : current) std::fprintf(stderr, c >= 0x20 && c < 0x7F ? " %c" : " %02X", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void Compare(const rtl::TerminalScreen& screen, const rtl::testing::EcmaTerminal& terminal,
             bool utf8) {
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
  if (terminal.CurrentSgr() != "0") Fail("the frame ends in other than the default colours");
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
  rtl::testing::EcmaTerminal terminal(
      width, height, {.abilities = abilities, .utf8 = utf8, .lineFeedReturns = lineFeedReturns},
      [](const std::string& what) { Fail(what.c_str()); });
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

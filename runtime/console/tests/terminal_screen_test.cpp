// The terminal console's own copy of the screen and the ECMA-48 output that
// brings a terminal in line with it.
#include "console/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/code_page_437.h"
#include "testing/ecma_terminal.h"

namespace rtl {
namespace {

// The text of `out` without the control sequences ESC "[" ... final.
std::string WithoutSequences(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

void WriteText(TerminalScreen& s, int x, int y, const std::string& text, uint16_t attribute = 7) {
  for (size_t i = 0; i < text.size(); ++i) {
    Coord c{static_cast<int16_t>(x + i), static_cast<int16_t>(y)};
    s.FillCharacter(static_cast<uint8_t>(text[i]), 1, c);
    s.FillAttribute(attribute, 1, c);
  }
}

std::string Row(const TerminalScreen& s, int y) {
  std::string row;
  for (int x = 0; x < s.Width(); ++x) {
    row += static_cast<char>(s.CharacterAt({static_cast<int16_t>(x), static_cast<int16_t>(y)}));
  }
  return row;
}

TEST(TerminalScreen, EveryByteShowsAsAGlyphAndNeverAsAControl) {
  for (bool utf8 : {true, false}) {
    TerminalScreen screen(16, 16, utf8);
    std::string expected;
    for (int b = 0; b < 256; ++b) {
      screen.FillCharacter(static_cast<uint8_t>(b), 1, {int16_t(b % 16), int16_t(b / 16)});
      if (utf8)
        expected += Cp437Utf8(static_cast<uint8_t>(b));
      else
        expected += Cp437AsciiStandIn(static_cast<uint8_t>(b));
    }
    std::string out;
    screen.Render(out);
    std::string text = WithoutSequences(out);
    EXPECT_EQ(text, expected) << "utf8 " << utf8;
    for (unsigned char c : text) {
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c) << ", utf8 " << utf8;
      if (!utf8) {
        EXPECT_LT(c, 0x80) << "not ASCII: " << int(c);
      }
    }
  }
}

TEST(TerminalScreen, FrameBytesShowAsDoubleLines) {
  const struct {
    uint8_t byte;
    const char* glyph;
    char standIn;
  } kFrame[] = {{0xC9, "╔", '+'}, {0xCD, "═", '='}, {0xBB, "╗", '+'},
                {0xBA, "║", '|'}, {0xC8, "╚", '+'}, {0xBC, "╝", '+'}};
  for (const auto& f : kFrame) {
    EXPECT_EQ(Cp437Utf8(f.byte), f.glyph);
    EXPECT_EQ(Cp437AsciiStandIn(f.byte), f.standIn);
    uint8_t back = 0;
    ASSERT_TRUE(Cp437ByteOf(Cp437CodePoint(f.byte), back));
    EXPECT_EQ(back, f.byte);
  }
}

// A terminal that shows "?" wherever the shell wrote before, and fails the
// test on the first byte it would not take.
testing::EcmaTerminal ShellTerminal(int width, int height, TerminalAbilities abilities = {},
                                    bool lineFeedReturns = true) {
  return testing::EcmaTerminal(
      width, height, {.abilities = abilities, .lineFeedReturns = lineFeedReturns, .before = "?"},
      [](const std::string& what) { ADD_FAILURE() << "the terminal took " << what; });
}

// The same frame seen by a terminal: glyphs and colours of every cell the
// console has drawn, "?" (what the shell showed) where it has drawn nothing.
void ExpectShows(const testing::EcmaTerminal& terminal, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y) {
    EXPECT_EQ(terminal.Row(static_cast<int>(y)), rows[y]) << "row " << y;
  }
}

struct MoveCase {
  const char* name;
  void (*change)(TerminalScreen&);
  const char* bytes;              // of the frame after the change
  TerminalAbilities abilities{};  // none: the core sequences only
  bool lineFeedReturns = true;
};

TEST(TerminalScreen, EachFrameSendsOnlyWhatDiffersWithTheShortestMoves) {
  constexpr TerminalAbilities kAll{true, true, true};
  const MoveCase kCases[] = {
      {"nothing changed", [](TerminalScreen&) {}, ""},
      {"a cell given what it shows", [](TerminalScreen& s) { WriteText(s, 5, 3, "a"); }, ""},
      {"a key echoed at the cursor",
       [](TerminalScreen& s) {
         WriteText(s, 8, 3, "d");
         s.SetCursor({9, 3});
       },
       "d"},
      {"a cell two to the left: back by BS, on by writing what shows",
       [](TerminalScreen& s) { WriteText(s, 6, 3, "X"); }, "\b\bXc"},
      {"the next row's start: a line feed that returns",
       [](TerminalScreen& s) {
         s.SetCursor({0, 4});
       },
       "\n"},
      {"the next row's start: a line feed that keeps the column, then CR",
       [](TerminalScreen& s) {
         s.SetCursor({0, 4});
       },
       "\n\r",
       {},
       false},
      {"two rows down, same column",
       [](TerminalScreen& s) {
         s.SetCursor({8, 5});
       },
       "\x1b[2B"},
      {"the row's start",
       [](TerminalScreen& s) {
         s.SetCursor({0, 3});
       },
       "\r"},
      {"far away: to the cell",
       [](TerminalScreen& s) {
         s.SetCursor({60, 20});
       },
       "\x1b[21;61H"},
      {"a run of one character, no repeat",
       [](TerminalScreen& s) {
         WriteText(s, 8, 3, std::string(20, '\xCD'));
         s.SetCursor({28, 3});
       },
       "═══════════════════"
       "═"},
      {"a run of one character, repeated where the terminal can",
       [](TerminalScreen& s) {
         WriteText(s, 8, 3, std::string(20, '-'));
         s.SetCursor({28, 3});
       },
       "-\x1b[19b", kAll},
      {"a run of a glyph of several bytes: never repeated, as tmux repeats none",
       [](TerminalScreen& s) {
         WriteText(s, 8, 3, std::string(20, '\xCD'));
         s.SetCursor({28, 3});
       },
       "═══════════════════"
       "═",
       kAll},
      {"a row's text cleared: one erase",
       [](TerminalScreen& s) {
         s.FillCharacter(' ', 80, {0, 3});
         s.SetCursor({0, 3});
       },
       "\r\x1b[K"},
      {"two cells cleared: two blanks",
       [](TerminalScreen& s) {
         s.FillCharacter(' ', 2, {6, 3});
       },
       "\b\b  "},
      {"a row's end cleared: one erase, and back over blanks that show",
       [](TerminalScreen& s) {
         s.FillCharacter(' ', 74, {6, 3});
       },
       "\b\b\x1b[K  "},
  };
  for (const MoveCase& c : kCases) {
    TerminalScreen screen(80, 25, true, c.abilities, c.lineFeedReturns);
    WriteText(screen, 5, 3, "abc");
    screen.SetCursor({8, 3});
    std::string out;
    screen.Render(out);
    ASSERT_EQ(out, "\x1b[4;6H\x1b[0mabc");
    c.change(screen);
    out.clear();
    screen.Render(out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

TEST(TerminalScreen, AClearedScreenStartsWithOneErase) {
  TerminalScreen screen(80, 25, true);
  screen.FillAttribute(7, 80 * 25, {0, 0});
  screen.FillCharacter(' ', 80 * 25, {0, 0});
  screen.SetCursor({0, 0});
  std::string out;
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[H");

  // Cleared and drawn on in the same frame: the erase, then only the text.
  screen.FillCharacter('#', 80 * 25, {0, 0});
  out.clear();
  screen.Render(out);
  screen.FillCharacter(' ', 80 * 25, {0, 0});
  WriteText(screen, 14, 10, "Eat at Kiv's!");
  screen.SetCursor({0, 11});
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[2J\x1b[11;15HEat at Kiv's!\n");
}

TEST(TerminalScreen, ColoursAreSetOnlyWhereTheyChangeAndResetAtTheEnd) {
  TerminalScreen screen(80, 25, true);
  WriteText(screen, 0, 0, "ab", 0x1F);
  WriteText(screen, 2, 0, "c", 7);
  screen.SetCursor({3, 0});
  std::string out;
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[H\x1b[0;97;44mab\x1b[0mc");

  WriteText(screen, 0, 1, "d", 0x4E);
  screen.SetCursor({0, 2});
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "\n\x1b[0;93;41md\n\x1b[0m");
}

// Frames of random drawing, each fed to a terminal, which must then show
// every cell the console drew, in its colours, with the cursor where the
// console has it and the default colours on; the lines that scroll off are
// in its scroll-back as they were drawn.
TEST(TerminalScreen, EveryFrameShowsTheCellsOnATerminal) {
  constexpr int kWidth = 12;
  constexpr int kHeight = 6;
  const uint8_t kCharacters[] = {'a', 'b', ' ', 0xCD, 0xBA, 0x01};
  const uint16_t kAttributes[] = {7, 7, 0x1F, 0x4E};
  struct Model {
    uint8_t ch = 0;
    uint16_t attribute = 7;
    bool drawn = false;
  };
  for (unsigned seed = 1; seed <= 40; ++seed) {
    bool abilities = seed % 2 == 0;
    bool lineFeedReturns = seed % 4 < 2;
    TerminalScreen screen(kWidth, kHeight, true,
                          abilities ? TerminalAbilities{true, true, true} : TerminalAbilities{},
                          lineFeedReturns);
    testing::EcmaTerminal terminal = ShellTerminal(
        kWidth, kHeight, abilities ? TerminalAbilities{true, true, true} : TerminalAbilities{},
        lineFeedReturns);
    std::vector<Model> model(static_cast<size_t>(kWidth) * kHeight);
    std::vector<std::string> scrolledOff;
    Coord cursor{0, 0};
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    auto glyphRow = [&](int y) {
      std::string row;
      for (int x = 0; x < kWidth; ++x) {
        const Model& m = model[y * kWidth + x];
        row += m.drawn ? std::string(Cp437Utf8(m.ch)) : "?";
      }
      return row;
    };
    for (int frame = 0; frame < 30; ++frame) {
      for (int op = pick(4) + 1; op > 0; --op) {
        switch (pick(6)) {
          case 0:
          case 1: {  // text in one colour, on into the next rows
            int at = pick(kWidth * kHeight);
            int length = std::min(pick(2 * kWidth) + 1, kWidth * kHeight - at);
            uint8_t ch = kCharacters[pick(6)];
            uint16_t attribute = kAttributes[pick(4)];
            Coord first{static_cast<int16_t>(at % kWidth), static_cast<int16_t>(at / kWidth)};
            screen.FillCharacter(ch, length, first);
            screen.FillAttribute(attribute, length, first);
            for (int i = at; i < at + length; ++i) model[i] = Model{ch, attribute, true};
            break;
          }
          case 2: {  // a row's end cleared
            int at = pick(kWidth * kHeight);
            int length = kWidth - at % kWidth;
            Coord first{static_cast<int16_t>(at % kWidth), static_cast<int16_t>(at / kWidth)};
            screen.FillCharacter(' ', length, first);
            screen.FillAttribute(7, length, first);
            for (int i = at; i < at + length; ++i) model[i] = Model{' ', 7, true};
            break;
          }
          case 3:  // the whole screen cleared
            screen.FillCharacter(' ', kWidth * kHeight, {0, 0});
            screen.FillAttribute(7, kWidth * kHeight, {0, 0});
            for (Model& m : model) m = Model{' ', 7, true};
            break;
          case 4: {  // the driver's scroll of the whole window by a row
            uint16_t attribute = kAttributes[pick(4)];
            scrolledOff.push_back(glyphRow(0));
            screen.Scroll({0, 1, kWidth - 1, kHeight - 1}, {0, 0, kWidth - 1, kHeight - 1}, {0, 0},
                          ' ', attribute);
            model.erase(model.begin(), model.begin() + kWidth);
            model.insert(model.end(), kWidth, Model{' ', attribute, true});
            break;
          }
          default:
            cursor = Coord{static_cast<int16_t>(pick(kWidth)), static_cast<int16_t>(pick(kHeight))};
            screen.SetCursor(cursor);
            break;
        }
      }
      std::string out;
      screen.Render(out);
      terminal.Feed(out);
      ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed << " frame " << frame;
      for (int y = 0; y < kHeight; ++y) {
        ASSERT_EQ(terminal.Row(y), glyphRow(y)) << "seed " << seed << " frame " << frame;
        for (int x = 0; x < kWidth; ++x) {
          const Model& m = model[y * kWidth + x];
          if (m.drawn) {
            ASSERT_EQ(terminal.SgrAt(x, y), SgrOfAttribute(m.attribute))
                << "seed " << seed << " frame " << frame << " cell " << x << "," << y;
          }
        }
      }
      ASSERT_EQ(terminal.X(), cursor.X) << "seed " << seed << " frame " << frame;
      ASSERT_EQ(terminal.Y(), cursor.Y) << "seed " << seed << " frame " << frame;
      ASSERT_EQ(terminal.CurrentSgr(), "0") << "seed " << seed << " frame " << frame;
    }
    EXPECT_EQ(terminal.ScrolledOff(), scrolledOff) << "seed " << seed;
  }
}

TEST(TerminalScreen, AttributesMapOntoTheSixteenColours) {
  const struct {
    uint16_t attribute;
    const char* sgr;
  } kCases[] = {
      {0x07, "0"},       {0x107, "0"},      {0x1F, "0;97;44"}, {0x0C, "0;91;40"},
      {0x70, "0;30;47"}, {0x0F, "0;97;40"}, {0x02, "0;32;40"}, {0xE1, "0;34;103"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SgrOfAttribute(c.attribute), c.sgr) << c.attribute;
}

TEST(TerminalScreen, WholeScreenScrollsWithLineFeedsAtTheBottom) {
  TerminalScreen screen(10, 3, true);
  testing::EcmaTerminal terminal = ShellTerminal(10, 3);
  WriteText(screen, 0, 0, "top");
  WriteText(screen, 0, 1, "middle");
  WriteText(screen, 0, 2, "bottom");
  screen.SetCursor({0, 2});
  std::string out;
  screen.Render(out);
  terminal.Feed(out);

  // The driver's scroll: rows 2.. of the window to its top, blank in TextAttr.
  out.clear();
  screen.Scroll({0, 1, 9, 2}, {0, 0, 9, 2}, {0, 0}, ' ', 7);
  screen.Render(out);
  EXPECT_EQ(out, "\n") << "the terminal moves its content itself";
  terminal.Feed(out);
  ExpectShows(terminal, {"middle????", "bottom????", "          "});
  EXPECT_EQ(Row(screen, 2), "          ");

  // In a colour, the new row is painted in it.
  out.clear();
  screen.Scroll({0, 1, 9, 2}, {0, 0, 9, 2}, {0, 0}, ' ', 0x17);
  screen.Render(out);
  terminal.Feed(out);
  ExpectShows(terminal, {"bottom????", "          ", "          "});
  EXPECT_EQ(terminal.SgrAt(4, 2), "0;37;44");
  EXPECT_EQ(terminal.SgrAt(4, 1), "0");
  EXPECT_EQ(screen.AttributeAt({4, 2}), 0x17);
  EXPECT_EQ(terminal.ScrolledOff(), (std::vector<std::string>{"top???????", "middle????"}));
}

TEST(TerminalScreen, OtherScrollsMoveCellsInsideTheClip) {
  TerminalScreen screen(6, 4, true);
  for (int y = 0; y < 4; ++y) WriteText(screen, 0, y, std::string(6, char('a' + y)));
  // Columns 1..3 of rows 1..3 up by one, only rows 0..2 may change.
  screen.Scroll({1, 1, 3, 3}, {0, 0, 5, 2}, {1, 0}, '.', 7);
  EXPECT_EQ(Row(screen, 0), "abbbaa");
  EXPECT_EQ(Row(screen, 1), "bcccbb");
  EXPECT_EQ(Row(screen, 2), "cdddcc");
  EXPECT_EQ(Row(screen, 3), "dddddd") << "outside the clip";
  // Right by two, the cells left behind filled.
  screen.Scroll({0, 3, 3, 3}, {0, 0, 5, 3}, {2, 3}, '.', 7);
  EXPECT_EQ(Row(screen, 3), "..dddd");
}

TEST(TerminalScreen, AResizedTerminalShowsWhatFitsAroundTheCursor) {
  TerminalScreen screen(20, 6, true);
  for (int y = 0; y < 6; ++y)
    WriteText(screen, 0, y, "row " + std::to_string(y) + " 0123456789ABC");
  screen.SetCursor({3, 4});
  std::string out;
  screen.Render(out);

  // Lower and narrower: the rows up to the cursor's, the columns from the
  // left; nothing is written past the terminal's edge, so it never wraps.
  // What a resized terminal shows is its own affair: all is drawn afresh.
  screen.SetTerminalSize(8, 3);
  testing::EcmaTerminal small = ShellTerminal(8, 3);
  out.clear();
  screen.Render(out);
  small.Feed(out);
  ExpectShows(small, {"row 2 01", "row 3 01", "row 4 01"});
  EXPECT_EQ(small.X(), 3);
  EXPECT_EQ(small.Y(), 2);

  // The cursor goes down a row: the view follows it.
  screen.SetCursor({9, 5});
  out.clear();
  screen.Render(out);
  small.Feed(out);
  ExpectShows(small, {"row 3 01", "row 4 01", "row 5 01"});
  EXPECT_EQ(small.X(), 7) << "the cursor kept inside the terminal";
  EXPECT_EQ(small.Y(), 2);

  // A scroll in a terminal of another size moves the cells, not the
  // terminal's lines.
  screen.Scroll({0, 1, 19, 5}, {0, 0, 19, 5}, {0, 0}, ' ', 7);
  out.clear();
  screen.Render(out);
  small.Feed(out);
  ExpectShows(small, {"row 4 01", "row 5 01", "        "});
  EXPECT_TRUE(small.ScrolledOff().empty());
  EXPECT_EQ(WithoutSequences(out).find_first_of("0123456789"), 0u) << "only the cells that differ";

  // As large as the cells again: all of them, drawn afresh.
  screen.SetTerminalSize(20, 6);
  testing::EcmaTerminal large = ShellTerminal(20, 6);
  out.clear();
  screen.Render(out);
  large.Feed(out);
  std::vector<std::string> all;
  for (int y = 1; y < 6; ++y) all.push_back("row " + std::to_string(y) + " 0123456789ABC ");
  all.push_back(std::string(20, ' '));
  ExpectShows(large, all);
  EXPECT_EQ(large.X(), 9);
  EXPECT_EQ(large.Y(), 5);
}

TEST(TerminalScreen, WhatWasNeverDrawnIsLeftAsTheTerminalShowsIt) {
  // Before the first ClrScr the terminal shows the shell's lines, which the
  // console doesn't know: a write on one row touches no other.
  TerminalScreen screen(20, 5, true);
  testing::EcmaTerminal terminal = ShellTerminal(20, 5);
  WriteText(screen, 0, 4, "x");
  screen.SetCursor({1, 4});
  std::string out;
  screen.Render(out);
  terminal.Feed(out);
  std::string shell(20, '?');
  ExpectShows(terminal, {shell, shell, shell, shell, "x" + shell.substr(1)});
  EXPECT_EQ(out, "\x1b[5H\x1b[0mx");
}

}  // namespace
}  // namespace rtl

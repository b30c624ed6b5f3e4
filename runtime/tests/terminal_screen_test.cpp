// The terminal console's own copy of the screen and the ECMA-48 output that
// brings a terminal in line with it.
#include "platform/posix/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/code_page_437.h"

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

TEST(TerminalScreen, MovesTheTerminalCursorOnlyWhenItMust) {
  TerminalScreen screen(80, 25, true);
  WriteText(screen, 5, 3, "abc");
  screen.SetCursor({8, 3});  // where the text left off
  std::string out;
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[4;6H\x1b[0mabc");

  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "") << "nothing changed, nothing sent";

  // One changed cell on the same row: a column move, the glyph, the cursor back.
  WriteText(screen, 6, 3, "X");
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[7GX\x1b[9G");

  // A cell given what it already shows sends nothing.
  WriteText(screen, 5, 3, "a");
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "");
}

TEST(TerminalScreen, AClearedScreenIsOneEraseAndWordsNeedNoMoves) {
  TerminalScreen screen(80, 25, true);
  screen.FillAttribute(7, 80 * 25, {0, 0});
  screen.FillCharacter(' ', 80 * 25, {0, 0});
  screen.SetCursor({0, 0});
  std::string out;
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[0m\x1b[2J\x1b[H");

  // Blanks between words that already show are written again, not moved over.
  WriteText(screen, 14, 10, "Eat at Kiv's!");
  screen.SetCursor({0, 11});
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[11;15HEat at Kiv's!\x1b[12;1H");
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
  EXPECT_EQ(out, "\x1b[2;1H\x1b[0;93;41md\x1b[3;1H\x1b[0m");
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

TEST(TerminalScreen, ClearedRowTailsAreErasedInOneGo) {
  TerminalScreen screen(80, 3, true);
  WriteText(screen, 0, 1, "hello");
  screen.SetCursor({5, 1});
  std::string out;
  screen.Render(out);
  out.clear();
  screen.FillCharacter(' ', 80, {0, 1});
  screen.FillAttribute(7, 80, {0, 1});
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[1G\x1b[K\x1b[6G");
  EXPECT_EQ(Row(screen, 1), std::string(80, ' '));
}

TEST(TerminalScreen, WholeScreenScrollsWithLineFeedsAtTheBottom) {
  TerminalScreen screen(10, 3, true);
  WriteText(screen, 0, 0, "top");
  WriteText(screen, 0, 1, "middle");
  WriteText(screen, 0, 2, "bottom");
  screen.SetCursor({0, 2});
  std::string out;
  screen.Render(out);

  // The driver's scroll: rows 2.. of the window to its top, blank in TextAttr.
  out.clear();
  screen.Scroll({0, 1, 9, 2}, {0, 0, 9, 2}, {0, 0}, ' ', 7);
  screen.Render(out);
  EXPECT_EQ(out, "\n") << "the terminal moves its content itself";
  EXPECT_EQ(Row(screen, 0), "middle    ");
  EXPECT_EQ(Row(screen, 1), "bottom    ");
  EXPECT_EQ(Row(screen, 2), "          ");

  // In a colour, the new row is painted in it.
  out.clear();
  screen.Scroll({0, 1, 9, 2}, {0, 0, 9, 2}, {0, 0}, ' ', 0x17);
  screen.Render(out);
  EXPECT_EQ(out, "\n\x1b[0;37;44m          \x1b[3;1H\x1b[0m");
  EXPECT_EQ(Row(screen, 0), "bottom    ");
  EXPECT_EQ(screen.AttributeAt({4, 2}), 0x17);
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
  screen.SetTerminalSize(8, 3);
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[H\x1b[0mrow 2 01\x1b[2;1Hrow 3 01\x1b[3;1Hrow 4 01\x1b[3;4H");

  // The cursor goes down a row: the view follows it.
  screen.SetCursor({9, 5});
  out.clear();
  screen.Render(out);
  EXPECT_EQ(WithoutSequences(out), "row 3 01row 4 01row 5 01");
  EXPECT_TRUE(out.ends_with("\x1b[3;8H")) << "the cursor kept inside the terminal";

  // A scroll in a terminal of another size moves the cells, not the
  // terminal's lines.
  screen.Scroll({0, 1, 19, 5}, {0, 0, 19, 5}, {0, 0}, ' ', 7);
  out.clear();
  screen.Render(out);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  EXPECT_EQ(WithoutSequences(out), "45") << "only the cells that differ";

  // As large as the cells again: all of them, drawn afresh.
  screen.SetTerminalSize(20, 6);
  out.clear();
  screen.Render(out);
  std::string all;
  for (int y = 1; y < 6; ++y) all += "row " + std::to_string(y) + " 0123456789ABC";
  EXPECT_EQ(WithoutSequences(out), all);
  EXPECT_TRUE(out.ends_with("\x1b[6;1H\x1b[K\x1b[10G")) << "the emptied row erased";
}

TEST(TerminalScreen, WhatWasNeverDrawnIsLeftAsTheTerminalShowsIt) {
  // Before the first ClrScr the terminal shows the shell's lines, which the
  // console doesn't know: a write on one row touches no other.
  TerminalScreen screen(20, 5, true);
  WriteText(screen, 0, 4, "x");
  screen.SetCursor({1, 4});
  std::string out;
  screen.Render(out);
  EXPECT_EQ(out, "\x1b[5;1H\x1b[0mx");
}

}  // namespace
}  // namespace rtl

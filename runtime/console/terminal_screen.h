#pragma once
// The cells of a terminal's screen as the console means them to be, and as
// the terminal is known to show them: a terminal can't be read back, so both
// are kept here. Operations change the first; Render appends the ECMA-48
// output that brings the terminal in line: only cells that differ are sent,
// each move of the terminal's cursor is the shortest the terminal offers
// (a relative move, CR, LF, writing again what a few cells show, or
// nothing), and a screen cleared and drawn anew starts with one erase.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal_abilities.h"

namespace rtl {

class TerminalScreen {
 public:
  // `utf8` says whether the terminal's character set is UTF-8: bytes are then
  // shown as code page 437 glyphs, otherwise as ASCII stand-ins.
  // `lineFeedReturns`: the terminal's output mode turns LF into CR LF.
  TerminalScreen(int width, int height, bool utf8, TerminalAbilities abilities = {},
                 bool lineFeedReturns = true);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(Coord cell) const;

  // The console's cursor; where the terminal's cursor goes at each Render.
  Coord Cursor() const { return cursor_; }
  void SetCursor(Coord cell) { cursor_ = cell; }
  // Where the terminal's cursor is known to stand (a cursor-position report
  // said so), or that it is not known at all.
  void TerminalCursorIs(Coord cell);
  void ForgetTerminalCursor() { t_.cursorKnown = false; }
  // Others may have drawn on the terminal: the next Render draws every cell
  // the console has drawn before, in full.
  void ForgetWhatIsShown();
  // The terminal has changed its size: it shows what fits of the cells,
  // drawn afresh: the columns from the left, the rows around the cursor. The
  // others wait until it grows.
  void SetTerminalSize(int width, int height);

  // Cells along rows from `first` on, as far as the screen goes; the number
  // of cells changed.
  uint32_t FillCharacter(uint8_t ch, uint32_t count, Coord first);
  uint32_t FillAttribute(uint16_t attribute, uint32_t count, Coord first);
  uint8_t CharacterAt(Coord cell) const;
  uint16_t AttributeAt(Coord cell) const;

  // Moves the source rectangle so its top-left lands on `destination`; the
  // cells it leaves get the fill cell; only cells inside `clip` change. The
  // whole screen moving up is done by the terminal itself (line feeds at the
  // bottom row), so what it showed before the program keeps its place.
  void Scroll(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
              uint16_t fillAttribute);

  // Appends to `out` what makes the terminal show the cells and puts its
  // cursor at the console's cursor; leaves the terminal in default colours.
  void Render(std::string& out);

 private:
  struct Cell {
    uint8_t ch = ' ';
    uint16_t attribute = 7;
    bool known = false;  // false: nothing has been drawn here; leave it as it is
    bool operator==(const Cell&) const = default;
  };

  // What Render changes of its idea of the terminal: a frame can be drawn
  // two ways and the shorter kept.
  struct Terminal {
    std::vector<Cell> shown;  // what the terminal shows, as far as known
    std::vector<bool> rowChanged;
    int x = 0;
    int y = 0;
    bool cursorKnown = false;
    int sgr = -1;  // the attribute the terminal draws in, -1 when unknown
  };

  Cell& At(std::vector<Cell>& cells, int x, int y) { return cells[y * width_ + x]; }
  const Cell& WantedAt(int x, int y) const { return wanted_[y * width_ + x]; }
  Cell& ShownAt(int x, int y) { return t_.shown[y * width_ + x]; }
  // `change` applied to `count` cells along rows from `first` on, as far as
  // the screen goes; the number of cells changed.
  template <typename Change>
  uint32_t ChangeCells(uint32_t count, Coord first, Change change);
  void ScrollWholeScreenUp(int rows, uint8_t fillChar, uint16_t fillAttribute);
  // The rows of the view that differ from what the terminal shows.
  void RenderRows(std::string& out);
  // The same after one erase of the whole screen; false when the screen
  // holds cells the console has never drawn, which an erase would lose.
  bool RenderAfterErase(std::string& out);
  void RenderRow(int y, std::string& out);
  // Writes the cells at x on row y: one, or a run of the same cell that the
  // terminal repeats; how many.
  int WriteCells(int x, int y, std::string& out);
  void MoveTo(int x, int y, std::string& out);
  // The horizontal part of a move on the terminal's row, from column `from`;
  // `row` is the row of cells there when the cells on the way may be
  // written again instead, or -1.
  std::string ColumnMove(int from, int x, int row) const;
  // Cells from..x-1 of row y written again, or "" where they don't all show
  // what they should in the current colours.
  std::string Rewrite(int from, int x, int y) const;
  void UseAttribute(uint16_t attribute, std::string& out);
  void PutGlyph(uint8_t ch, std::string& out) const;
  size_t GlyphBytes(uint8_t ch) const;

  // The part of the cells the terminal can show.
  int ShownColumns() const { return std::min(width_, terminalWidth_); }
  int ShownRows() const { return std::min(height_, terminalHeight_); }

  int width_;
  int height_;
  int terminalWidth_;
  int terminalHeight_;
  int viewTop_ = 0;  // the row of cells on the terminal's top row
  bool utf8_;
  TerminalAbilities abilities_;
  bool lineFeedReturns_;
  std::vector<Cell> wanted_;  // what the console's operations have drawn
  Terminal t_;
  std::string scrolled_;  // line feeds of a scroll, sent ahead of the next Render
  Coord cursor_;
};

// The SGR parameters of a console attribute: "0" for 7, the terminal's
// default colours; otherwise the sixteen standard colours.
std::string SgrOfAttribute(uint16_t attribute);

}  // namespace rtl

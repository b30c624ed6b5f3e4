#pragma once
// The cells of a terminal's screen as the console means them to be, and as
// the terminal is known to show them: a terminal can't be read back, so both
// are kept here. Operations change the first; Render appends the ECMA-48
// output that brings the terminal in line, moving the terminal's cursor only
// where a cell to be drawn is not where it stands.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace rtl {

class TerminalScreen {
 public:
  // `utf8` says whether the terminal's character set is UTF-8: bytes are then
  // shown as code page 437 glyphs, otherwise as ASCII stand-ins.
  TerminalScreen(int width, int height, bool utf8);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(Coord cell) const;

  // The console's cursor; where the terminal's cursor goes at each Render.
  Coord Cursor() const { return cursor_; }
  void SetCursor(Coord cell) { cursor_ = cell; }
  // Where the terminal's cursor is known to stand (a cursor-position report
  // said so), or that it is not known at all.
  void TerminalCursorIs(Coord cell);
  void ForgetTerminalCursor() { terminalCursorKnown_ = false; }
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

  Cell& At(std::vector<Cell>& cells, int x, int y) { return cells[y * width_ + x]; }
  // `change` applied to `count` cells along rows from `first` on, as far as
  // the screen goes; the number of cells changed.
  template <typename Change>
  uint32_t FillCells(uint32_t count, Coord first, Change change);
  void ScrollWholeScreenUp(int rows, uint8_t fillChar, uint16_t fillAttribute);
  void RenderRow(int y, std::string& out);
  void MoveTo(int x, int y, std::string& out);
  // Reaches cell x of row y by writing the few cells before it again, where
  // that is as short as a move.
  void Bridge(int x, int y, std::string& out);
  void UseAttribute(uint16_t attribute, std::string& out);
  void PutGlyph(uint8_t ch, std::string& out);

  // The part of the cells the terminal can show.
  int ShownColumns() const { return std::min(width_, terminalWidth_); }
  int ShownRows() const { return std::min(height_, terminalHeight_); }

  int width_;
  int height_;
  int terminalWidth_;
  int terminalHeight_;
  int viewTop_ = 0;  // the row of cells on the terminal's top row
  bool utf8_;
  std::vector<Cell> wanted_;  // what the console's operations have drawn
  std::vector<Cell> shown_;   // what the terminal shows, as far as known
  std::vector<bool> rowChanged_;
  std::string scrolled_;  // line feeds of a scroll, sent ahead of the next Render
  Coord cursor_;
  int terminalX_ = 0;  // on the terminal
  int terminalY_ = 0;
  bool terminalCursorKnown_ = false;
  int sgr_ = -1;  // the attribute the terminal draws in, -1 when unknown
};

// The SGR parameters of a console attribute: "0" for 7, the terminal's
// default colours; otherwise the sixteen standard colours.
std::string SgrOfAttribute(uint16_t attribute);

}  // namespace rtl

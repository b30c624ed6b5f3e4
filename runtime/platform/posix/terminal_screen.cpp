#include "platform/posix/terminal_screen.h"

#include <algorithm>
#include <cstddef>

#include "platform/posix/code_page_437.h"

namespace rtl {

namespace {

constexpr uint16_t kDefaultAttribute = 7;
// Up to this many cells that already show what they should are written
// again rather than moved over: it costs no more than the move.
constexpr int kLongestBridge = 4;

// Console colour bits are blue 1, green 2, red 4; ECMA-48's are red 1,
// green 2, blue 4.
int StandardColour(int consoleColour) {
  return ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
}

}  // namespace

std::string SgrOfAttribute(uint16_t attribute) {
  attribute &= 0xFF;
  if (attribute == kDefaultAttribute) return "0";
  int foreground = attribute & 0x0F;
  int background = attribute >> 4;
  int fg = (foreground & 8 ? 90 : 30) + StandardColour(foreground);
  int bg = (background & 8 ? 100 : 40) + StandardColour(background);
  return "0;" + std::to_string(fg) + ";" + std::to_string(bg);
}

TerminalScreen::TerminalScreen(int width, int height, bool utf8)
    : width_(width),
      height_(height),
      terminalWidth_(width),
      terminalHeight_(height),
      utf8_(utf8),
      wanted_(static_cast<size_t>(width) * height),
      shown_(static_cast<size_t>(width) * height),
      rowChanged_(height, false) {}

bool TerminalScreen::Contains(Coord cell) const {
  return cell.X >= 0 && cell.Y >= 0 && cell.X < width_ && cell.Y < height_;
}

void TerminalScreen::TerminalCursorIs(Coord cell) {
  terminalX_ = cell.X;
  terminalY_ = cell.Y;
  terminalCursorKnown_ = Contains(cell);
}

void TerminalScreen::ForgetWhatIsShown() {
  std::fill(shown_.begin(), shown_.end(), Cell{});
  std::fill(rowChanged_.begin(), rowChanged_.end(), true);
  terminalCursorKnown_ = false;
  sgr_ = -1;
}

void TerminalScreen::SetTerminalSize(int width, int height) {
  terminalWidth_ = std::max(width, 1);
  terminalHeight_ = std::max(height, 1);
  // The terminal may have moved its lines about (rewrapped them, say): line
  // feeds of a scroll not yet sent would move them further.
  scrolled_.clear();
  ForgetWhatIsShown();
}

template <typename Change>
uint32_t TerminalScreen::FillCells(uint32_t count, Coord first, Change change) {
  if (!Contains(first)) return 0;
  size_t start = static_cast<size_t>(first.Y) * width_ + first.X;
  size_t n = std::min<size_t>(count, wanted_.size() - start);
  for (size_t i = start; i < start + n; ++i) {
    change(wanted_[i]);
    wanted_[i].known = true;
    rowChanged_[i / width_] = true;
  }
  return static_cast<uint32_t>(n);
}

uint32_t TerminalScreen::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  return FillCells(count, first, [ch](Cell& cell) { cell.ch = ch; });
}

uint32_t TerminalScreen::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  return FillCells(count, first, [attribute](Cell& cell) { cell.attribute = attribute; });
}

uint8_t TerminalScreen::CharacterAt(Coord cell) const {
  return Contains(cell) ? wanted_[cell.Y * width_ + cell.X].ch : ' ';
}

uint16_t TerminalScreen::AttributeAt(Coord cell) const {
  return Contains(cell) ? wanted_[cell.Y * width_ + cell.X].attribute : kDefaultAttribute;
}

void TerminalScreen::Scroll(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                            uint16_t fillAttribute) {
  int dx = destination.X - source.Left;
  int dy = destination.Y - source.Top;
  int left = std::max<int>(source.Left, 0);
  int top = std::max<int>(source.Top, 0);
  int right = std::min<int>(source.Right, width_ - 1);
  int bottom = std::min<int>(source.Bottom, height_ - 1);
  if (left > right || top > bottom) return;
  int clipLeft = std::max<int>(clip.Left, 0);
  int clipTop = std::max<int>(clip.Top, 0);
  int clipRight = std::min<int>(clip.Right, width_ - 1);
  int clipBottom = std::min<int>(clip.Bottom, height_ - 1);

  // The whole screen moving up by k rows: every row below k in the source and
  // the bottom k rows left behind, nothing held back by the clip.
  int k = -dy;
  // Only while the terminal is as large as the cells do its rows match them.
  bool wholeScreen = clipLeft == 0 && clipTop == 0 && clipRight == width_ - 1 &&
                     clipBottom == height_ - 1 && terminalWidth_ == width_ &&
                     terminalHeight_ == height_;
  if (wholeScreen && dx == 0 && left == 0 && right == width_ - 1 && bottom == height_ - 1 &&
      k >= 1 && k < height_ && top <= k && top <= height_ - k) {
    ScrollWholeScreenUp(k, fillChar, fillAttribute);
    return;
  }

  auto insideClip = [&](int x, int y) {
    return x >= clipLeft && x <= clipRight && y >= clipTop && y <= clipBottom;
  };
  std::vector<Cell> before = wanted_;
  const Cell fill{fillChar, fillAttribute, true};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (insideClip(x, y)) At(wanted_, x, y) = fill;
    }
  }
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      int tx = x + dx;
      int ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_ || !insideClip(tx, ty)) continue;
      Cell moved = At(before, x, y);
      // What the terminal showed before the program can't be moved by
      // redrawing: it becomes a blank.
      if (!moved.known) moved = Cell{' ', kDefaultAttribute, true};
      At(wanted_, tx, ty) = moved;
    }
  }
  for (int y = std::max(0, std::min(top, top + dy));
       y <= std::min(height_ - 1, std::max(bottom, bottom + dy)); ++y) {
    rowChanged_[y] = true;
  }
}

void TerminalScreen::ScrollWholeScreenUp(int rows, uint8_t fillChar, uint16_t fillAttribute) {
  // Line feeds at the bottom row: the terminal moves its content up (the top
  // rows go to its scroll-back) and brings in blank rows in the current
  // colours, which are made the default ones first. The rows that leave go
  // to its scroll-back as drawn, so what is still to be drawn of them goes
  // out ahead of the line feeds.
  for (int y = 0; y < rows; ++y) {
    if (!rowChanged_[y]) continue;
    rowChanged_[y] = false;
    RenderRow(y, scrolled_);
  }
  UseAttribute(kDefaultAttribute, scrolled_);
  MoveTo(0, height_ - 1, scrolled_);
  scrolled_.append(static_cast<size_t>(rows), '\n');
  terminalX_ = 0;
  terminalY_ = height_ - 1;
  terminalCursorKnown_ = true;

  const Cell blank{' ', kDefaultAttribute, true};
  const Cell fill{fillChar, fillAttribute, true};
  const auto shift = static_cast<std::ptrdiff_t>(static_cast<size_t>(rows) * width_);
  for (auto* cells : {&wanted_, &shown_}) {
    std::move(cells->begin() + shift, cells->end(), cells->begin());
    std::fill(cells->end() - shift, cells->end(), cells == &wanted_ ? fill : blank);
  }
  std::move(rowChanged_.begin() + rows, rowChanged_.end(), rowChanged_.begin());
  std::fill(rowChanged_.end() - rows, rowChanged_.end(), true);
}

void TerminalScreen::Render(std::string& out) {
  out += scrolled_;
  scrolled_.clear();
  // The whole screen to be blank in the default colours (a cleared window):
  // one erase does it.
  const Cell blank{' ', kDefaultAttribute, true};
  if (std::all_of(rowChanged_.begin(), rowChanged_.end(), [](bool b) { return b; }) &&
      std::all_of(wanted_.begin(), wanted_.end(), [&](const Cell& c) { return c == blank; })) {
    UseAttribute(kDefaultAttribute, out);
    out += "\x1b[2J";  // the cursor stays
    std::fill(shown_.begin(), shown_.end(), blank);
    std::fill(rowChanged_.begin(), rowChanged_.end(), false);
  }
  // A terminal lower than the cells shows the rows around the cursor, as a
  // terminal keeps its own cursor in view.
  int rows = ShownRows();
  int top = std::clamp(viewTop_, cursor_.Y - rows + 1, static_cast<int>(cursor_.Y));
  top = std::clamp(top, 0, height_ - rows);
  if (top != viewTop_) {
    viewTop_ = top;
    ForgetWhatIsShown();
  }
  for (int y = viewTop_; y < viewTop_ + rows; ++y) {
    if (!rowChanged_[y]) continue;
    rowChanged_[y] = false;
    RenderRow(y, out);
  }
  MoveTo(std::clamp<int>(cursor_.X, 0, ShownColumns() - 1),
         std::clamp<int>(cursor_.Y - viewTop_, 0, rows - 1), out);
  // Between batches the terminal draws in its default colours, so whatever
  // else writes to it (an error report, the shell afterwards) looks as usual.
  if (sgr_ >= 0 && sgr_ != kDefaultAttribute) UseAttribute(kDefaultAttribute, out);
}

void TerminalScreen::RenderRow(int y, std::string& out) {
  const Cell blank{' ', kDefaultAttribute, true};
  int tail = width_;  // from here on the row is to be default blanks
  while (tail > 0 && At(wanted_, tail - 1, y) == blank) --tail;

  int columns = ShownColumns();
  int row = y - viewTop_;  // on the terminal
  for (int x = 0; x < columns; ++x) {
    const Cell& want = At(wanted_, x, y);
    Cell& shown = At(shown_, x, y);
    if (!want.known || shown == want) continue;
    Bridge(x, y, out);
    MoveTo(x, row, out);
    if (x >= tail) {
      UseAttribute(kDefaultAttribute, out);
      out += "\x1b[K";  // erase to the end of the row; the cursor stays
      for (int i = x; i < columns; ++i) At(shown_, i, y) = blank;
      return;
    }
    UseAttribute(want.attribute, out);
    PutGlyph(want.ch, out);
    shown = want;
    // After the last column a terminal waits to wrap; where it stands then
    // differs between terminals, so the next move is an absolute one.
    if (++terminalX_ >= terminalWidth_) terminalCursorKnown_ = false;
  }
}

void TerminalScreen::Bridge(int x, int y, std::string& out) {
  if (!terminalCursorKnown_ || terminalY_ != y - viewTop_ || terminalX_ >= x ||
      x - terminalX_ > kLongestBridge) {
    return;
  }
  for (int i = terminalX_; i < x; ++i) {
    const Cell& c = At(wanted_, i, y);
    if (!c.known || !(At(shown_, i, y) == c) || (c.attribute & 0xFF) != sgr_) return;
  }
  for (int i = terminalX_; i < x; ++i) PutGlyph(At(wanted_, i, y).ch, out);
  terminalX_ = x;
}

void TerminalScreen::MoveTo(int x, int y, std::string& out) {
  if (terminalCursorKnown_ && terminalX_ == x && terminalY_ == y) return;
  if (terminalCursorKnown_ && terminalY_ == y) {
    out += "\x1b[" + std::to_string(x + 1) + "G";
  } else if (x == 0 && y == 0) {
    out += "\x1b[H";
  } else {
    out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
  }
  terminalX_ = x;
  terminalY_ = y;
  terminalCursorKnown_ = true;
}

void TerminalScreen::UseAttribute(uint16_t attribute, std::string& out) {
  int sgr = attribute & 0xFF;
  if (sgr_ == sgr) return;
  out += "\x1b[" + SgrOfAttribute(attribute) + "m";
  sgr_ = sgr;
}

void TerminalScreen::PutGlyph(uint8_t ch, std::string& out) {
  if (utf8_)
    out += Cp437Utf8(ch);
  else
    out += Cp437AsciiStandIn(ch);
}

}  // namespace rtl

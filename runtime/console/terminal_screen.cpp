#include "console/terminal_screen.h"

#include <algorithm>
#include <cstddef>

#include "console/code_page_437.h"
#include "console/console_cells.h"

namespace rtl {

namespace {

constexpr uint16_t kDefaultAttribute = 7;
// An erase of the whole screen is weighed against drawing the differences
// only when at least this share of the rows has changed.
constexpr int kRowsChangedForErase = 2;  // one in two
constexpr int kEraseInLineBytes = 3;     // ESC [ K

// ESC "[" n final, with n left out where it is 1, as the sequence's default.
std::string Sequence(int n, char final) {
  return n == 1 ? std::string("\x1b[") + final : "\x1b[" + std::to_string(n) + final;
}

const std::string& Shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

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

TerminalScreen::TerminalScreen(int width, int height, bool utf8, TerminalAbilities abilities,
                               bool lineFeedReturns)
    : width_(width),
      height_(height),
      terminalWidth_(width),
      terminalHeight_(height),
      utf8_(utf8),
      abilities_(abilities),
      lineFeedReturns_(lineFeedReturns),
      wanted_(static_cast<size_t>(width) * height) {
  t_.shown.resize(wanted_.size());
  t_.rowChanged.assign(height, false);
}

bool TerminalScreen::Contains(Coord cell) const {
  return cell.X >= 0 && cell.Y >= 0 && cell.X < width_ && cell.Y < height_;
}

void TerminalScreen::TerminalCursorIs(Coord cell) {
  t_.x = cell.X;
  t_.y = cell.Y;
  t_.cursorKnown = Contains(cell);
}

void TerminalScreen::ForgetWhatIsShown() {
  std::fill(t_.shown.begin(), t_.shown.end(), Cell{});
  std::fill(t_.rowChanged.begin(), t_.rowChanged.end(), true);
  t_.cursorKnown = false;
  t_.sgr = -1;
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
uint32_t TerminalScreen::ChangeCells(uint32_t count, Coord first, Change change) {
  uint32_t n = FillCells(wanted_, width_, height_, first, count, [&](Cell& cell) {
    change(cell);
    cell.known = true;
  });
  if (n > 0) {
    int last = static_cast<int>((static_cast<size_t>(first.Y) * width_ + first.X + n - 1) / width_);
    std::fill(t_.rowChanged.begin() + first.Y, t_.rowChanged.begin() + last + 1, true);
  }
  return n;
}

uint32_t TerminalScreen::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  return ChangeCells(count, first, [ch](Cell& cell) { cell.ch = ch; });
}

uint32_t TerminalScreen::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  return ChangeCells(count, first, [attribute](Cell& cell) { cell.attribute = attribute; });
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
                     terminalHeight_ == height_ && viewTop_ == 0;
  if (wholeScreen && dx == 0 && left == 0 && right == width_ - 1 && bottom == height_ - 1 &&
      k >= 1 && k < height_ && top <= k && top <= height_ - k) {
    ScrollWholeScreenUp(k, fillChar, fillAttribute);
    return;
  }

  // What the terminal showed before the program can't be moved by
  // redrawing: it becomes a blank.
  ScrollCells(
      wanted_, width_, height_, source, clip, destination,
      [&](Cell& cell) {
        cell = Cell{fillChar, fillAttribute, true};
      },
      [](const Cell& cell) {
        return cell.known ? cell : Cell{' ', kDefaultAttribute, true};
      });
  for (int y = std::max(0, std::min(top, top + dy));
       y <= std::min(height_ - 1, std::max(bottom, bottom + dy)); ++y) {
    t_.rowChanged[y] = true;
  }
}

void TerminalScreen::ScrollWholeScreenUp(int rows, uint8_t fillChar, uint16_t fillAttribute) {
  // Line feeds at the bottom row: the terminal moves its content up (the top
  // rows go to its scroll-back) and brings in blank rows in the current
  // colours, which are made the default ones first. The rows that leave go
  // to its scroll-back as drawn, so what is still to be drawn of them goes
  // out ahead of the line feeds.
  for (int y = 0; y < rows; ++y) {
    if (!t_.rowChanged[y]) continue;
    t_.rowChanged[y] = false;
    RenderRow(y, scrolled_);
  }
  UseAttribute(kDefaultAttribute, scrolled_);
  MoveTo(0, height_ - 1, scrolled_);
  scrolled_.append(static_cast<size_t>(rows), '\n');
  t_.x = 0;
  t_.y = height_ - 1;
  t_.cursorKnown = true;

  const Cell blank{' ', kDefaultAttribute, true};
  const Cell fill{fillChar, fillAttribute, true};
  const auto shift = static_cast<std::ptrdiff_t>(static_cast<size_t>(rows) * width_);
  for (auto* cells : {&wanted_, &t_.shown}) {
    std::move(cells->begin() + shift, cells->end(), cells->begin());
    std::fill(cells->end() - shift, cells->end(), cells == &wanted_ ? fill : blank);
  }
  std::move(t_.rowChanged.begin() + rows, t_.rowChanged.end(), t_.rowChanged.begin());
  std::fill(t_.rowChanged.end() - rows, t_.rowChanged.end(), true);
}

void TerminalScreen::Render(std::string& out) {
  // Some terminals keep what an erase of the whole screen removes in their
  // scroll-back: after line feeds that moved lines there, it would hold
  // them twice.
  bool mayErase = scrolled_.empty();
  out += scrolled_;
  scrolled_.clear();
  // A terminal lower than the cells shows the rows around the cursor, as a
  // terminal keeps its own cursor in view.
  int rows = ShownRows();
  int top = std::clamp(viewTop_, cursor_.Y - rows + 1, static_cast<int>(cursor_.Y));
  top = std::clamp(top, 0, height_ - rows);
  if (top != viewTop_) {
    viewTop_ = top;
    ForgetWhatIsShown();
  }
  // Drawn two ways where most rows changed (a screen cleared and drawn
  // anew): the differences alone, or one erase and then every cell that is
  // not blank. The shorter is sent.
  int changed = static_cast<int>(std::count(t_.rowChanged.begin(), t_.rowChanged.end(), true));
  bool weighErase = mayErase && changed * kRowsChangedForErase >= height_;
  Terminal before;
  if (weighErase) before = t_;
  std::string differences;
  RenderRows(differences);
  if (weighErase) {
    Terminal differenced = std::move(t_);
    t_ = std::move(before);
    std::string erased;
    if (RenderAfterErase(erased) && erased.size() < differences.size()) {
      differences = std::move(erased);
    } else {
      t_ = std::move(differenced);
    }
  }
  out += differences;
  MoveTo(std::clamp<int>(cursor_.X, 0, ShownColumns() - 1),
         std::clamp<int>(cursor_.Y - viewTop_, 0, rows - 1), out);
  // Between frames the terminal draws in its default colours, so whatever
  // else writes to it (an error report, the shell afterwards) looks as usual.
  if (t_.sgr >= 0 && t_.sgr != kDefaultAttribute) UseAttribute(kDefaultAttribute, out);
}

void TerminalScreen::RenderRows(std::string& out) {
  for (int y = viewTop_; y < viewTop_ + ShownRows(); ++y) {
    if (!t_.rowChanged[y]) continue;
    t_.rowChanged[y] = false;
    RenderRow(y, out);
  }
}

bool TerminalScreen::RenderAfterErase(std::string& out) {
  if (ShownRows() != height_ || ShownColumns() != width_ ||
      !std::all_of(wanted_.begin(), wanted_.end(), [](const Cell& c) { return c.known; })) {
    return false;
  }
  UseAttribute(kDefaultAttribute, out);
  out += "\x1b[2J";  // the cursor stays
  std::fill(t_.shown.begin(), t_.shown.end(), Cell{' ', kDefaultAttribute, true});
  std::fill(t_.rowChanged.begin(), t_.rowChanged.end(), true);
  RenderRows(out);
  return true;
}

void TerminalScreen::RenderRow(int y, std::string& out) {
  const Cell blank{' ', kDefaultAttribute, true};
  int tail = width_;  // from here on the row is to be default blanks
  while (tail > 0 && WantedAt(tail - 1, y) == blank) --tail;

  int columns = ShownColumns();
  int row = y - viewTop_;  // on the terminal
  for (int x = 0; x < columns;) {
    const Cell& want = WantedAt(x, y);
    if (!want.known || ShownAt(x, y) == want) {
      ++x;
      continue;
    }
    if (x >= tail) {
      // The rest of the row to be blank: one erase to its end, unless the
      // blanks that differ are fewer than its bytes.
      int last = columns - 1;
      while (ShownAt(last, y) == WantedAt(last, y)) --last;
      if (last - x + 1 > kEraseInLineBytes) {
        MoveTo(x, row, out);
        UseAttribute(kDefaultAttribute, out);
        out += "\x1b[K";  // the cursor stays
        for (int i = x; i < columns; ++i) ShownAt(i, y) = blank;
        return;
      }
    }
    MoveTo(x, row, out);
    x += WriteCells(x, y, out);
  }
}

int TerminalScreen::WriteCells(int x, int y, std::string& out) {
  const Cell want = WantedAt(x, y);
  int columns = ShownColumns();
  // A run of the same cell, as far as each either differs or already shows
  // it; it ends at the last one that differs.
  int runEnd = x + 1;
  for (int i = x + 1; i < columns && WantedAt(i, y) == want; ++i) {
    if (!(ShownAt(i, y) == want)) runEnd = i + 1;
  }
  int repeats = runEnd - x - 1;
  UseAttribute(want.attribute, out);
  PutGlyph(want.ch, out);
  std::string repeat = Sequence(repeats, 'b');
  // Only a one-byte glyph is repeated: terminals that take the sequence
  // (tmux, say, whatever the entry TERM names) repeat nothing after a
  // character of several bytes.
  size_t glyphBytes = GlyphBytes(want.ch);
  if (abilities_.repeat && repeats > 0 && glyphBytes == 1 &&
      repeat.size() < static_cast<size_t>(repeats)) {
    out += repeat;
  } else {
    repeats = 0;
  }
  for (int i = x; i <= x + repeats; ++i) ShownAt(i, y) = want;
  t_.x = x + repeats + 1;
  // After the last column a terminal waits to wrap; where it stands then
  // differs between terminals, so the next move is an absolute one.
  if (t_.x >= terminalWidth_) t_.cursorKnown = false;
  return repeats + 1;
}

std::string TerminalScreen::Rewrite(int from, int x, int y) const {
  std::string cells;
  for (int i = from; i < x; ++i) {
    const Cell& c = wanted_[y * width_ + i];
    if (!c.known || !(t_.shown[y * width_ + i] == c) || (c.attribute & 0xFF) != t_.sgr) return "";
    PutGlyph(c.ch, cells);
  }
  return cells;
}

std::string TerminalScreen::ColumnMove(int from, int x, int row) const {
  if (x == from) return "";
  if (x == 0) return "\r";
  std::string best = "\r" + Sequence(x, 'C');
  if (abilities_.columnAddress) best = Shorter(best, Sequence(x + 1, 'G'));
  if (x < from) {
    best = Shorter(best, Sequence(from - x, 'D'));
    best = Shorter(best, std::string(static_cast<size_t>(from - x), '\b'));
  } else {
    best = Shorter(best, Sequence(x - from, 'C'));
    std::string rewritten = row >= 0 ? Rewrite(from, x, row) : "";
    if (!rewritten.empty()) best = Shorter(best, rewritten);
  }
  return best;
}

void TerminalScreen::MoveTo(int x, int y, std::string& out) {
  if (t_.cursorKnown && t_.x == x && t_.y == y) return;
  std::string best = x == 0 ? Sequence(y + 1, 'H')
                            : "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
  if (t_.cursorKnown) {
    int dy = y - t_.y;
    // The row first (the column stays), then the column on it.
    std::string vertical = dy > 0 ? Sequence(dy, 'B') : dy < 0 ? Sequence(-dy, 'A') : "";
    if (dy != 0 && abilities_.rowAddress) vertical = Shorter(vertical, Sequence(y + 1, 'd'));
    best = Shorter(best, vertical + ColumnMove(t_.x, x, dy == 0 ? viewTop_ + y : -1));
    if (dy > 0) {
      // Line feeds down; where the output mode returns too, they land in the
      // first column.
      std::string feeds(static_cast<size_t>(dy), '\n');
      best = Shorter(best, feeds + ColumnMove(lineFeedReturns_ ? 0 : t_.x, x, -1));
    }
  }
  out += best;
  t_.x = x;
  t_.y = y;
  t_.cursorKnown = true;
}

void TerminalScreen::UseAttribute(uint16_t attribute, std::string& out) {
  int sgr = attribute & 0xFF;
  if (t_.sgr == sgr) return;
  out += "\x1b[" + SgrOfAttribute(attribute) + "m";
  t_.sgr = sgr;
}

void TerminalScreen::PutGlyph(uint8_t ch, std::string& out) const {
  if (utf8_)
    out += Cp437Utf8(ch);
  else
    out += Cp437AsciiStandIn(ch);
}

size_t TerminalScreen::GlyphBytes(uint8_t ch) const {
  std::string glyph;
  PutGlyph(ch, glyph);
  return glyph.size();
}

}  // namespace rtl

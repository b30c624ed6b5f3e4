/*
 * Collects cell writes in rows_ and passes them to ConsoleCalls in runs, while info_ and the page
 * fields stand in for the console's own state. Operations first call Know, and work directly on
 * the console when it has no screen buffer to describe. SendWrites empties the rows; Send also
 * settles the page and the cursor, then drops the cached state.
 */
#include "console/console_frame.h"

#include <algorithm>

namespace rtl {

// Only success is remembered: after a failure the next operation asks again.
bool ConsoleFrame::Know() {
  if (!known_) known_ = calls_.GetScreenBufferInfo(info_);
  return known_;
}

// Reads the cached size, so Know must have succeeded first.
bool ConsoleFrame::Inside(Coord cell) const {
  return cell.X >= 0 && cell.Y >= 0 && cell.X < info_.Size.X && cell.Y < info_.Size.Y;
}

void ConsoleFrame::KnowPage() {
  if (pageKnown_) return;
  shownPage_ = wantedPage_ = calls_.GetOutputCP();
  pageKnown_ = true;
}

// shownPage_ changes only when the console accepts the switch, so a refused page is tried again at
// the next call.
void ConsoleFrame::ShowPage(uint32_t codePage) {
  KnowPage();
  if (codePage != 0 && codePage != shownPage_ && calls_.SetOutputCP(codePage)) {
    shownPage_ = codePage;
  }
}

bool ConsoleFrame::GetScreenBufferInfo(ScreenBufferInfo& info) {
  if (!Know()) return false;
  info = info_;
  return true;
}

bool ConsoleFrame::SetCursorPosition(Coord cell) {
  // A cell outside the buffer is the console's to refuse.
  if (!Know() || !Inside(cell)) return calls_.SetCursorPosition(cell);
  info_.CursorPosition = cell;
  cursorPending_ = true;
  return true;
}

// The cell must be inside the buffer, as its column indexes these vectors. An empty `written`
// marks a row not touched since the last send; its zeroed bits keep the filler characters and
// attributes from going out.
ConsoleFrame::PendingRow& ConsoleFrame::RowOf(Coord cell) {
  PendingRow& row = rows_[cell.Y];
  if (row.written.empty()) {
    size_t width = static_cast<size_t>(info_.Size.X);
    row.characters.assign(width, 0);
    row.attributes.assign(width, 0);
    row.written.assign(width, 0);
  }
  return row;
}

bool ConsoleFrame::WriteCharacter(uint8_t ch, Coord cell) {
  if (!Know()) return calls_.WriteCharacters(&ch, 1, cell, GetOutputCP());
  if (!Inside(cell)) {
    SendWrites();
    ShowPage(GetOutputCP());
    return calls_.WriteCharacters(&ch, 1, cell, shownPage_);
  }
  KnowPage();
  // The pending characters are all shown in one code page.
  if (charactersPending_ && pendingPage_ != wantedPage_) SendWrites();
  // Changed only after the send above, which still needs the old page. With characters pending in
  // page 437, a write after SetOutputCP(1252) first sends those under 437.
  pendingPage_ = wantedPage_;
  charactersPending_ = true;
  PendingRow& row = RowOf(cell);
  row.characters[cell.X] = ch;
  row.written[cell.X] |= kCharacter;
  return true;
}

bool ConsoleFrame::WriteAttribute(uint16_t attribute, Coord cell) {
  if (!Know()) return calls_.WriteAttributes(&attribute, 1, cell);
  if (!Inside(cell)) {
    SendWrites();
    return calls_.WriteAttributes(&attribute, 1, cell);
  }
  PendingRow& row = RowOf(cell);
  row.attributes[cell.X] = attribute;
  row.written[cell.X] |= kAttribute;
  return true;
}

// Compares linear positions. In a buffer 80 wide, 4 cells from column 78 of row 1 cover 158 to
// 161: columns 78 and 79 of row 1, then 0 and 1 of row 2.
bool ConsoleFrame::Pending(Coord first, uint32_t count) const {
  const int64_t width = info_.Size.X;
  const int64_t start = first.Y * width + first.X;
  const int64_t end = start + count;
  for (auto it = rows_.lower_bound(first.Y); it != rows_.end(); ++it) {
    const int64_t rowStart = it->first * width;
    if (rowStart >= end) break;
    for (int64_t x = std::max<int64_t>(start - rowStart, 0); x < width && rowStart + x < end; ++x) {
      if (it->second.written[static_cast<size_t>(x)] != 0) return true;
    }
  }
  return false;
}

template <typename FillRow>
bool ConsoleFrame::FillRows(uint32_t count, Coord first, FillRow fillRow) {
  if (!Know() || !Inside(first)) return false;
  // An older write sent after the fill would overwrite it; writes elsewhere can wait.
  if (Pending(first, count)) SendWrites();
  Coord at = first;
  while (count > 0 && at.Y < info_.Size.Y) {
    // The same 4 cells from column 78 make two calls of 2. Cells past the last row are dropped and
    // the result is still true.
    uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(info_.Size.X - at.X));
    if (!fillRow(n, at)) return false;
    count -= n;
    at = Coord{0, static_cast<int16_t>(at.Y + 1)};
  }
  return true;
}

bool ConsoleFrame::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  return FillRows(count, first, [&](uint32_t n, Coord at) {
    // Switched here, after FillRows has sent older characters that may need another page.
    ShowPage(GetOutputCP());
    return calls_.FillCharacter(ch, n, at, shownPage_);
  });
}

bool ConsoleFrame::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  return FillRows(count, first,
                  [&](uint32_t n, Coord at) { return calls_.FillAttribute(attribute, n, at); });
}

bool ConsoleFrame::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                uint8_t fillChar, uint16_t fillAttribute) {
  if (!Know()) {
    return calls_.ScrollBuffer(source, clip, destination, fillChar, fillAttribute, GetOutputCP());
  }
  // The scroll moves what the console holds, so cells still pending would miss the move and later
  // land at their old place.
  SendWrites();
  ShowPage(GetOutputCP());
  return calls_.ScrollBuffer(source, clip, destination, fillChar, fillAttribute, shownPage_);
}

uint32_t ConsoleFrame::GetOutputCP() {
  KnowPage();
  return wantedPage_;
}

bool ConsoleFrame::SetOutputCP(uint32_t codePage) {
  // 0 names no code page (it is what there is to give back where there is
  // no console); the console would refuse it.
  if (codePage == 0) return false;
  // Must come before the assignment, or a later KnowPage would replace the new page with the
  // console's.
  KnowPage();
  wantedPage_ = codePage;
  return true;
}

// Characters and attributes form separate runs: characters in columns 3 to 5 and an attribute in
// column 4 make one call of 3 cells and one of 1. Only characters depend on the page.
void ConsoleFrame::SendWrites() {
  if (charactersPending_) ShowPage(pendingPage_);
  for (const auto& entry : rows_) {
    const int16_t y = entry.first;
    const PendingRow& row = entry.second;
    // Each run of cells written, one call for it.
    auto send = [&](uint8_t kind, auto write) {
      for (size_t x = 0; x < row.written.size();) {
        if ((row.written[x] & kind) == 0) {
          ++x;
          continue;
        }
        size_t end = x;
        while (end < row.written.size() && (row.written[end] & kind) != 0) ++end;
        write(static_cast<uint32_t>(end - x), Coord{static_cast<int16_t>(x), y}, x);
        x = end;
      }
    };
    send(kCharacter, [&](uint32_t n, Coord at, size_t x) {
      calls_.WriteCharacters(&row.characters[x], n, at, shownPage_);
    });
    send(kAttribute, [&](uint32_t n, Coord at, size_t x) {
      calls_.WriteAttributes(&row.attributes[x], n, at);
    });
  }
  rows_.clear();
  charactersPending_ = false;
}

// The order matters: cells go out in their own page before the wanted page returns, and the cursor
// is read from info_ before the next Know can refill it. The flags are cleared last, since
// ShowPage with pageKnown_ false would ask the console again and lose wantedPage_.
void ConsoleFrame::Send() {
  SendWrites();
  if (known_ && pageKnown_) ShowPage(wantedPage_);
  if (cursorPending_) calls_.SetCursorPosition(info_.CursorPosition);
  cursorPending_ = false;
  known_ = false;
  pageKnown_ = false;
}

}  // namespace rtl

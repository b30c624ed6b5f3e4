#pragma once
// The output side of a console whose calls act at once (the Windows console),
// kept as a frame: the screen driver's one-cell writes are collected row by
// row, and each run of written cells along a row goes out in one call for its
// characters and one for its attributes (a run never passes the row's end,
// where the console's calls would wrap at the buffer's width, not the
// window's); the screen buffer's record, the cursor and the output code
// page are asked for once and then followed here; the cursor is set once.
// What is pending goes to the console when the program is about to wait, and
// before any other output reaches the console (Send). Nobody sees the screen
// between two operations that follow each other without a wait, so what the
// console shows whenever the program waits is what the operations made of it,
// cell for cell; only the calls differ.
//
// Fills and scrolls go to the console at once (a write they overlap goes
// first), each fill one call per row it reaches: Wine's console changes the
// cells of a fill that runs past a row's end but shows none of them on the
// terminal. A first cell outside the buffer is refused, as the other consoles
// refuse it (Wine's would take a column past the end as the next row's start).
//
// The output code page is switched only when cells are written: a batch that
// switches to the driver's page and back costs nothing until its cells go
// out, and then the console is in the page they were written in, and given
// back the page the program last set. Where there is no screen buffer, no
// page is ever switched.
#include <cstdint>
#include <map>
#include <vector>

#include "console/console.h"
#include "console/console_calls.h"

namespace rtl {

class ConsoleFrame {
 public:
  explicit ConsoleFrame(ConsoleCalls& calls) : calls_(calls) {}

  // The operations of Console's output side, with the same answers.
  bool GetScreenBufferInfo(ScreenBufferInfo& info);
  bool SetCursorPosition(Coord cell);
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first);
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first);
  bool WriteCharacter(uint8_t ch, Coord cell);
  bool WriteAttribute(uint16_t attribute, Coord cell);
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute);
  uint32_t GetOutputCP();
  bool SetOutputCP(uint32_t codePage);

  // Puts what is pending on the console (cells, code page, cursor), and
  // forgets what it knew of it: the next frame asks afresh, since while the
  // program waits the user may resize the console or another program draw.
  void Send();

 private:
  // The cells of one row written since the frame was last sent.
  struct PendingRow {
    std::vector<uint8_t> characters;
    std::vector<uint16_t> attributes;
    std::vector<uint8_t> written;  // kCharacter and kAttribute bits per cell
  };
  static constexpr uint8_t kCharacter = 1;
  static constexpr uint8_t kAttribute = 2;

  bool Know();
  bool Inside(Coord cell) const;
  void KnowPage();
  void ShowPage(uint32_t codePage);
  PendingRow& RowOf(Coord cell);
  void SendWrites();
  // Whether a pending write touches one of the `count` cells from `first`
  // on, as a fill runs along the buffer.
  bool Pending(Coord first, uint32_t count) const;
  template <typename FillRow>
  bool FillRows(uint32_t count, Coord first, FillRow fillRow);

  ConsoleCalls& calls_;
  bool known_ = false;
  ScreenBufferInfo info_;  // its cursor is where the cursor is to be
  bool cursorPending_ = false;
  bool pageKnown_ = false;
  uint32_t shownPage_ = 0;    // the console's
  uint32_t wantedPage_ = 0;   // the one the program last set
  uint32_t pendingPage_ = 0;  // the one the pending characters were written in
  bool charactersPending_ = false;
  std::map<int16_t, PendingRow> rows_;  // by row, top to bottom
};

}  // namespace rtl

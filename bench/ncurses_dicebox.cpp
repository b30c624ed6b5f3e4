// The peer of the terminal console's frames: dicebox's own game, through the
// same screen driver, on a console whose terminal output is ncurses'. Each
// console operation goes into ncurses' picture of the screen, and ncurses
// brings the terminal in line (refresh) when the program is about to wait
// and at the end, the same moments the terminal console sends its frames;
// so both draw the same screens, and what differs is only what each sends
// to the terminal for them. Keys are read and decoded as the terminal
// console does, without ncurses, which must not refresh on its own.
//
// Attribute 7, the terminal's default colours, is the only one dicebox
// draws in, so cells are drawn in ncurses' normal rendition.
#include <curses.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "channels/text_output.h"
#include "console/code_page_437.h"
#include "console/key_decoder.h"
#include "dicebox_profile.h"
#include "errors/exit_sequence.h"
#include "game.h"
#include "profile.h"
#include "screen/screen_driver.h"
#include "start_up.h"

using namespace rtl;

namespace {

// How long one look at the keyboard waits, as the terminal console's does.
constexpr int kIdleWaitMilliseconds = 1000;

class NcursesConsole final : public Console {
 public:
  NcursesConsole() {
    setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    nonl();
    width_ = COLS;
    height_ = LINES;
    cells_.assign(static_cast<size_t>(width_) * height_, ' ');
  }

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override {
    info.Size = Coord{static_cast<int16_t>(width_), static_cast<int16_t>(height_)};
    info.CursorPosition = cursor_;
    info.Attributes = 7;
    info.Window =
        SmallRect{0, 0, static_cast<int16_t>(width_ - 1), static_cast<int16_t>(height_ - 1)};
    return true;
  }
  bool SetCursorPosition(Coord cell) override {
    if (!Inside(cell.X, cell.Y)) return false;
    cursor_ = cell;
    return true;
  }
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override {
    if (!Inside(first.X, first.Y)) return false;
    size_t start = static_cast<size_t>(first.Y) * width_ + first.X;
    for (size_t i = start; i < cells_.size() && i - start < count; ++i) Put(i, ch);
    return true;
  }
  bool FillAttribute(uint16_t, uint32_t, Coord first) override { return Inside(first.X, first.Y); }
  bool WriteCharacter(uint8_t ch, Coord cell) override { return FillCharacter(ch, 1, cell); }
  bool WriteAttribute(uint16_t attribute, Coord cell) override {
    return FillAttribute(attribute, 1, cell);
  }
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t) override {
    std::vector<uint8_t> before = cells_;
    auto inClip = [&](int x, int y) {
      return Inside(x, y) && x >= clip.Left && x <= clip.Right && y >= clip.Top && y <= clip.Bottom;
    };
    for (int y = source.Top; y <= source.Bottom; ++y) {
      for (int x = source.Left; x <= source.Right; ++x) {
        if (inClip(x, y)) Put(Index(x, y), fillChar);
      }
    }
    for (int y = source.Top; y <= source.Bottom; ++y) {
      for (int x = source.Left; x <= source.Right; ++x) {
        int toX = destination.X + (x - source.Left);
        int toY = destination.Y + (y - source.Top);
        if (Inside(x, y) && inClip(toX, toY)) Put(Index(toX, toY), before[Index(x, y)]);
      }
    }
    return true;
  }
  uint32_t GetOutputCP() override { return 437; }
  bool SetOutputCP(uint32_t) override { return true; }
  uint32_t GetACP() override { return 437; }
  bool GetNumberOfInputEvents(uint32_t& count) override {
    ReadWaitingInput();
    count = static_cast<uint32_t>(decoder_.EventCount());
    return true;
  }
  bool ReadInput(InputRecord& record) override {
    ReadWaitingInput();
    KeyEventRecord key;
    if (!decoder_.Take(key)) return false;
    record.EventType = InputEventType::Key;
    record.KeyEvent = key;
    return true;
  }
  void Sleep(uint32_t) override {
    Show();
    if (ended_ || decoder_.HasEvent()) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    poll(&p, 1, kIdleWaitMilliseconds);
  }
  bool InputEnded() override {
    ReadWaitingInput();
    return ended_ && !decoder_.HasEvent();
  }
  void Flush() override {}

  // The last picture, and the terminal given back.
  void End() {
    Show();
    endwin();
  }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

  void Put(size_t i, uint8_t ch) {
    cells_[i] = ch;
    std::string glyph(Cp437Utf8(ch));
    mvaddstr(static_cast<int>(i / width_), static_cast<int>(i % width_), glyph.c_str());
  }

  void Show() {
    move(cursor_.Y, cursor_.X);
    refresh();
  }

  void ReadWaitingInput() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (ended_ || poll(&p, 1, 0) <= 0) return;
    uint8_t buffer[256];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return;
    }
    decoder_.Feed(buffer, static_cast<size_t>(n));
    decoder_.EndOfRead();
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> cells_;
  Coord cursor_;
  KeyDecoder decoder_{true, true};
  bool ended_ = false;
};

NcursesConsole* peer = nullptr;

void StartOnNcurses() {
  peer = new NcursesConsole();
  SetActiveConsole(peer);
  CrtStart();
}

constexpr ProgramProfile kPeerProfile = WithStartStep(DiceBoxProfile, StartOnNcurses);

}  // namespace

int main() {
  StartUp(kPeerProfile);
  PlayDiceBox();
  FlushText(Output);
  peer->End();
  NormalEnd();
}

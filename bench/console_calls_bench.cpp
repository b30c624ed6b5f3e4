// The Windows console's calls per frame: dicebox's scripted game (the one of
// bench/terminal_frames.sh) played twice on an 80 x 24 in-memory console
// whose calls are counted as the console API calls they stand for. Once
// through the Windows console's frame (console/console_frame.h), once through
// the per-cell path the Windows console took before it: every cell written
// with a character call and an attribute call of its own, every fill asking
// for the screen buffer's record first, every code page switch asking for
// the page. A key is typed each time the program waits; a frame is what the
// program draws between two waits (and the last, at its end). Both must show
// the same screen at every wait, or the run fails. Run it with the clock
// stopped (bench/console_calls.sh does), so both roll the same dice.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console_calls.h"
#include "game.h"
#include "screen/keyboard.h"
#include "screen/screen_driver.h"
#include "testing/framed_console.h"
#include "testing/screen_session.h"

using namespace rtl;
using namespace rtl::testing;

namespace {

const std::string kGame = "1\ry\ry\rn\ry\r5\ry\rn\rn\r";

// The Windows console as it was before its frame: each operation its calls
// at once.
class PerCellConsole final : public Console {
 public:
  explicit PerCellConsole(MemoryConsole& screen) : Calls(screen), screen_(screen) {}

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override {
    return Calls.GetScreenBufferInfo(info);
  }
  bool SetCursorPosition(Coord cell) override { return Calls.SetCursorPosition(cell); }
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override {
    return FillRowByRow(count, first, [&](uint32_t n, Coord at) {
      return Calls.FillCharacter(ch, n, at, screen_.GetOutputCP());
    });
  }
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override {
    return FillRowByRow(
        count, first, [&](uint32_t n, Coord at) { return Calls.FillAttribute(attribute, n, at); });
  }
  bool WriteCharacter(uint8_t ch, Coord cell) override {
    return Calls.WriteCharacters(&ch, 1, cell, screen_.GetOutputCP());
  }
  bool WriteAttribute(uint16_t attribute, Coord cell) override {
    return Calls.WriteAttributes(&attribute, 1, cell);
  }
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute) override {
    return Calls.ScrollBuffer(source, clip, destination, fillChar, fillAttribute,
                              screen_.GetOutputCP());
  }
  uint32_t GetOutputCP() override { return Calls.GetOutputCP(); }
  bool SetOutputCP(uint32_t codePage) override {
    if (Calls.GetOutputCP() == codePage) return true;
    return Calls.SetOutputCP(codePage);
  }
  uint32_t GetACP() override { return screen_.GetACP(); }
  bool GetNumberOfInputEvents(uint32_t& count) override {
    return screen_.GetNumberOfInputEvents(count);
  }
  bool ReadInput(InputRecord& record) override { return screen_.ReadInput(record); }
  void Sleep(uint32_t milliseconds) override { screen_.Sleep(milliseconds); }
  bool InputEnded() override { return screen_.InputEnded(); }
  void Flush() override {}

  MemoryConsoleCalls Calls;

 private:
  template <typename FillRow>
  bool FillRowByRow(uint32_t count, Coord first, FillRow fillRow) {
    ScreenBufferInfo b;
    if (!Calls.GetScreenBufferInfo(b)) return false;
    if (first.X < 0 || first.Y < 0 || first.X >= b.Size.X || first.Y >= b.Size.Y) return false;
    Coord at = first;
    while (count > 0 && at.Y < b.Size.Y) {
      uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(b.Size.X - at.X));
      if (!fillRow(n, at)) return false;
      count -= n;
      at = Coord{0, static_cast<int16_t>(at.Y + 1)};
    }
    return true;
  }

  MemoryConsole& screen_;
};

// The player: the console under test, a key of the game typed at each wait,
// and the calls and the screen noted there.
class Player final : public Console {
 public:
  Player(Console& console, MemoryConsole& screen, const MemoryConsoleCalls& calls)
      : console_(console), screen_(screen), calls_(calls) {}

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override {
    return console_.GetScreenBufferInfo(info);
  }
  bool SetCursorPosition(Coord cell) override { return console_.SetCursorPosition(cell); }
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override {
    return console_.FillCharacter(ch, count, first);
  }
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override {
    return console_.FillAttribute(attribute, count, first);
  }
  bool WriteCharacter(uint8_t ch, Coord cell) override { return console_.WriteCharacter(ch, cell); }
  bool WriteAttribute(uint16_t attribute, Coord cell) override {
    return console_.WriteAttribute(attribute, cell);
  }
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute) override {
    return console_.ScrollBuffer(source, clip, destination, fillChar, fillAttribute);
  }
  uint32_t GetOutputCP() override { return console_.GetOutputCP(); }
  bool SetOutputCP(uint32_t codePage) override { return console_.SetOutputCP(codePage); }
  uint32_t GetACP() override { return console_.GetACP(); }
  bool GetNumberOfInputEvents(uint32_t& count) override {
    return console_.GetNumberOfInputEvents(count);
  }
  bool ReadInput(InputRecord& record) override { return console_.ReadInput(record); }
  void Sleep(uint32_t milliseconds) override {
    console_.Sleep(milliseconds);  // the frame goes out here
    EndFrame();
    if (nextKey_ < kGame.size()) screen_.QueueText(kGame.substr(nextKey_++, 1));
  }
  bool InputEnded() override { return nextKey_ >= kGame.size() && console_.InputEnded(); }
  void Flush() override { console_.Flush(); }
  void ShowFrame(bool last) override { console_.ShowFrame(last); }

  // A frame ends: its calls, and the screen as it stands.
  void EndFrame() {
    int total = calls_.Counts.Total();
    Frames.push_back(total - counted_);
    counted_ = total;
    std::string shown;
    for (int y = 0; y < screen_.Height(); ++y) {
      for (int x = 0; x < screen_.Width(); ++x) {
        shown += static_cast<char>(screen_.At(x, y).Char);
        shown += static_cast<char>(screen_.At(x, y).Attribute);
      }
    }
    shown += std::to_string(screen_.Cursor().X) + "," + std::to_string(screen_.Cursor().Y);
    Screens.push_back(shown);
  }

  std::vector<int> Frames;
  std::vector<std::string> Screens;

 private:
  Console& console_;
  MemoryConsole& screen_;
  const MemoryConsoleCalls& calls_;
  size_t nextKey_ = 0;
  int counted_ = 0;
};

MemoryConsole MakeScreen() {
  // Attribute 7, and the code page the Windows console shows its bytes in.
  MemoryConsole screen(80, 24, SmallRect{0, 0, 79, 23}, 7);
  screen.SetCodePages(437, 437);
  return screen;
}

void Play(Player& player) {
  ScreenSession session(player);
  PlayDiceBox();
  // The exit sequence's last flush of Output, then the program's end, which
  // sends what is pending.
  FlushText(Output);
}

struct Figures {
  int frames;
  int calls;
  int largest;
};

Figures FiguresOf(const Player& player) {
  Figures f{static_cast<int>(player.Frames.size()), 0, 0};
  for (int n : player.Frames) {
    f.calls += n;
    f.largest = std::max(f.largest, n);
  }
  return f;
}

}  // namespace

int main() {
  MemoryConsole framedScreen = MakeScreen();
  FramedConsole framed(framedScreen);
  Player framedPlayer(framed, framedScreen, framed.Calls);
  Play(framedPlayer);
  framed.Send();
  framedPlayer.EndFrame();

  MemoryConsole perCellScreen = MakeScreen();
  PerCellConsole perCell(perCellScreen);
  Player perCellPlayer(perCell, perCellScreen, perCell.Calls);
  Play(perCellPlayer);
  perCellPlayer.EndFrame();

  if (framedPlayer.Screens != perCellPlayer.Screens) {
    size_t i = 0;
    while (i < framedPlayer.Screens.size() && i < perCellPlayer.Screens.size() &&
           framedPlayer.Screens[i] == perCellPlayer.Screens[i]) {
      ++i;
    }
    std::fprintf(stderr, "console_calls_bench: the screens differ at wait %zu\n", i + 1);
    return 1;
  }
  Figures f = FiguresOf(framedPlayer);
  Figures p = FiguresOf(perCellPlayer);
  std::printf("Windows console calls, dicebox's scripted game on an 80 x 24 console\n");
  std::printf("%-10s %7s %7s %10s %8s\n", "path", "frames", "calls", "per frame", "largest");
  std::printf("%-10s %7d %7d %10.1f %8d\n", "frames", f.frames, f.calls,
              static_cast<double>(f.calls) / f.frames, f.largest);
  std::printf("%-10s %7d %7d %10.1f %8d\n", "per cell", p.frames, p.calls,
              static_cast<double>(p.calls) / p.frames, p.largest);
  std::printf("calls: frames / per cell %.3fx (goal 0.25x); the same screen at all %d waits\n",
              static_cast<double>(f.calls) / p.calls, f.frames);
  return 0;
}

#pragma once
// The console frame of the Windows console (console/console_frame.h) on an
// in-memory console, for tests and benchmarks: FramedConsole is a console
// whose output side is a frame over MemoryConsoleCalls, calls that act on
// the in-memory console at once as the console API's do (a write runs on
// into the next rows at the buffer's width) and are counted; its keys are
// the in-memory console's, and it sends its frame when the program waits.
#include <cstdint>
#include <vector>

#include "console/console_calls.h"
#include "console/console_frame.h"
#include "testing/memory_console.h"

namespace rtl::testing {

// The calls made, by kind.
struct CallCounts {
  int ScreenBufferInfo = 0;
  int CursorPosition = 0;
  int WriteCharacters = 0;
  int WriteAttributes = 0;
  int FillCharacter = 0;
  int FillAttribute = 0;
  int Scroll = 0;
  int GetOutputCP = 0;
  int SetOutputCP = 0;
  int Total() const {
    return ScreenBufferInfo + CursorPosition + WriteCharacters + WriteAttributes + FillCharacter +
           FillAttribute + Scroll + GetOutputCP + SetOutputCP;
  }
};

// A write of a run of cells: where it starts and how many.
struct WrittenRun {
  Coord First;
  uint32_t Count;
};

class MemoryConsoleCalls final : public ConsoleCalls {
 public:
  explicit MemoryConsoleCalls(MemoryConsole& console) : console_(console) {}

  CONSOLE_CALLS;

  CallCounts Counts;
  std::vector<WrittenRun> CharacterRuns;  // every WriteCharacters, in order

 private:
  // Cell i of a run from `first`, as the console API wraps a run; false
  // past the buffer's end.
  bool CellOfRun(Coord first, uint32_t i, Coord& cell) const;

  MemoryConsole& console_;
};

class FramedConsole final : public Console {
 public:
  explicit FramedConsole(MemoryConsole& screen) : Calls(screen), screen_(screen) {}

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override {
    return frame_.GetScreenBufferInfo(info);
  }
  bool SetCursorPosition(Coord cell) override { return frame_.SetCursorPosition(cell); }
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override {
    return frame_.FillCharacter(ch, count, first);
  }
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override {
    return frame_.FillAttribute(attribute, count, first);
  }
  bool WriteCharacter(uint8_t ch, Coord cell) override { return frame_.WriteCharacter(ch, cell); }
  bool WriteAttribute(uint16_t attribute, Coord cell) override {
    return frame_.WriteAttribute(attribute, cell);
  }
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute) override {
    return frame_.ScrollBuffer(source, clip, destination, fillChar, fillAttribute);
  }
  uint32_t GetOutputCP() override { return frame_.GetOutputCP(); }
  bool SetOutputCP(uint32_t codePage) override { return frame_.SetOutputCP(codePage); }
  uint32_t GetACP() override { return screen_.GetACP(); }
  bool GetNumberOfInputEvents(uint32_t& count) override {
    return screen_.GetNumberOfInputEvents(count);
  }
  bool ReadInput(InputRecord& record) override { return screen_.ReadInput(record); }
  void Sleep(uint32_t milliseconds) override {
    frame_.Send();
    screen_.Sleep(milliseconds);
  }
  bool InputEnded() override { return screen_.InputEnded(); }
  void Flush() override { screen_.Flush(); }
  void ShowFrame(bool) override { frame_.Send(); }

  void Send() { frame_.Send(); }

  MemoryConsoleCalls Calls;

 private:
  MemoryConsole& screen_;
  ConsoleFrame frame_{Calls};
};

}  // namespace rtl::testing

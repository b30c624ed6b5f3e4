/*
 * Passes console calls on to an in-memory console and counts them by kind. A count rises before
 * the call is carried out, so refused and empty calls are included. Runs of characters or
 * attributes are split into single-cell writes, placed by CellOfRun, but each run counts once.
 */
#include "testing/framed_console.h"

namespace rtl::testing {

// Each call goes to the in-memory console's own operations, not to those a
// test console derived from it may watch.
bool MemoryConsoleCalls::GetScreenBufferInfo(ScreenBufferInfo& info) {
  ++Counts.ScreenBufferInfo;
  return console_.MemoryConsole::GetScreenBufferInfo(info);
}

bool MemoryConsoleCalls::SetCursorPosition(Coord cell) {
  ++Counts.CursorPosition;
  return console_.MemoryConsole::SetCursorPosition(cell);
}

// Treats the buffer as one line of cells, so a run continues in the next row: with width 80, first
// (78, 0) and i 3 give index 81, which is cell (1, 1). Past the last cell it returns false and
// leaves `cell` unset.
bool MemoryConsoleCalls::CellOfRun(Coord first, uint32_t i, Coord& cell) const {
  int64_t index = static_cast<int64_t>(first.Y) * console_.Width() + first.X + i;
  if (index >= static_cast<int64_t>(console_.Width()) * console_.Height()) return false;
  cell = Coord{static_cast<int16_t>(index % console_.Width()),
               static_cast<int16_t>(index / console_.Width())};
  return true;
}

bool MemoryConsoleCalls::WriteCharacters(const uint8_t* bytes, uint32_t count, Coord first,
                                         uint32_t) {
  ++Counts.WriteCharacters;
  // Recorded before any check, so the list also holds empty and refused runs.
  CharacterRuns.push_back({first, count});
  if (count == 0) return true;
  // The first cell decides, as the console API refuses a run that starts
  // outside the buffer.
  if (!console_.MemoryConsole::WriteCharacter(bytes[0], first)) return false;
  Coord cell;
  // Reaching the buffer's end cuts the run short; the call still answers true.
  for (uint32_t i = 1; i < count && CellOfRun(first, i, cell); ++i) {
    console_.MemoryConsole::WriteCharacter(bytes[i], cell);
  }
  return true;
}

bool MemoryConsoleCalls::WriteAttributes(const uint16_t* attributes, uint32_t count, Coord first) {
  ++Counts.WriteAttributes;
  // Must come before the first element is read, since an empty run may have none.
  if (count == 0) return true;
  if (!console_.MemoryConsole::WriteAttribute(attributes[0], first)) return false;
  Coord cell;
  for (uint32_t i = 1; i < count && CellOfRun(first, i, cell); ++i) {
    console_.MemoryConsole::WriteAttribute(attributes[i], cell);
  }
  return true;
}

// The unnamed last argument has no effect here, as in WriteCharacters and ScrollBuffer.
bool MemoryConsoleCalls::FillCharacter(uint8_t ch, uint32_t count, Coord first, uint32_t) {
  ++Counts.FillCharacter;
  return console_.MemoryConsole::FillCharacter(ch, count, first);
}

bool MemoryConsoleCalls::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  ++Counts.FillAttribute;
  return console_.MemoryConsole::FillAttribute(attribute, count, first);
}

bool MemoryConsoleCalls::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                      uint8_t fillChar, uint16_t fillAttribute, uint32_t) {
  ++Counts.Scroll;
  return console_.MemoryConsole::ScrollBuffer(source, clip, destination, fillChar, fillAttribute);
}

uint32_t MemoryConsoleCalls::GetOutputCP() {
  ++Counts.GetOutputCP;
  return console_.MemoryConsole::GetOutputCP();
}

bool MemoryConsoleCalls::SetOutputCP(uint32_t codePage) {
  ++Counts.SetOutputCP;
  return console_.MemoryConsole::SetOutputCP(codePage);
}

}  // namespace rtl::testing

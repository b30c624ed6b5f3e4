#pragma once
// The calls of a console that acts at once, as a console frame makes them
// (console_frame.h): on Windows each is one kernel32 call on the standard
// output handle, so what a frame costs is counted in them. Coordinates are
// 0-based screen-buffer cells.
#include <cstdint>

#include "console/console.h"

namespace rtl {

class ConsoleCalls {
 public:
  virtual ~ConsoleCalls() = default;

  virtual bool GetScreenBufferInfo(ScreenBufferInfo& info) = 0;
  virtual bool SetCursorPosition(Coord cell) = 0;
  // `count` bytes, or attributes, into the cells from `first` on, without
  // moving the cursor; past a row's end they go on at the next row's start,
  // as the console API does. `codePage` is the console's output code page
  // at the moment (the bytes are shown in it).
  virtual bool WriteCharacters(const uint8_t* bytes, uint32_t count, Coord first,
                               uint32_t codePage) = 0;
  virtual bool WriteAttributes(const uint16_t* attributes, uint32_t count, Coord first) = 0;
  // One character or attribute into `count` cells from `first` on; the
  // frame keeps each fill inside one row.
  virtual bool FillCharacter(uint8_t ch, uint32_t count, Coord first, uint32_t codePage) = 0;
  virtual bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) = 0;
  virtual bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                            uint16_t fillAttribute, uint32_t codePage) = 0;
  virtual uint32_t GetOutputCP() = 0;
  virtual bool SetOutputCP(uint32_t codePage) = 0;
};

// Every call, declared once for each class that makes them: its body writes
// CONSOLE_CALLS and defines them in its own source file.
#define CONSOLE_CALLS                                                                        \
  bool GetScreenBufferInfo(ScreenBufferInfo& info) override;                                 \
  bool SetCursorPosition(Coord cell) override;                                               \
  bool WriteCharacters(const uint8_t* bytes, uint32_t count, Coord first, uint32_t codePage) \
      override;                                                                              \
  bool WriteAttributes(const uint16_t* attributes, uint32_t count, Coord first) override;    \
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first, uint32_t codePage) override;   \
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override;              \
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,   \
                    uint16_t fillAttribute, uint32_t codePage) override;                     \
  uint32_t GetOutputCP() override;                                                           \
  bool SetOutputCP(uint32_t codePage) override

}  // namespace rtl

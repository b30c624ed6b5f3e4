#pragma once
// The console on a POSIX terminal. The visible window is the whole terminal
// as it was at start (never the alternate screen, so what a program drew
// stays when it ends; resized later, the terminal shows what fits of it);
// what is drawn is kept in a TerminalScreen and sent as one frame, in one
// write, when the program is about to wait (in Sleep, at the end of input),
// before any other output, and at exit. Nobody sees a screen between two
// operations that follow each other without a wait, so what the terminal
// shows whenever the program waits is what the operations made of it. Keys
// come from standard input through the key decoder: from the terminal in raw
// input mode, or from the bytes of a pipe or file, whose end is the end of
// input.
#include <chrono>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/terminal_screen.h"
#include "platform/handles.h"

namespace rtl {

// Whether the user's locale writes text to the terminal in UTF-8.
bool TerminalCharsetIsUtf8();

class TerminalConsole final : public Console {
 public:
  TerminalConsole(Handle input, Handle output);

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override;
  bool GetWindowInfo(ScreenBufferInfo& info) override;
  bool SetCursorPosition(Coord cell) override;
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override;
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override;
  bool WriteCharacter(uint8_t ch, Coord cell) override;
  bool WriteAttribute(uint16_t attribute, Coord cell) override;
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute) override;
  uint32_t GetOutputCP() override { return outputCodePage_; }
  bool SetOutputCP(uint32_t codePage) override;
  uint32_t GetACP() override { return kAnsiCodePage; }
  bool GetNumberOfInputEvents(uint32_t& count) override;
  bool ReadInput(InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override;
  bool InputEnded() override;
  void Flush() override {}
  void ShowFrame(bool last) override;

  // Code page 437 stands in for the system's single-byte code page: it is
  // the one the bytes are shown in.
  static constexpr uint32_t kAnsiCodePage = 437;
  static constexpr uint32_t kUtf8CodePage = 65001;

 private:
  void LearnCursor();
  // Takes in a resize or a continue since the last look; true if there was
  // one, and the screen is then drawn afresh.
  bool FollowTerminal();
  void TakeInput();
  // Reads what standard input holds now, without waiting, or notes its end.
  void ReadWaitingInput();
  bool AskCursorPosition(Coord& cell);
  // Sends what was drawn since the last frame, in one write.
  void SendFrame();
  void Send(const std::string& bytes);

  Handle input_;
  Handle output_;
  bool rawInput_ = false;                   // input is a terminal in raw mode
  bool askable_ = false;                    // its replies come back on input
  std::unique_ptr<TerminalScreen> screen_;  // null when output is no terminal
  bool cursorKnown_ = false;
  bool drawn_ = false;  // operations have changed cells or the cursor since the last frame
  std::string batch_;
  KeyDecoder decoder_;
  bool endOfInput_ = false;
  std::chrono::steady_clock::time_point lastInput_;
  uint32_t outputCodePage_;
};

}  // namespace rtl

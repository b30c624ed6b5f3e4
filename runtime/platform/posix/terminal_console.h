#pragma once
// The console on a POSIX terminal. The visible window is the whole terminal
// as it was at start (never the alternate screen, so what a program drew
// stays when it ends; resized later, the terminal shows what fits of it);
// what is drawn is kept in a TerminalScreen and sent as one frame, in one
// write, when the program is about to wait (in Sleep, at the end of input),
// before any other output, and at exit. Nobody sees a screen between two
// operations that follow each other without a wait, so what the terminal
// shows whenever the program waits is what the operations made of it. Keys
// come from standard input: from the terminal in raw input mode through the
// key decoder, or from the bytes of a pipe or file by the rule of
// byte_keys.h, whose end is the end of input.
#include <chrono>
#include <memory>
#include <string>

#include "console/byte_keys.h"
#include "console/console.h"
#include "console/cursor_report.h"
#include "console/key_decoder.h"
#include "console/terminal_screen.h"
#include "platform/handles.h"

namespace rtl {

// Whether the user's locale writes text to the terminal in UTF-8.
bool TerminalCharsetIsUtf8();

class TerminalConsole final : public Console {
 public:
  TerminalConsole(Handle input, Handle output);

  CONSOLE_OPERATIONS;
  bool GetWindowInfo(ScreenBufferInfo& info) override;
  uint32_t GetOutputCP() override { return outputCodePage_; }
  uint32_t GetACP() override { return kAnsiCodePage; }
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
  // Reads what the terminal holds now, without waiting, or notes its end.
  void ReadWaitingInput();
  // The same for a pipe or file: how many bytes, 0 for none yet, -1 at its end.
  long ReadWaitingBytes(uint8_t* bytes, size_t capacity);
  // Bytes read from the terminal to the key decoder, a late answer to the
  // cursor question taken out.
  void FeedKeys(const std::string& bytes);
  // What may be the start of a late answer has waited long enough for its
  // rest, or no answer is looked for any more: it goes on as keys.
  void GiveUpLateReport();
  bool KeyWaiting() const { return rawInput_ ? decoder_.HasEvent() : byteKeys_.HasKey(); }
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
  KeyDecoder decoder_;  // the terminal's keys
  LateCursorReport lateReport_;
  bool reportOwed_ = false;  // asked where the cursor is, and no answer yet
  std::chrono::steady_clock::time_point reportOwedUntil_;
  ByteKeys byteKeys_;  // a pipe's or file's
  bool endOfInput_ = false;
  std::chrono::steady_clock::time_point lastInput_;
  uint32_t outputCodePage_;
};

}  // namespace rtl

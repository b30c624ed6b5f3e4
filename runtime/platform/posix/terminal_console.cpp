#include "platform/posix/terminal_console.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/cursor_report.h"
#include "platform/posix/high_byte_keys.h"
#include "platform/posix/own_files.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminfo.h"
#include "platform/system_console.h"

namespace rtl {

namespace {

using Clock = std::chrono::steady_clock;

// How long a lone Esc waits for the rest of a sequence that may follow it.
constexpr auto kEscapeWait = std::chrono::milliseconds(60);
// How long the terminal has to answer where its cursor is.
constexpr auto kCursorReportWait = std::chrono::milliseconds(300);
// How long an answer that did not come in time is still looked for among the
// keys (a start of one waits that long for its rest), and how long an Esc
// that may begin it waits for the "[" before it is the Esc key.
constexpr auto kLateReportWindow = std::chrono::seconds(3);
constexpr auto kLateReportPieceWait = std::chrono::milliseconds(300);
// The longest wait for a key in one Sleep: input, and the signals that matter
// while waiting (a resize, a continue), end it at once anyway.
constexpr int kIdleWaitMilliseconds = 1000;
constexpr int kFallbackWidth = 80;
constexpr int kFallbackHeight = 24;
constexpr int kLargestSide = 4096;  // the cell model of a larger screen is not worth its memory
constexpr size_t kReadChunk = 4096;

bool NameSaysUtf8(const char* name) {
  std::string lower;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_')
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return lower.find("utf8") != std::string::npos;
}

int SizeFromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  int n = value != nullptr ? std::atoi(value) : 0;
  return n > 0 ? n : fallback;
}

// Both handles lead to the same terminal, so what we ask it on one is
// answered on the other.
bool SameTerminal(Handle a, Handle b) {
  struct stat sa, sb;
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
         sa.st_rdev == sb.st_rdev;
}

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

// The terminal's size now; false when it can't say.
bool TerminalSize(Handle output, int& width, int& height) {
  struct winsize ws {};
  if (ioctl(output, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

// The locale name the environment selects for the character type, or null
// when it selects none.
const char* CharacterTypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// The terminal's output mode sends LF as CR LF: a line feed lands in the
// first column. Without that mode known, it is taken as on, as terminals
// start.
bool LineFeedReturns(Handle output) {
  termios modes{};
  if (tcgetattr(output, &modes) != 0) return true;
  return (modes.c_oflag & OPOST) != 0 && (modes.c_oflag & ONLCR) != 0;
}

}  // namespace

bool TerminalCharsetIsUtf8() {
  // No locale chosen at all is what a container, a cron job or an ssh
  // session without locale forwarding gets, on terminals that are UTF-8
  // nearly everywhere now. A locale that is chosen, the C locale included,
  // says the character set itself.
  const char* name = CharacterTypeLocaleName();
  if (name == nullptr) return true;
  locale_t loc = NewLocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc != static_cast<locale_t>(0)) {
    bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    freelocale(loc);
    return utf8;
  }
  // A locale named but not installed: its name still tells the charset.
  return NameSaysUtf8(name);
}

TerminalConsole::TerminalConsole(Handle input, Handle output)
    : input_(input),
      output_(output),
      byteKeys_(
          [this](uint8_t* bytes, size_t capacity) { return ReadWaitingBytes(bytes, capacity); }),
      lastInput_(Clock::now()) {
  rawInput_ = EnterRawInputMode(input);
  // The character set matters only where a terminal is at one end. Learning
  // it loads the locale's character type, which a console over files and
  // pipes does without; its bytes then stay in the driver's own code page.
  bool utf8 = (rawInput_ || isatty(output)) && TerminalCharsetIsUtf8();
  outputCodePage_ = utf8 ? kUtf8CodePage : kAnsiCodePage;
  // Typed text is decoded from the terminal's charset; a file's bytes are
  // the program's own single-byte characters (byteKeys_).
  if (rawInput_) {
    decoder_ = utf8 ? KeyDecoder(true, true)
                    : KeyDecoder(false, true, HighByteKeysOfLocale(CharacterTypeLocaleName()),
                                 MultiByteCharsetOfLocale());
  }
  if (!isatty(output)) return;

  int width = 0;
  int height = 0;
  if (!TerminalSize(output, width, height)) {
    width = SizeFromEnvironment("COLUMNS", kFallbackWidth);
    height = SizeFromEnvironment("LINES", kFallbackHeight);
  }
  screen_ = std::make_unique<TerminalScreen>(
      std::min(width, kLargestSide), std::min(height, kLargestSide), utf8,
      TerminalAbilitiesOf(std::getenv("TERM")), LineFeedReturns(output));
  askable_ = rawInput_ && SameTerminal(input, output);
  NoteTerminalOutput(output);
}

void TerminalConsole::LearnCursor() {
  if (!cursorKnown_) {
    Coord at;
    if (AskCursorPosition(at)) {
      screen_->TerminalCursorIs(at);
    } else {
      // No answer: the start of the bottom row, where a shell that has just
      // run a command usually leaves the cursor; the first batch puts it
      // there, so the screen and this model agree from then on.
      at = Coord{0, static_cast<int16_t>(screen_->Height() - 1)};
      screen_->ForgetTerminalCursor();
    }
    screen_->SetCursor(at);
    cursorKnown_ = true;
  }
}

bool TerminalConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  if (!screen_) return false;
  LearnCursor();
  return GetWindowInfo(info);
}

bool TerminalConsole::GetWindowInfo(ScreenBufferInfo& info) {
  if (!screen_) return false;
  int16_t w = static_cast<int16_t>(screen_->Width());
  int16_t h = static_cast<int16_t>(screen_->Height());
  info.Size = Coord{w, h};
  info.CursorPosition = screen_->Cursor();
  info.Attributes = 7;  // the terminal's default colours
  info.Window = SmallRect{0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1)};
  return true;
}

bool TerminalConsole::AskCursorPosition(Coord& cell) {
  if (!askable_) return false;
  Send("\x1b[6n");
  // Keys typed meanwhile arrive around the answer; they keep their order.
  std::string got;
  Clock::time_point deadline = Clock::now() + kCursorReportWait;
  bool answered = false;
  int row = 0;
  int column = 0;
  for (;;) {
    size_t start, length;
    if (FindCursorReport(got, start, length, row, column)) {
      got.erase(start, length);
      answered = true;
      break;
    }
    int wait = MillisecondsUntil(deadline);
    if (wait == 0) break;
    pollfd p{input_, POLLIN, 0};
    int ready = poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    uint8_t buffer[256];
    ssize_t n = read(input_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  if (!answered) {
    // The answer may still come, and must not be typed.
    reportOwed_ = true;
    reportOwedUntil_ = Clock::now() + kLateReportWindow;
  }
  if (!got.empty()) FeedKeys(got);
  if (!answered) return false;
  cell.X = static_cast<int16_t>(std::clamp(column - 1, 0, screen_->Width() - 1));
  cell.Y = static_cast<int16_t>(std::clamp(row - 1, 0, screen_->Height() - 1));
  return true;
}

bool TerminalConsole::SetCursorPosition(Coord cell) {
  if (!screen_ || !screen_->Contains(cell)) return false;
  screen_->SetCursor(cell);
  cursorKnown_ = true;
  drawn_ = true;
  return true;
}

bool TerminalConsole::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  if (!screen_ || !screen_->Contains(first)) return false;
  screen_->FillCharacter(ch, count, first);
  drawn_ = true;
  return true;
}

bool TerminalConsole::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  if (!screen_ || !screen_->Contains(first)) return false;
  screen_->FillAttribute(attribute, count, first);
  drawn_ = true;
  return true;
}

bool TerminalConsole::WriteCharacter(uint8_t ch, Coord cell) {
  return FillCharacter(ch, 1, cell);
}

bool TerminalConsole::WriteAttribute(uint16_t attribute, Coord cell) {
  return FillAttribute(attribute, 1, cell);
}

bool TerminalConsole::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                   uint8_t fillChar, uint16_t fillAttribute) {
  if (!screen_) return false;
  screen_->Scroll(source, clip, destination, fillChar, fillAttribute);
  drawn_ = true;
  return true;
}

bool TerminalConsole::SetOutputCP(uint32_t codePage) {
  outputCodePage_ = codePage;
  return true;
}

long TerminalConsole::ReadWaitingBytes(uint8_t* bytes, size_t capacity) {
  pollfd p{input_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return 0;
  if (ready > 0 && (p.revents & POLLNVAL) == 0) {
    ssize_t n;
    do {
      n = read(input_, bytes, capacity);
    } while (n < 0 && errno == EINTR);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  }
  endOfInput_ = true;  // end of file, a hung-up terminal, a handle that can't be read
  return -1;
}

void TerminalConsole::ReadWaitingInput() {
  uint8_t buffer[kReadChunk];
  long n = ReadWaitingBytes(buffer, sizeof buffer);
  if (n > 0) FeedKeys(std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n)));
}

void TerminalConsole::FeedKeys(const std::string& bytes) {
  std::vector<std::string> reads;
  if (reportOwed_) {
    reads = lateReport_.Take(bytes);
    if (lateReport_.Came()) reportOwed_ = false;
  } else {
    reads.push_back(bytes);
  }
  for (const std::string& read : reads) {
    decoder_.Feed(reinterpret_cast<const uint8_t*>(read.data()), read.size());
    decoder_.EndOfRead();
  }
  lastInput_ = Clock::now();
}

void TerminalConsole::GiveUpLateReport() {
  Clock::time_point now = Clock::now();
  bool windowOver = now >= reportOwedUntil_;
  if (windowOver) reportOwed_ = false;
  if (!lateReport_.Holds()) return;
  // A lone Esc waits a moment for the "[" of an answer; a longer start of
  // one, which no key begins, for as long as the answer is looked for.
  bool overdue = endOfInput_ || windowOver ||
                 (lateReport_.HoldsLoneEsc() && now - lastInput_ >= kLateReportPieceWait);
  if (!overdue) return;
  std::string keys = lateReport_.Release();
  decoder_.Feed(reinterpret_cast<const uint8_t*>(keys.data()), keys.size());
  decoder_.EndOfRead();
}

void TerminalConsole::TakeInput() {
  if (!rawInput_) return;  // byteKeys_ reads when it is asked for keys
  // More is read only once what was decoded has been taken (a file as large
  // as /dev/zero must not be read whole), or to finish a sequence.
  if (!endOfInput_ && (!decoder_.HasEvent() || decoder_.HoldsPartial() || lateReport_.Holds()))
    ReadWaitingInput();
  GiveUpLateReport();
  if (decoder_.HoldsPartial() && (endOfInput_ || Clock::now() - lastInput_ >= kEscapeWait)) {
    decoder_.Expire();
  }
}

bool TerminalConsole::GetNumberOfInputEvents(uint32_t& count) {
  TakeInput();
  count = static_cast<uint32_t>(rawInput_ ? decoder_.EventCount() : byteKeys_.Count());
  return true;
}

bool TerminalConsole::ReadInput(InputRecord& record) {
  TakeInput();
  KeyEventRecord key;
  if (!(rawInput_ ? decoder_.Take(key) : byteKeys_.Take(key))) return false;
  record.EventType = InputEventType::Key;
  record.KeyEvent = key;
  return true;
}

void TerminalConsole::Sleep(uint32_t milliseconds) {
  // What the program drew is shown before it waits; while it waits for a
  // key, the screen follows a resize or a continue at once.
  SendFrame();
  // Only input can make a key, so the wait lasts until input comes (or the
  // rest of a sequence is overdue): waiting for a key takes no time.
  if (!endOfInput_ && !KeyWaiting()) {
    int wait = kIdleWaitMilliseconds;
    if (lateReport_.HoldsLoneEsc())
      wait = MillisecondsUntil(lastInput_ + kLateReportPieceWait);
    else if (lateReport_.Holds())
      wait = MillisecondsUntil(reportOwedUntil_);
    else if (rawInput_ && decoder_.HoldsPartial())
      wait = MillisecondsUntil(lastInput_ + kEscapeWait);
    pollfd p{input_, POLLIN, 0};
    int ready = poll(&p, 1, std::max(wait, static_cast<int>(milliseconds)));
    if ((ready >= 0 || errno == EINTR) && (p.revents & POLLNVAL) == 0) return;
  }
  timespec ts{static_cast<time_t>(milliseconds / 1000),
              static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool TerminalConsole::InputEnded() {
  TakeInput();
  bool ended = rawInput_ ? endOfInput_ && !decoder_.HasEvent() && !decoder_.HoldsPartial() &&
                               !lateReport_.Holds()
                         : byteKeys_.Ended();
  // Where a program would wait for a key that never comes, it shows its frame.
  if (ended) SendFrame();
  return ended;
}

void TerminalConsole::ShowFrame(bool last) {
  if (!screen_) return;
  SendFrame();
  // Every frame ends in the default colours, and the cursor is never hidden:
  // the look is as the terminal's own already.
  if (last) LookGivenBack();
}

void TerminalConsole::SendFrame() {
  if (!screen_) return;
  bool followed = FollowTerminal();
  if (drawn_ || followed) {
    LearnCursor();  // the frame ends with the cursor where the console has it
    screen_->Render(batch_);
    drawn_ = false;
  }
  Send(batch_);
  batch_.clear();
}

bool TerminalConsole::FollowTerminal() {
  bool resumed = TakeResumed();
  // A program stopped in the background is told of no resize.
  if (!TakeResized() && !resumed) return false;
  int width, height;
  if (TerminalSize(output_, width, height)) {
    screen_->SetTerminalSize(width, height);
  } else {
    screen_->ForgetWhatIsShown();
  }
  return true;
}

void TerminalConsole::Send(const std::string& bytes) {
  if (bytes.empty()) return;
  uint32_t written;
  WriteHandle(output_, reinterpret_cast<const uint8_t*>(bytes.data()),
              static_cast<uint32_t>(bytes.size()), written);
}

Console* MakeSystemConsole(Handle input, Handle output) {
  return new TerminalConsole(input, output);
}

}  // namespace rtl

#include "platform/posix/terminal_modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace rtl {

namespace {

// Set before the handlers go in; the handlers only read them.
struct termios foundModes;
struct termios rawModes;
volatile sig_atomic_t rawInput = -1;       // the handle in raw mode, or -1
volatile sig_atomic_t touchedOutput = -1;  // the terminal output went to, or -1
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;
bool handlersInstalled = false;

// Signals whose default is to end the program: each gives the terminal back
// first, then ends the program as that signal. The real-time signals, from
// SIGRTMIN on, are handled the same way. (The processor faults become
// run-time errors elsewhere, and end through the exit sequence.)
constexpr int kEndingSignals[] = {SIGINT,  SIGQUIT, SIGTERM,   SIGHUP,  SIGABRT, SIGALRM,
                                  SIGXCPU, SIGUSR1, SIGUSR2,   SIGTRAP, SIGSYS,  SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGSTKFLT, SIGPWR};

constexpr char kResetLook[] = "\x1b[0m\x1b[?25h";  // default colours, cursor shown

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n > 0) {
      text += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void ResetLook() {
  int output = touchedOutput;
  if (output >= 0) WriteAll(output, kResetLook, sizeof kResetLook - 1);
}

// Back from a stop: raw mode again, and the screen to be drawn afresh.
void ResumeRawMode() {
  int input = rawInput;
  if (input >= 0) tcsetattr(input, TCSANOW, &rawModes);
  resumed = 1;
}

bool TakeFlag(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

void OnEndingSignal(int signal) {
  int savedErrno = errno;
  RestoreTerminal();
  // SA_RESETHAND has put the default action back; the signal is blocked until
  // this handler returns, and then ends the program as that signal.
  raise(signal);
  errno = savedErrno;
}

void OnStopSignal(int) {
  int savedErrno = errno;
  // Stopped from outside (the suspend character is off): the shell gets its
  // terminal back while we are stopped, and raw mode returns with SIGCONT.
  int input = rawInput;
  if (input >= 0) tcsetattr(input, TCSANOW, &foundModes);
  ResetLook();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here
  signal(SIGTSTP, OnStopSignal);
  ResumeRawMode();
  errno = savedErrno;
}

// Continued, after a stop of any kind (SIGSTOP can't be caught).
void OnContinue(int) {
  int savedErrno = errno;
  ResumeRawMode();
  errno = savedErrno;
}

void OnResize(int) {
  resized = 1;
}

void InstallEndingHandler(int signal) {
  struct sigaction old {};
  sigaction(signal, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // nohup and friends: keep it ignored
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void InstallNoticeHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  for (int signal : kEndingSignals) InstallEndingHandler(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallEndingHandler(signal);
  struct sigaction old {};
  sigaction(SIGTSTP, nullptr, &old);
  if (old.sa_handler != SIG_IGN) signal(SIGTSTP, OnStopSignal);
  InstallNoticeHandler(SIGCONT, OnContinue);
  InstallNoticeHandler(SIGWINCH, OnResize);
  // A plain exit() as well as the run-time's own exit sequence.
  std::atexit(RestoreTerminal);
}

}  // namespace

bool EnterRawInputMode(Handle input) {
  if (rawInput >= 0) return true;
  if (!isatty(input) || tcgetattr(input, &foundModes) != 0) return false;
  rawModes = foundModes;
  rawModes.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);  // ISIG stays as found
  rawModes.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
  rawModes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  rawModes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  rawModes.c_cc[VMIN] = 1;
  rawModes.c_cc[VTIME] = 0;
  InstallHandlers();
  // Known before the change, so that a signal right after it gives the modes
  // back too.
  rawInput = input;
  if (tcsetattr(input, TCSANOW, &rawModes) != 0) {
    rawInput = -1;
    return false;
  }
  return true;
}

void NoteTerminalOutput(Handle output) {
  if (touchedOutput >= 0) return;
  touchedOutput = output;
  InstallHandlers();
}

void LookGivenBack() {
  touchedOutput = -1;
}

bool TakeResumed() {
  return TakeFlag(resumed);
}

bool TakeResized() {
  return TakeFlag(resized);
}

void RestoreTerminal() {
  ResetLook();
  touchedOutput = -1;
  int input = rawInput;
  if (input >= 0) {
    rawInput = -1;
    tcsetattr(input, TCSANOW, &foundModes);
  }
}

}  // namespace rtl

#include "processor_faults.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>

#include "exceptions.h"
#include "platform/handles.h"
#include "platform/terminal_modes.h"
#include "profile.h"
#include "run_error.h"

namespace rtl {

namespace {

constexpr uint16_t kX87ControlWord = 0x1332;
constexpr uint32_t kSseControl = 0x1900;

// Run-time error numbers of the faults.
constexpr uint16_t kDivisionByZero = 200;
constexpr uint16_t kFloatingPointOverflow = 205;
constexpr uint16_t kFloatingPointUnderflow = 206;
constexpr uint16_t kInvalidFloatingPointOperation = 207;
constexpr uint16_t kArithmeticOverflow = 215;
constexpr uint16_t kAccessViolation = 216;
constexpr uint16_t kPrivilegedInstruction = 218;

uint16_t RunErrorOfFault(int signal, int code) {
  switch (signal) {
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV:
        case FPE_FLTDIV:
          return kDivisionByZero;
        case FPE_FLTOVF:
          return kFloatingPointOverflow;
        case FPE_FLTUND:
          return kFloatingPointUnderflow;
        case FPE_INTOVF:
          return kArithmeticOverflow;
        default:
          return kInvalidFloatingPointOperation;
      }
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? kPrivilegedInstruction
                                                      : kInvalidFloatingPointOperation;
    default:  // SIGSEGV, SIGBUS
      return kAccessViolation;
  }
}

volatile sig_atomic_t inFault = 0;

// A fault signal that another process sent (kill -SEGV) is no fault of the
// program's: it ends the program as that signal, as it would any other.
bool SentFromOutside(const siginfo_t* info) {
  return info->si_code <= 0;
}

void EndAsSignal(int signal) {
  RestoreTerminal();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* context) {
  if (SentFromOutside(info)) EndAsSignal(signal);
  uint16_t number = RunErrorOfFault(signal, info->si_code);
  // A fault while reporting a fault: end at once.
  if (inFault) ExitProcess(number);
  inFault = 1;
  auto* uc = static_cast<ucontext_t*>(context);
  void* pc = reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
  void* frame = reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RBP]);
  // The x87 state still holds the exception that faulted; clear it so the
  // report's own work can go on.
  SetFloatingPointControl();
  if (ActiveProfile().ExceptionForm) {
    // A signal handler cannot unwind into the program: report the
    // exception as the outermost handler would.
    Exception* e = nullptr;
    try {
      RaiseRunError(number, pc, frame, false);
    } catch (Exception* raised) {
      e = raised;
    }
    ReportUnhandledException(*e);
  }
  RunErrorAtFault(number, pc, frame);
}

}  // namespace

void SetFloatingPointControl() {
#if defined(__x86_64__) || defined(__i386__)
  uint16_t control = kX87ControlWord;
  uint32_t sse = kSseControl;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(sse));
#endif
}

void InstallProcessorFaultHandlers() {
  // Faults from a stack overflow need a stack of their own to be reported.
  static uint8_t alternateStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = alternateStack;
  ss.ss_size = sizeof alternateStack;
  sigaltstack(&ss, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGFPE, SIGSEGV, SIGBUS, SIGILL}) sigaction(signal, &action, nullptr);
}

}  // namespace rtl

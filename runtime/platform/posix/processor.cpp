#include "platform/processor.h"

#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <initializer_list>

#include "platform/posix/terminal_modes.h"

namespace rtl {

namespace {

constexpr uint16_t kX87ControlWord = 0x1332;
constexpr uint32_t kSseControl = 0x1900;

FaultHandler faultHandler = nullptr;

FaultKind KindOfFault(int signal, int code) {
  switch (signal) {
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV:
          return FaultKind::IntegerDivisionByZero;
        case FPE_FLTDIV:
          return FaultKind::FloatingPointDivisionByZero;
        case FPE_FLTOVF:
          return FaultKind::FloatingPointOverflow;
        case FPE_FLTUND:
          return FaultKind::FloatingPointUnderflow;
        case FPE_INTOVF:
          return FaultKind::IntegerOverflow;
        default:
          return FaultKind::InvalidFloatingPointOperation;
      }
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? FaultKind::PrivilegedInstruction
                                                      : FaultKind::IllegalInstruction;
    default:  // SIGSEGV, SIGBUS
      return FaultKind::AccessViolation;
  }
}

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
  auto* uc = static_cast<ucontext_t*>(context);
  ProcessorFault fault{
      KindOfFault(signal, info->si_code),
      reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]),
      reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RBP]),
  };
  faultHandler(fault);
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

void CatchProcessorFaults(FaultHandler handler) {
  faultHandler = handler;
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

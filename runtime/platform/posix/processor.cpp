#include "platform/processor.h"

#include <signal.h>
#include <ucontext.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/posix/terminal_modes.h"

namespace rtl {

namespace {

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

// The report of a fault does what a signal handler must not: it allocates,
// may load libdw, writes through the channels. So the handler only notes the
// fault and sends the thread, once the handler has returned, into
// RunFaultHandler on a stack of its own (the faulting one may have
// overflowed): there the signal is over, its mask is given back, and the
// report runs as ordinary code.
ProcessorFault pendingFault;
constexpr size_t kReportStackSize = size_t{256} * 1024;
alignas(16) uint8_t reportStack[kReportStackSize];

// An address-sanitized build keeps books on the stack a thread runs on; it
// is told of the change of stacks, or it takes the report's frames for
// overflows of the stack it knew.
#if defined(__SANITIZE_ADDRESS__)
void NoteStackChange() {
  __sanitizer_start_switch_fiber(nullptr, reportStack, kReportStackSize);
}
void NoteStackChanged() {
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
}
#else
void NoteStackChange() {}
void NoteStackChanged() {}
#endif

[[noreturn]] void RunFaultHandler() {
  NoteStackChanged();
  faultHandler(pendingFault);
  __builtin_trap();  // the handler ends the process
}

// The exceptions that faulted stay flagged in the floating-point state the
// thread resumes with; unmasked, they would fault again at the next
// floating-point instruction.
void ClearFloatingPointExceptions(ucontext_t* uc) {
  if (uc->uc_mcontext.fpregs == nullptr) return;
  constexpr uint16_t kX87ExceptionFlags = 0x80FF;  // busy, summary, stack fault, the six flags
  constexpr uint32_t kSseExceptionFlags = 0x3F;
  uc->uc_mcontext.fpregs->swd &= static_cast<uint16_t>(~kX87ExceptionFlags);
  uc->uc_mcontext.fpregs->mxcsr &= ~kSseExceptionFlags;
}

void OnFault(int signal, siginfo_t* info, void* context) {
  if (SentFromOutside(info)) EndAsSignal(signal);
  auto* uc = static_cast<ucontext_t*>(context);
  pendingFault = ProcessorFault{
      KindOfFault(signal, info->si_code),
      reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]),
      reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RBP]),
  };
  ClearFloatingPointExceptions(uc);
  // Resume as if RunFaultHandler had just been called on the report stack
  // from a routine without a frame: a null return address and frame end
  // every walk there.
  auto top = reinterpret_cast<uintptr_t>(reportStack + kReportStackSize) - sizeof(void*);
  *reinterpret_cast<void**>(top) = nullptr;
  uc->uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(top);
  uc->uc_mcontext.gregs[REG_RBP] = 0;
  uc->uc_mcontext.gregs[REG_RIP] = reinterpret_cast<greg_t>(RunFaultHandler);
  NoteStackChange();
}

}  // namespace

void CatchProcessorFaults(FaultHandler handler) {
  faultHandler = handler;
  // A fault from a stack overflow needs a stack of its own for the handler.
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

#pragma once
// The floating-point control system code expects. The programs run with the
// invalid-operation, zero-divide and overflow exceptions unmasked; a system
// library written for Windows' default control (every exception masked) may
// compute through them, and would fault in the middle of its work. Around a
// call into such code (DbgHelp, the locale calls) the default is put in
// place, and the program's own control is given back afterwards, with
// whatever exceptions the system's work flagged cleared: a flag left pending
// under an unmasked exception would fault at the program's next
// floating-point instruction.
#include <cstdint>

namespace rtl {

class SystemFloatControl {
 public:
  // Windows' own start values: 53-bit precision, rounding to nearest, every
  // exception masked, on the x87 and on SSE.
  static constexpr uint16_t kSystemX87Control = 0x027F;
  static constexpr uint32_t kSystemSseControl = 0x1F80;

  SystemFloatControl() {
    asm volatile("fnstcw %0" : "=m"(x87_));
    asm volatile("stmxcsr %0" : "=m"(sse_));
    SetSystemDefault();
  }
  ~SystemFloatControl() {
    uint32_t sse = sse_ & ~kSseFlags;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(x87_));
    asm volatile("ldmxcsr %0" : : "m"(sse));
  }
  SystemFloatControl(const SystemFloatControl&) = delete;
  SystemFloatControl& operator=(const SystemFloatControl&) = delete;

  static void SetSystemDefault() {
    uint16_t x87 = kSystemX87Control;
    uint32_t sse = kSystemSseControl;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(x87));
    asm volatile("ldmxcsr %0" : : "m"(sse));
  }

 private:
  static constexpr uint32_t kSseFlags = 0x3F;
  uint16_t x87_ = 0;
  uint32_t sse_ = 0;
};

}  // namespace rtl

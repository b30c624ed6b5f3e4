#include "errors/floating_point_control.h"

#include <cstdint>

namespace rtl {

namespace {

// The x87 control word: 64-bit precision, round to nearest, precision,
// underflow and denormal exceptions masked. The SSE control: the same
// rounding and masks.
constexpr uint16_t kX87ControlWord = 0x1332;
constexpr uint32_t kSseControl = 0x1900;

}  // namespace

void SetFloatingPointControl() {
#if defined(__x86_64__) || defined(__i386__)
  uint16_t control = kX87ControlWord;
  uint32_t sse = kSseControl;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(sse));
#endif
}

}  // namespace rtl

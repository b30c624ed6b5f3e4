// The floating-point control around system code: the system's default while
// it runs, the program's afterwards, and nothing the system's work flagged
// left to fault in the program.
#include <gtest/gtest.h>

#include <cstdint>

#include "errors/floating_point_control.h"
#include "platform/windows/system_float_control.h"

namespace rtl {
namespace {

uint16_t X87Control() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}
uint16_t X87Status() {
  uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}
uint32_t SseControl() {
  uint32_t control = 0;
  asm volatile("stmxcsr %0" : "=m"(control));
  return control;
}

constexpr uint16_t kX87ExceptionFlags = 0x3F;
constexpr uint32_t kSseExceptionFlags = 0x3F;

volatile long double zeroExtended = 0;
volatile double zeroDouble = 0;
volatile long double oneExtended = 1;

TEST(SystemFloatControl, SystemCodeRunsUnderTheDefaultAndTheProgramsControlComesBack) {
  SetFloatingPointControl();
  uint16_t programX87 = X87Control();
  uint32_t programSse = SseControl();
  {
    SystemFloatControl system;
    EXPECT_EQ(X87Control(), SystemFloatControl::kSystemX87Control);
    EXPECT_EQ(SseControl(), SystemFloatControl::kSystemSseControl);
    // Masked here, as system code may expect: each only flags its exception.
    volatile long double extended = oneExtended / zeroExtended;
    volatile double sse = 1.0 / zeroDouble;
    (void)extended;
    (void)sse;
  }
  EXPECT_EQ(X87Control(), programX87);
  EXPECT_EQ(SseControl(), programSse & ~kSseExceptionFlags);
  EXPECT_EQ(X87Status() & kX87ExceptionFlags, 0);
  // With the flag left pending, this would fault under the program's control.
  volatile long double sum = oneExtended + oneExtended;
  EXPECT_EQ(sum, 2.0L);

  SystemFloatControl::SetSystemDefault();
}

}  // namespace
}  // namespace rtl

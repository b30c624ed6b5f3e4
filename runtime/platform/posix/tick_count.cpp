#include "tick_count.h"

#include <time.h>

namespace rtl {

uint32_t GetTickCount() {
  // The boot-time clock keeps counting while the machine sleeps; the
  // monotonic one stands in where the boot-time clock is not available.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t milliseconds =
      static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace rtl

/*
 * Hands out kernel32's millisecond tick count, wrapping at 2^32.
 */
#include "platform/windows/win32.h"
#include "tick_count.h"

namespace rtl {

uint32_t GetTickCount() {
  // Without `::` this would call itself endlessly.
  return ::GetTickCount();
}

}  // namespace rtl

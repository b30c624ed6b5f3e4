#include "platform/windows/win32.h"
// (the Windows header first)
#include "tick_count.h"

namespace rtl {

uint32_t GetTickCount() {
  return ::GetTickCount();
}

}  // namespace rtl

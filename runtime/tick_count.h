#pragma once
// The system's millisecond tick counter, which the platform keeps.
#include <cstdint>

namespace rtl {

// Milliseconds since the system started, 32 bits, wrapping after about 49.7
// days.
uint32_t GetTickCount();

}  // namespace rtl

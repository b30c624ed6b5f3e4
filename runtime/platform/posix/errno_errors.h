#pragma once
// The translation of POSIX errno values into the system error numbers.
#include <cstdint>

#include "platform/os_error.h"

namespace rtl {

enum class IoDirection { Read, Write };

// errno after a failed read or write, as a system error number.
uint32_t SystemErrorFromErrno(int error, IoDirection direction);

}  // namespace rtl

#pragma once
// Back-trace lines of run-time error reports, from the program's own debug
// information.
#include <string>

namespace rtl {

// "  $" + address, then what the line information knows of it; the address
// alone when there is none. A return
// address is looked up one byte back, so its line is that of the call.
std::string BackTraceLine(void* address, bool isReturnAddress);

// Walks the frame chain outward from `base`; fills at most `capacity` return
// addresses, innermost first, and returns how many.
int CallerAddresses(void* base, void** addresses, int capacity);

// An address as the reports write it: upper-case hexadecimal, padded with
// zeros to the running program's width.
std::string HexAddress(const void* address);

}  // namespace rtl

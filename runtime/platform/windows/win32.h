#pragma once
// kernel32 as the Windows side of the platform uses it. Every Windows source
// includes it ahead of every other header (.clang-format keeps it there):
// the platform's own headers then see <windows.h>'s macros and define their
// names only where it has not.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#pragma once
// kernel32 as the Windows side of the platform uses it. Included ahead of the
// platform's own headers, whose names then stand for <windows.h>'s macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#pragma once
// The console behind the process's standard handles: a terminal driven by
// ECMA-48 sequences on POSIX, the console API on Windows.
#include "console/console.h"
#include "platform/handles.h"

namespace rtl {

// A new console on `input` and `output`; ActiveConsole() makes the one the
// screen driver uses, on first use.
Console* MakeSystemConsole(Handle input, Handle output);

}  // namespace rtl

#pragma once
// The terminal's modes while a program reads keys from it, and giving them
// back. Raw input mode is set only on a standard input that is a terminal:
// no line editing or echo by the terminal, the suspend character and flow
// control off (Ctrl-Z and Ctrl-S reach the program as keys), but Ctrl-C and
// Ctrl-\ still raise their signals. However the program ends, the modes come
// back exactly as they were found.
#include "platform/handles.h"

namespace rtl {

// Puts `input` into raw input mode when it is a terminal; false when it is
// none or the mode can't be set. Installs the handlers that give the
// terminal back when a signal ends the program.
bool EnterRawInputMode(Handle input);

// Output has gone to the terminal on `output`: giving the terminal back then
// also resets the colours and shows the cursor there.
void NoteTerminalOutput(Handle output);
// The terminal's look is its default one already: giving the terminal back
// leaves its output alone.
void LookGivenBack();

// True once after the program was stopped from outside and continued: what
// the terminal shows may have been changed by others meanwhile.
bool TakeResumed();

// True once after the terminal's size changed.
bool TakeResized();

// Gives the terminal back: the modes as they were found, default colours, the
// cursor shown. Safe to call more than once and from a signal handler; the
// exit sequence calls it.
void RestoreTerminal();

}  // namespace rtl

#pragma once
// What the program changes of the console while it draws or reads a line
// (the output code page), and giving it back however the program ends: at
// the exit, when Ctrl-C or Ctrl-Break ends it in the middle of a batch, at
// an abort, and when an exception nothing handles ends it.
#include <cstdint>

namespace rtl {

// The console's output code page is about to change for the first time:
// `found` is the one to give back.
void NoteFoundOutputCP(uint32_t found);

// Puts the found output code page back. Safe to call more than once, and from
// the console's control handler thread.
void GiveConsoleBack();

// Ctrl-C and Ctrl-Break give the console back, then end the program as
// Windows ends a program without a handler: with STATUS_CONTROL_C_EXIT. An
// abort() gives it back too. Installed once, at start-up.
void GiveConsoleBackOnControlC();

}  // namespace rtl

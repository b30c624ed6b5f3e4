#pragma once
// The few ECMA-48 sequences beyond the core that not every terminal has; the
// renderer uses each only where the terminal has it.

namespace rtl {

struct TerminalAbilities {
  bool columnAddress = false;  // CHA, ESC [ n G
  bool rowAddress = false;     // VPA, ESC [ n d
  bool repeat = false;         // REP, ESC [ n b: the graphic character before it, n more times
};

}  // namespace rtl

#pragma once
// Virtual key codes, as a Windows console names them in its key events.
// Where <windows.h> came first its macros stand for these names, with the
// same values.
#include <cstdint>

namespace rtl {

#ifndef VK_BACK
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;     // Alt
constexpr uint16_t VK_CAPITAL = 0x14;  // Caps Lock
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr uint16_t VK_NEXT = 0x22;   // Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;  // Scroll Lock
constexpr uint16_t VK_OEM_1 = 0xBA;   // ; :
constexpr uint16_t VK_OEM_PLUS = 0xBB;
constexpr uint16_t VK_OEM_COMMA = 0xBC;
constexpr uint16_t VK_OEM_MINUS = 0xBD;
constexpr uint16_t VK_OEM_PERIOD = 0xBE;
constexpr uint16_t VK_OEM_2 = 0xBF;  // / ?
constexpr uint16_t VK_OEM_3 = 0xC0;  // ` ~
constexpr uint16_t VK_OEM_4 = 0xDB;  // [ {
constexpr uint16_t VK_OEM_5 = 0xDC;  // \ |
constexpr uint16_t VK_OEM_6 = 0xDD;  // ] }
constexpr uint16_t VK_OEM_7 = 0xDE;  // ' "
constexpr uint16_t VK_OEM_8 = 0xDF;
constexpr uint16_t VK_OEM_102 = 0xE2;  // the key beside the left Shift
#endif

}  // namespace rtl

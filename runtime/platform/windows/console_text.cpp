#include "platform/windows/win32.h"
#include "platform/windows/console_text.h"

#include <vector>

#include "platform/windows/system_float_control.h"

namespace rtl {

namespace {

// The code page the programs' text is in: the one GetLocaleInfoA answers the
// thread's locale in, or the system's ANSI code page for a locale that has
// none of its own (as GetLocaleInfoA does).
UINT TextCodePage() {
  SystemFloatControl systemControl;
  DWORD codePage = 0;
  if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0 ||
      codePage == 0) {
    return CP_ACP;
  }
  return codePage;
}

// The bytes of a character a write has cut, per console: they go out with
// the next write to the same console.
struct HeldBytes {
  HANDLE Console = nullptr;
  uint8_t Bytes[4] = {};
  size_t Count = 0;
};
HeldBytes held[3];

HeldBytes& HeldFor(HANDLE console) {
  for (HeldBytes& h : held) {
    if (h.Console == console) return h;
  }
  for (HeldBytes& h : held) {
    if (h.Console == nullptr) {
      h.Console = console;
      return h;
    }
  }
  return held[0];
}

}  // namespace

size_t WholeCharacterLength(uint32_t codePage, const uint8_t* bytes, size_t count) {
  if (codePage == CP_UTF8) {
    // Back over the continuation bytes to the last sequence's first byte.
    size_t start = count;
    while (start > 0 && count - start < 4 && (bytes[start - 1] & 0xC0) == 0x80) --start;
    if (start == 0) return count;
    uint8_t first = bytes[start - 1];
    size_t length = first < 0x80    ? 1
                    : first >= 0xF0 ? 4
                    : first >= 0xE0 ? 3
                    : first >= 0xC0 ? 2
                                    : 1;
    return count - (start - 1) >= length ? count : start - 1;
  }
  size_t i = 0;
  while (i < count) {
    size_t length = IsDBCSLeadByteEx(codePage, bytes[i]) ? 2 : 1;
    if (i + length > count) return i;
    i += length;
  }
  return count;
}

uint32_t WriteConsoleText(HANDLE console, const uint8_t* bytes, uint32_t count, uint32_t& written) {
  written = 0;
  UINT codePage = TextCodePage();
  HeldBytes& h = HeldFor(console);
  std::vector<uint8_t> text(h.Bytes, h.Bytes + h.Count);
  text.insert(text.end(), bytes, bytes + count);
  size_t whole = WholeCharacterLength(codePage, text.data(), text.size());
  h.Count = text.size() - whole;
  for (size_t i = 0; i < h.Count; ++i) h.Bytes[i] = text[whole + i];
  if (whole == 0) {
    written = count;
    return 0;
  }
  const auto* narrow = reinterpret_cast<LPCCH>(text.data());
  int length = MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(whole), nullptr, 0);
  if (length <= 0) return GetLastError();
  std::vector<WCHAR> wide(static_cast<size_t>(length));
  MultiByteToWideChar(codePage, 0, narrow, static_cast<int>(whole), wide.data(), length);
  DWORD done = 0;
  if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(length), &done, nullptr)) {
    return GetLastError();
  }
  // A console that took only part of the characters: the write counts as
  // short, as WriteFile's would.
  written = done == static_cast<DWORD>(length) ? count : 0;
  return 0;
}

}  // namespace rtl

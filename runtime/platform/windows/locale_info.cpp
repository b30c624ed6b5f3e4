// Locale answers from kernel32: the user's locale and GetLocaleInfoA's
// answers, in the ANSI code page of the locale asked about.
#include "platform/windows/win32.h"
#include "locale/locale_answers.h"

namespace rtl {

namespace {

class KernelLocale final : public LocaleSource {
 public:
  LCID GetUserDefaultLCID() override { return ::GetUserDefaultLCID(); }
  void SetThreadLocale(LCID locale) override { ::SetThreadLocale(locale); }
  LCID GetThreadLocale() override { return ::GetThreadLocale(); }
  int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) override {
    return ::GetLocaleInfoA(locale, type, buffer, size);
  }
};

}  // namespace

LocaleSource& UserLocale() {
  static KernelLocale locale;
  return locale;
}

}  // namespace rtl

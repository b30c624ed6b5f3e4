// Locale answers from kernel32: the user's locale and GetLocaleInfoA's
// answers, in the ANSI code page of the locale asked about. Each call runs
// under the floating-point control the system expects.
#include "platform/windows/win32.h"
#include "locale/locale_answers.h"
#include "platform/windows/system_float_control.h"

namespace rtl {

namespace {

class KernelLocale final : public LocaleSource {
 public:
  LCID GetUserDefaultLCID() override {
    SystemFloatControl systemControl;
    return ::GetUserDefaultLCID();
  }
  void SetThreadLocale(LCID locale) override {
    SystemFloatControl systemControl;
    ::SetThreadLocale(locale);
  }
  LCID GetThreadLocale() override {
    SystemFloatControl systemControl;
    return ::GetThreadLocale();
  }
  int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) override {
    SystemFloatControl systemControl;
    return ::GetLocaleInfoA(locale, type, buffer, size);
  }
};

}  // namespace

LocaleSource& UserLocale() {
  static KernelLocale locale;
  return locale;
}

}  // namespace rtl

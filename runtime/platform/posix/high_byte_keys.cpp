#include "platform/posix/high_byte_keys.h"

#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/own_files.h"

namespace rtl {

namespace {

// A locale's character set, read with the C library's own conversion.
class LocaleCharset final : public MultiByteCharset {
 public:
  explicit LocaleCharset(locale_t loc) : loc_(loc) {
    // The C library loads the set's conversion at its first use; that
    // happens here, so that no key typed later opens a file.
    StandardDescriptorsHeld held;
    char32_t ignored;
    Take('A', ignored);
    Reset();
  }
  ~LocaleCharset() override { freelocale(loc_); }
  LocaleCharset(const LocaleCharset&) = delete;
  LocaleCharset& operator=(const LocaleCharset&) = delete;

  int Take(uint8_t byte, char32_t& character) override {
    locale_t previous = uselocale(loc_);
    char c = static_cast<char>(byte);
    wchar_t w = 0;
    // The state keeps an unfinished character between calls: a lead byte gives -2 here, and a
    // later call completes it.
    size_t taken = mbrtowc(&w, &c, 1, &state_);
    uselocale(previous);
    if (taken == static_cast<size_t>(-2)) return 0;
    if (taken == static_cast<size_t>(-1)) {
      // An error leaves the state unspecified, and the key decoder may hand the same byte in again
      // to start a new character.
      Reset();
      return -1;
    }
    character = static_cast<char32_t>(w);
    return 1;
  }
  void Reset() override { state_ = mbstate_t{}; }

 private:
  locale_t loc_;
  mbstate_t state_{};
};

// The number of bytes a character of the locale's set may take.
size_t LongestCharacter(locale_t loc) {
  locale_t previous = uselocale(loc);
  size_t longest = MB_CUR_MAX;
  uselocale(previous);
  return longest;
}

}  // namespace

HighByteKeys HighByteKeysOfCodeset(const char* codeset) {
  iconv_t cd = IconvOpen("UTF-32LE", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return HighBytesAsThemselves();
  bool singleByte = true;
  HighByteKeys keys = HighByteKeysOf([&](uint8_t byte, char32_t& character) {
    char in = static_cast<char>(byte);
    unsigned char out[8];
    char* inAt = &in;
    size_t inLeft = 1;
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
      // Half a character of a set of several bytes a character.
      if (errno == EINVAL) singleByte = false;
      return false;
    }
    if (sizeof out - outLeft != 4) return false;
    character = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    return true;
  });
  iconv_close(cd);
  return singleByte ? keys : HighBytesAsThemselves();
}

HighByteKeys HighByteKeysOfLocale(const char* localeName) {
  // Reading the set's characters loads its conversion.
  StandardDescriptorsHeld held;
  locale_t loc = NewLocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) {
    // Not installed: its name still tells the character set.
    const char* dot = localeName != nullptr ? std::strchr(localeName, '.') : nullptr;
    if (dot == nullptr) return HighBytesAsThemselves();
    std::string codeset(dot + 1, std::strcspn(dot + 1, "@"));
    return HighByteKeysOfCodeset(codeset.c_str());
  }
  locale_t previous = uselocale(loc);
  HighByteKeys keys = HighBytesAsThemselves();
  if (MB_CUR_MAX == 1) {
    keys = HighByteKeysOf([](uint8_t byte, char32_t& character) {
      char c = static_cast<char>(byte);
      wchar_t w;
      mbstate_t state{};
      if (mbrtowc(&w, &c, 1, &state) != 1) return false;
      character = static_cast<char32_t>(w);
      return true;
    });
  }
  uselocale(previous);
  freelocale(loc);
  return keys;
}

std::shared_ptr<MultiByteCharset> MultiByteCharsetOfLocale() {
  locale_t loc = NewLocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return nullptr;
  if (LongestCharacter(loc) == 1) {
    freelocale(loc);
    return nullptr;
  }
  return std::make_shared<LocaleCharset>(loc);
}

}  // namespace rtl

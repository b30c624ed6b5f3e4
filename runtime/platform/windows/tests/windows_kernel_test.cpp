// The kernel32 side of handles and locale answers, under Wine: the system's
// own error numbers come through as they are, and the locale query answers
// as the regional settings read it.
#include "platform/windows/win32.h"
#include <gtest/gtest.h>

#include <string>

#include "locale/locale_answers.h"
#include "platform/handles.h"
#include "platform/os_error.h"

namespace rtl {
namespace {

struct Pipe {
  HANDLE Read = nullptr;
  HANDLE Write = nullptr;
  Pipe() { CreatePipe(&Read, &Write, nullptr, 0); }
  ~Pipe() {
    if (Read != nullptr) CloseHandle(Read);
    if (Write != nullptr) CloseHandle(Write);
  }
  void CloseRead() {
    CloseHandle(Read);
    Read = nullptr;
  }
  void CloseWrite() {
    CloseHandle(Write);
    Write = nullptr;
  }
};

TEST(WindowsHandles, BytesGoThroughAPipeUnchanged) {
  Pipe pipe;
  const uint8_t bytes[] = {'a', 13, 10, 0, 26, 0xC9};
  uint32_t written = 0;
  EXPECT_EQ(WriteHandle(pipe.Write, bytes, sizeof bytes, written), 0u);
  EXPECT_EQ(written, sizeof bytes);
  pipe.CloseWrite();
  uint8_t got[16];
  uint32_t count = 0;
  EXPECT_EQ(ReadHandle(pipe.Read, got, sizeof got, count), 0u);
  EXPECT_EQ(std::string(got, got + count), std::string(bytes, bytes + sizeof bytes));
}

TEST(WindowsHandles, FailuresAreTheSystemsOwnNumbers) {
  {
    // The writer gone: the end of input, as ERROR_BROKEN_PIPE.
    Pipe pipe;
    pipe.CloseWrite();
    uint8_t got[4];
    uint32_t count = 99;
    EXPECT_EQ(ReadHandle(pipe.Read, got, sizeof got, count), ERROR_BROKEN_PIPE);
    EXPECT_EQ(count, 0u);
  }
  {
    // The reader gone: an ordinary write failure, never the end of the
    // process.
    Pipe pipe;
    pipe.CloseRead();
    const uint8_t byte = 'x';
    uint32_t written = 99;
    uint32_t error = WriteHandle(pipe.Write, &byte, 1, written);
    EXPECT_TRUE(error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) << error;
    EXPECT_EQ(written, 0u);
  }
  {
    const uint8_t byte = 'x';
    uint32_t written = 0;
    EXPECT_EQ(WriteHandle(InvalidHandle, &byte, 1, written), ERROR_INVALID_HANDLE);
  }
}

TEST(WindowsHandles, TheNullDeviceIsACharacterDeviceAndAPipeIsNot) {
  HANDLE null = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsCharacterDevice(null));
  EXPECT_FALSE(IsUnicodeConsole(null));
  CloseHandle(null);
  Pipe pipe;
  EXPECT_FALSE(IsCharacterDevice(pipe.Write));
}

struct LocaleCase {
  LCID Locale;
  LCTYPE Type;
  std::string Answer;  // in the locale's ANSI code page
};

TEST(WindowsLocale, AnswersInTheLocalesAnsiCodePage) {
  const LocaleCase cases[] = {
      {0x0409, LOCALE_SCURRENCY, "$"},    {0x0409, LOCALE_SDECIMAL, "."},
      {0x0409, LOCALE_ICURRENCY, "0"},    {0x0409, LOCALE_ICURRDIGITS, "2"},
      {0x0407, LOCALE_SCURRENCY, "\x80"},  // the euro sign in Windows-1252
      {0x0407, LOCALE_SDECIMAL, ","},     {0x0407, LOCALE_ICURRENCY, "3"},
      {0x041D, LOCALE_SCURRENCY, "kr"},   {0x041D, LOCALE_ICURRENCY, "3"},
  };
  LocaleSource& locale = UserLocale();
  for (const LocaleCase& c : cases) {
    char buffer[256];
    int count = locale.GetLocaleInfoA(c.Locale, c.Type, buffer, sizeof buffer);
    ASSERT_EQ(count, static_cast<int>(c.Answer.size()) + 1) << c.Locale << " " << c.Type;
    EXPECT_EQ(std::string(buffer), c.Answer) << c.Locale << " " << c.Type;
  }
}

TEST(WindowsLocale, AnAnswerThatDoesNotFitIsAFailedQuery) {
  LocaleSource& locale = UserLocale();
  char small[2];
  // "kr" and its terminating zero need 3 bytes.
  EXPECT_EQ(locale.GetLocaleInfoA(0x041D, LOCALE_SCURRENCY, small, sizeof small), 0);
  EXPECT_EQ(locale.GetLocaleInfoA(0x041D, LOCALE_SCURRENCY, nullptr, 0), 3);
}

TEST(WindowsLocale, TheThreadTakesTheLocaleItIsGiven) {
  LocaleSource& locale = UserLocale();
  LCID before = locale.GetThreadLocale();
  locale.SetThreadLocale(0x0407);
  EXPECT_EQ(locale.GetThreadLocale(), 0x0407u);
  locale.SetThreadLocale(before);
}

}  // namespace
}  // namespace rtl

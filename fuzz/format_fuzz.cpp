// Fuzzes Format with any format string and a short argument list (32-bit
// and 64-bit integers, Currency, Extended), under a settings record filled
// from the input, and under the programs' own floating-point control. The
// only failure allowed is an EConvertError whose message is one of the two
// templates around the whole format string. A result holds only bytes the
// format string or the settings gave, digits, signs, brackets and blanks
// (and the letters of a real-number field text when an Extended is passed).
#include <fuzzer/FuzzedDataProvider.h>
#include <xmmintrin.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "errors/exceptions.h"
#include "format.h"

namespace {

constexpr uint16_t ProgramControlWord = 0x1332;
constexpr uint32_t ProgramMxcsr = 0x1900;

constexpr size_t kMaxFormat = 256;
constexpr size_t kMaxArgs = 6;
// A width is honoured whatever its size, so one that is too large would
// only measure the allocator. Numbers above this, written or taken from an
// argument, are kept out; those past 32 bits still reach the parser, where
// they are an error and allocate nothing.
constexpr int64_t kMaxFieldNumber = 4096;

// Restores the caller's floating-point control however Format ends.
class ProgramFloatingPoint {
 public:
  ProgramFloatingPoint() {
    asm volatile("fnstcw %0" : "=m"(savedControl_));
    savedMxcsr_ = _mm_getcsr();
    asm volatile("fnclex");  // pending flags would trap at once once unmasked
    asm volatile("fldcw %0" : : "m"(ProgramControlWord));
    _mm_setcsr(ProgramMxcsr);
  }
  ~ProgramFloatingPoint() {
    asm volatile("fwait");  // an unmasked exception still pending shows here
    asm volatile("fnclex");
    asm volatile("fldcw %0" : : "m"(savedControl_));
    _mm_setcsr(savedMxcsr_);
  }

 private:
  uint16_t savedControl_;
  uint32_t savedMxcsr_;
};

[[noreturn]] void Fail(const char* what, const std::string& format, const std::string& detail) {
  std::fprintf(stderr, "%s\nformat [%s]\n%s\n", what, format.c_str(), detail.c_str());
  std::abort();
}

// True when a run of digits in the format reads as a number a directive
// could turn into a huge fill.
bool HasHugeNumber(const std::string& format) {
  for (size_t i = 0; i < format.size();) {
    if (format[i] < '0' || format[i] > '9') {
      ++i;
      continue;
    }
    int64_t value = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
      if (value <= INT32_MAX) value = value * 10 + (format[i] - '0');
    }
    if (value > kMaxFieldNumber && value <= INT32_MAX) return true;
  }
  return false;
}

// The low 32 bits of an integer argument may become a width through "*".
uint32_t TameLow32(uint32_t low) {
  const int32_t asWidth = static_cast<int32_t>(low);
  return asWidth > kMaxFieldNumber ? static_cast<uint32_t>(asWidth % (kMaxFieldNumber + 1)) : low;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);

  rtl::TFormatSettings settings = rtl::InitialFormatSettings();
  // Mostly the layouts the table holds; sometimes a code past it.
  const uint8_t positive = in.ConsumeIntegral<uint8_t>();
  settings.CurrencyFormat = positive & 0x80 ? positive : positive % 4;
  const uint8_t negative = in.ConsumeIntegral<uint8_t>();
  settings.NegCurrFormat = negative & 0x80 ? negative : negative % 16;
  settings.ThousandSeparator = static_cast<char>(in.ConsumeIntegral<uint8_t>());
  settings.DecimalSeparator = static_cast<char>(in.ConsumeIntegral<uint8_t>());
  settings.CurrencyDecimals = in.ConsumeIntegral<uint8_t>();
  settings.CurrencyString = in.ConsumeRandomLengthString(8);

  std::array<int64_t, kMaxArgs> int64s{};
  std::array<uint64_t, kMaxArgs> qwords{};
  std::array<rtl::Currency, kMaxArgs> currencies{};
  std::array<long double, kMaxArgs> extendeds{};
  std::vector<rtl::FormatArg> args;
  bool anyExtended = false;
  const size_t argCount = in.ConsumeIntegralInRange<size_t>(0, kMaxArgs);
  for (size_t i = 0; i < argCount; ++i) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
        args.push_back(rtl::Arg(static_cast<int32_t>(TameLow32(in.ConsumeIntegral<uint32_t>()))));
        break;
      case 1: {
        const uint64_t v = in.ConsumeIntegral<uint64_t>();
        int64s[i] =
            static_cast<int64_t>((v & ~uint64_t{0xFFFFFFFF}) | TameLow32(static_cast<uint32_t>(v)));
        args.push_back(rtl::Arg(int64s[i]));
        break;
      }
      case 2: {
        const uint64_t v = in.ConsumeIntegral<uint64_t>();
        qwords[i] = (v & ~uint64_t{0xFFFFFFFF}) | TameLow32(static_cast<uint32_t>(v));
        args.push_back(rtl::Arg(qwords[i]));
        break;
      }
      case 3:
        currencies[i].Stored = in.ConsumeIntegral<int64_t>();
        args.push_back(rtl::Arg(currencies[i]));
        break;
      default: {
        const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(10);
        if (!bytes.empty()) std::memcpy(&extendeds[i], bytes.data(), bytes.size());
        args.push_back(rtl::Arg(extendeds[i]));
        anyExtended = true;
        break;
      }
    }
  }

  std::string format = in.ConsumeRemainingBytesAsString();
  if (format.size() > kMaxFormat) format.resize(kMaxFormat);
  if (HasHugeNumber(format)) return 0;

  std::string result;
  try {
    ProgramFloatingPoint control;
    result = rtl::Format(format, std::span<const rtl::FormatArg>(args), settings);
  } catch (rtl::Exception* e) {
    const std::string message = e->Message();
    const bool convertError = dynamic_cast<rtl::EConvertError*>(e) != nullptr &&
                              std::strcmp(e->ClassName(), "EConvertError") == 0;
    delete e;
    if (!convertError) Fail("an exception other than EConvertError", format, message);
    if (message != "Invalid format specifier : \"" + format + "\"" &&
        message != "Invalid argument index in format \"" + format + "\"")
      Fail("a message of neither template", format, message);
    if (format.find('%') == std::string::npos)
      Fail("an error from a format without directives", format, message);
    return 0;
  } catch (...) {
    Fail("an exception that is not an rtl::Exception", format, "");
  }

  if (format.find('%') == std::string::npos && result != format)
    Fail("a format without directives changed", format, result);

  std::array<bool, 256> allowed{};
  auto allow = [&](std::string_view bytes) {
    for (char c : bytes) allowed[static_cast<uint8_t>(c)] = true;
  };
  allow(format);
  allow("0123456789-() ");
  allowed[static_cast<uint8_t>(settings.ThousandSeparator)] = true;
  allowed[static_cast<uint8_t>(settings.DecimalSeparator)] = true;
  allow(settings.CurrencyString);
  if (anyExtended) allow("NanInf+E.");  // the field text of a value money text can't show
  for (char c : result) {
    if (!allowed[static_cast<uint8_t>(c)]) {
      char detail[64];
      std::snprintf(detail, sizeof detail, "byte 0x%02X in the result:", static_cast<uint8_t>(c));
      Fail("a byte no input supplied", format, std::string(detail) + " [" + result + "]");
    }
  }
  return 0;
}

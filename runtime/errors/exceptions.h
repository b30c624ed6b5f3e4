#pragma once
// The exception form of run-time errors. Nothing in the programs catches
// these: an exception that reaches the outermost level ends the program with
// the unhandled-exception report and status 217.
#include <cstdint>
#include <string>

namespace rtl {

constexpr int MaxExceptionFrames = 16;

class Exception {
 public:
  Exception(const char* className, std::string message);
  virtual ~Exception() = default;

  const char* ClassName() const { return className_; }
  const std::string& Message() const { return message_; }

  // Throws this object as a pointer to its own class, so that a handler for
  // that class (or any class above it) catches it.
  [[noreturn]] virtual void Throw() { throw this; }

  // Where it was raised, and the calling frames recorded then. The address
  // is a return address, looked up one byte back, unless a processor fault
  // raised the exception at the faulting instruction itself.
  void* Address = nullptr;
  bool AddressIsReturn = true;
  void* Frames[MaxExceptionFrames] = {};
  int FrameCount = 0;

 private:
  const char* className_;
  std::string message_;
};

class EInOutError : public Exception {
 public:
  EInOutError(std::string message, uint16_t errorCode)
      : Exception("EInOutError", std::move(message)), ErrorCode(errorCode) {}
  [[noreturn]] void Throw() override { throw this; }
  uint16_t ErrorCode;
};

class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string message) : Exception("EConvertError", std::move(message)) {}
  [[noreturn]] void Throw() override { throw this; }
};

// Throws the exception for run-time error `number`, raised at `address` in
// the routine whose frame is `frame`; `isReturnAddress` is false for the
// address of a faulting instruction.
[[noreturn]] void RaiseRunError(uint16_t number, void* address, void* frame,
                                bool isReturnAddress = true);

// Throws `e` as raised at the caller's caller: its address and frames are
// filled from the call site.
[[noreturn]] [[gnu::noinline]] void Raise(Exception* e);

// Writes the unhandled-exception report for `e` and halts with 217. Used by
// the outermost handler and by processor faults, which cannot unwind.
[[noreturn]] void ReportUnhandledException(const Exception& e);

// Installs the outermost handler.
void InstallExceptionForm();

}  // namespace rtl

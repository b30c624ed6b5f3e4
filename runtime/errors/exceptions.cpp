#include "errors/exceptions.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "channels/text_rec.h"
#include "errors/backtrace.h"
#include "errors/error_report.h"
#include "errors/exit_sequence.h"
#include "platform/stack.h"

namespace rtl {

Exception::Exception(const char* className, std::string message)
    : className_(className), message_(std::move(message)) {}

namespace {

struct ErrorClass {
  uint16_t Number;
  const char* ClassName;
  const char* Message;
};

// The class and message of each run-time error in the exception form.
constexpr ErrorClass kErrorClasses[] = {
    {1, "EOutOfMemory", "Out of memory"},
    {203, "EOutOfMemory", "Out of memory"},
    {204, "EInvalidPointer", "Invalid pointer operation"},
    {2, "EInOutError", "File not found"},
    {3, "EInOutError", "Invalid filename"},
    {4, "EInOutError", "Too many open files"},
    {5, "EInOutError", "Access denied"},
    {6, "EInOutError", "Invalid file handle"},
    {100, "EInOutError", "Read past end of file"},
    {101, "EInOutError", "Disk Full"},
    {102, "EInOutError", "File not assigned"},
    {103, "EInOutError", "File not open"},
    {105, "EInOutError", "File not open for output"},
    {106, "EInOutError", "Invalid input"},
    {200, "EDivByZero", "Division by zero"},
    {201, "ERangeError", "Range check error"},
    {205, "EOverflow", "Floating point overflow"},
    {206, "EOverflow", "Floating point underflow"},
    {207, "EInvalidOp", "Invalid floating point operation"},
    {215, "EIntOverflow", "Arithmetic overflow"},
    {216, "EAccessViolation", "Access violation"},
    {217, "EControlC", "Control-C hit"},
    {218, "EPrivilege", "Privileged instruction"},
};

std::string UnknownErrorMessage(uint16_t number) {
  char text[48];
  std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", number);
  return text;
}

Exception* ExceptionForRunError(uint16_t number) {
  for (const ErrorClass& row : kErrorClasses) {
    if (row.Number != number) continue;
    if (std::string_view(row.ClassName) == "EInOutError")
      return new EInOutError(row.Message, number);
    return new Exception(row.ClassName, row.Message);
  }
  return new Exception("Exception", UnknownErrorMessage(number));
}

void RecordRaise(Exception& e, void* address, void* frame, bool isReturnAddress) {
  e.Address = address;
  e.AddressIsReturn = isReturnAddress;
  e.FrameCount = CallerAddresses(frame, e.Frames, MaxExceptionFrames);
}

std::string DemangledTypeName(const std::type_info* type) {
  if (type == nullptr) return "(unknown)";
  int status = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : type->name();
  std::free(name);
  return result;
}

// The report of an exception that nobody caught: where it was raised, what
// it was, and the calling frames recorded then.
[[noreturn]] void ReportUnhandled(const std::string& description, void* address, bool isReturn,
                                  void* const* frames, int frameCount) {
  ReportLines lines;
  lines.push_back("An unhandled exception occurred at $" + HexAddress(address) + " :");
  lines.push_back(description);
  lines.push_back(BackTraceLine(address, isReturn));
  for (int i = 0; i < frameCount; ++i) lines.push_back(BackTraceLine(frames[i], true));
  lines.push_back("");
  WriteReport(StdOut, lines);
  Halt(217);
}

// The outermost handler: an exception that nobody caught ends here. One
// that is not the run-time's own (the C++ library's, or any other object)
// was raised where the program's code called what threw it; the stack below
// this handler is still as it was then.
[[noreturn]] void OnUncaughtException() {
  const CallSite thrower = ProgramCodeCaller(1);
  void* frames[MaxExceptionFrames];
  const int frameCount =
      thrower.Frame != nullptr ? CallerAddresses(thrower.Frame, frames, MaxExceptionFrames) : 0;
  std::exception_ptr current = std::current_exception();
  if (current) {
    try {
      std::rethrow_exception(current);
    } catch (Exception* e) {
      ReportUnhandledException(*e);
    } catch (const std::bad_alloc&) {
      // Out of memory is the run-time's own error, whoever found it.
      ReportUnhandled("EOutOfMemory : Out of memory", thrower.Address, true, frames, frameCount);
    } catch (...) {
      ReportUnhandled("Exception object " + DemangledTypeName(abi::__cxa_current_exception_type()) +
                          " is not of class Exception.",
                      thrower.Address, true, frames, frameCount);
    }
  }
  Halt(217);
}

}  // namespace

void RaiseRunError(uint16_t number, void* address, void* frame, bool isReturnAddress) {
  Exception* e = ExceptionForRunError(number);
  RecordRaise(*e, address, frame, isReturnAddress);
  e->Throw();
  __builtin_unreachable();  // every Throw throws
}

void Raise(Exception* e) {
  CallSite caller = CallerOfRoutine();
  RecordRaise(*e, caller.Address, caller.Frame, true);
  e->Throw();
  __builtin_unreachable();  // every Throw throws
}

void ReportUnhandledException(const Exception& e) {
  ReportUnhandled(std::string(e.ClassName()) + " : " + e.Message(), e.Address, e.AddressIsReturn,
                  e.Frames, e.FrameCount);
}

void InstallExceptionForm() {
  std::set_terminate(OnUncaughtException);
}

}  // namespace rtl

// Routine, file and line through DbgHelp, the system's symbol reader (it
// reads the program's DWARF under Wine and PDB files on Windows). DbgHelp is
// loaded the first time a report needs a line: a program that never fails
// never touches it.
#include "platform/windows/win32.h"
// (the Windows header first)
#include <dbghelp.h>

#include "platform/line_info.h"

namespace rtl {

namespace {

using SymSetOptionsCall = DWORD(WINAPI*)(DWORD);
using SymInitializeCall = BOOL(WINAPI*)(HANDLE, PCSTR, BOOL);
using SymFromAddrCall = BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD64, PSYMBOL_INFO);
using SymGetLineFromAddr64Call = BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD, PIMAGEHLP_LINE64);

struct SymbolReader {
  SymFromAddrCall FromAddr = nullptr;
  SymGetLineFromAddr64Call LineFromAddr = nullptr;
};

enum class ReaderState { NotLoaded, Loaded, Unreadable };
ReaderState readerState = ReaderState::NotLoaded;
SymbolReader reader;

template <typename Call>
Call Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool LoadReader() {
  HMODULE dbghelp = LoadLibraryA("dbghelp.dll");
  if (dbghelp == nullptr) return false;
  auto setOptions = Entry<SymSetOptionsCall>(dbghelp, "SymSetOptions");
  auto initialize = Entry<SymInitializeCall>(dbghelp, "SymInitialize");
  reader.FromAddr = Entry<SymFromAddrCall>(dbghelp, "SymFromAddr");
  reader.LineFromAddr = Entry<SymGetLineFromAddr64Call>(dbghelp, "SymGetLineFromAddr64");
  if (setOptions == nullptr || initialize == nullptr || reader.FromAddr == nullptr ||
      reader.LineFromAddr == nullptr) {
    return false;
  }
  // Names as the program's debug information has them (mangled), so the
  // report reads them as it does on every platform.
  setOptions(SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
  return initialize(GetCurrentProcess(), nullptr, TRUE) != 0;
}

// Once DbgHelp can't be had, every later lookup finds nothing: trying again
// would only fail again.
bool ReaderReady() {
  if (readerState == ReaderState::NotLoaded) {
    readerState = LoadReader() ? ReaderState::Loaded : ReaderState::Unreadable;
  }
  return readerState == ReaderState::Loaded;
}

// DbgHelp writes paths with either slash; reports use "/".
std::string WithForwardSlashes(const char* path) {
  std::string text = path != nullptr ? path : "";
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

bool IsMangled(const char* name) {
  return name[0] == '_' && name[1] == 'Z';
}

}  // namespace

std::vector<SourcePlace> LookUpSourcePlaces(uintptr_t address) {
  if (!ReaderReady()) return {};
  HANDLE process = GetCurrentProcess();
  SourcePlace place;
  bool known = false;

  IMAGEHLP_LINE64 line{};
  line.SizeOfStruct = sizeof line;
  DWORD displacement = 0;
  if (reader.LineFromAddr(process, address, &displacement, &line)) {
    place.File = WithForwardSlashes(line.FileName);
    place.Line = static_cast<int>(line.LineNumber);
    known = true;
  }
  place.Unit = place.File;

  alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = MAX_SYM_NAME;
  DWORD64 offset = 0;
  if (reader.FromAddr(process, address, &offset, symbol) && symbol->NameLen > 0) {
    place.HasRoutine = true;
    if (IsMangled(symbol->Name)) {
      place.LinkageName = symbol->Name;
    } else {
      place.Name = symbol->Name;
    }
    known = true;
  }
  if (!known) return {};
  return {place};
}

}  // namespace rtl

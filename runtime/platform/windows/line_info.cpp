// Routine, file and line through DbgHelp, the system's symbol reader, from
// the PDB that lies beside the program. DbgHelp is loaded the first time a
// report needs a line, so a program that never fails never touches it, and
// only from the system's own folder: a dbghelp.dll beside the program, or in
// the current folder, is never loaded and never run.
#include "platform/windows/win32.h"
#include <dbghelp.h>

#include "platform/line_info.h"
#include "platform/windows/system_float_control.h"

#include <string>

namespace rtl {

namespace {

// The folder every unit of the program is recorded as compiled in; the
// build names it with -fdebug-prefix-map.
constexpr const char* kRecordedBuildFolder = RECORDED_BUILD_FOLDER;

using SymSetOptionsCall = DWORD(WINAPI*)(DWORD);
using SymInitializeCall = BOOL(WINAPI*)(HANDLE, PCWSTR, BOOL);
using SymFromAddrCall = BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD64, PSYMBOL_INFO);
using SymGetLineFromAddr64Call = BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD, PIMAGEHLP_LINE64);
// The calls for code inlined into a routine (DbgHelp 6.2 on; the headers
// mingw-w64 ships do not declare them yet).
using SymAddrIncludeInlineTraceCall = DWORD(WINAPI*)(HANDLE, DWORD64);
using SymQueryInlineTraceCall = BOOL(WINAPI*)(HANDLE, DWORD64, DWORD, DWORD64, DWORD64, LPDWORD,
                                              LPDWORD);
using SymGetLineFromInlineContextCall = BOOL(WINAPI*)(HANDLE, DWORD64, ULONG, DWORD64, PDWORD,
                                                      PIMAGEHLP_LINE64);
using SymFromInlineContextCall = BOOL(WINAPI*)(HANDLE, DWORD64, ULONG, PDWORD64, PSYMBOL_INFO);

struct SymbolReader {
  SymFromAddrCall FromAddr = nullptr;
  SymGetLineFromAddr64Call LineFromAddr = nullptr;
  SymAddrIncludeInlineTraceCall InlineFrames = nullptr;
  SymQueryInlineTraceCall QueryInlineTrace = nullptr;
  SymGetLineFromInlineContextCall LineFromInlineContext = nullptr;
  SymFromInlineContextCall FromInlineContext = nullptr;

  bool KnowsInlinedCode() const {
    return InlineFrames != nullptr && QueryInlineTrace != nullptr &&
           LineFromInlineContext != nullptr && FromInlineContext != nullptr;
  }
};

enum class ReaderState { NotLoaded, Loaded, Unreadable };
ReaderState readerState = ReaderState::NotLoaded;
SymbolReader reader;

template <typename Call>
Call Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The folder the program was started from, where its PDB lies (the program
// names its PDB by the file name alone); empty when it can't be known.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"" : path.substr(0, separator);
}

bool LoadReader() {
  HMODULE dbghelp = LoadLibraryExA("dbghelp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (dbghelp == nullptr) return false;
  auto setOptions = Entry<SymSetOptionsCall>(dbghelp, "SymSetOptions");
  auto initialize = Entry<SymInitializeCall>(dbghelp, "SymInitializeW");
  reader.FromAddr = Entry<SymFromAddrCall>(dbghelp, "SymFromAddr");
  reader.LineFromAddr = Entry<SymGetLineFromAddr64Call>(dbghelp, "SymGetLineFromAddr64");
  reader.InlineFrames = Entry<SymAddrIncludeInlineTraceCall>(dbghelp, "SymAddrIncludeInlineTrace");
  reader.QueryInlineTrace = Entry<SymQueryInlineTraceCall>(dbghelp, "SymQueryInlineTrace");
  reader.LineFromInlineContext =
      Entry<SymGetLineFromInlineContextCall>(dbghelp, "SymGetLineFromInlineContext");
  reader.FromInlineContext = Entry<SymFromInlineContextCall>(dbghelp, "SymFromInlineContext");
  if (setOptions == nullptr || initialize == nullptr || reader.FromAddr == nullptr ||
      reader.LineFromAddr == nullptr) {
    return false;
  }
  // Names as the PDB has them (with their scopes; a mangled one is read as
  // on every platform), and the PDB looked for in the program's folder only.
  setOptions(SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS | SYMOPT_DEFERRED_LOADS);
  const std::wstring folder = ProgramFolder();
  return initialize(GetCurrentProcess(), folder.empty() ? nullptr : folder.c_str(), TRUE) != 0;
}

// Once DbgHelp can't be had, every later lookup finds nothing: trying again
// would only fail again.
bool ReaderReady() {
  if (readerState == ReaderState::NotLoaded) {
    readerState = LoadReader() ? ReaderState::Loaded : ReaderState::Unreadable;
  }
  return readerState == ReaderState::Loaded;
}

// The program's own image: only its code is described by its debug
// information (the system's DLLs may carry line information of their own).
bool InProgramImage(uintptr_t address) {
  auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return address >= base && address - base < nt->OptionalHeader.SizeOfImage;
}

// DbgHelp writes a path the line table records relative to its unit's
// folder in full, in the folder the build records for every unit
// (kRecordedBuildFolder), with a drive letter and backslashes. The path as
// the line table records it is what follows that folder; any other path was
// recorded in full, and is written as the absolute path it is.
std::string RecordedPath(const char* path) {
  std::string text = path != nullptr ? path : "";
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
  const std::string folder = std::string(kRecordedBuildFolder) + "/";
  if (text.starts_with(folder)) return text.substr(folder.size());
  return text;
}

bool IsMangled(const char* name) {
  return name[0] == '_' && name[1] == 'Z';
}

void TakeLine(BOOL found, const IMAGEHLP_LINE64& line, SourcePlace& place) {
  if (found) {
    place.File = RecordedPath(line.FileName);
    place.Line = static_cast<int>(line.LineNumber);
  }
  place.Unit = place.File;
}

void TakeRoutine(BOOL found, const SYMBOL_INFO& symbol, SourcePlace& place) {
  if (!found || symbol.NameLen == 0) return;
  place.HasRoutine = true;
  if (IsMangled(symbol.Name)) {
    place.LinkageName = symbol.Name;
  } else {
    place.Name = symbol.Name;
  }
}

bool Known(const SourcePlace& place) {
  return !place.File.empty() || place.HasRoutine;
}

struct SymbolBuffer {
  SymbolBuffer() {
    Symbol().SizeOfStruct = sizeof(SYMBOL_INFO);
    Symbol().MaxNameLen = MAX_SYM_NAME;
  }
  SYMBOL_INFO& Symbol() { return *reinterpret_cast<SYMBOL_INFO*>(bytes); }
  alignas(SYMBOL_INFO) char bytes[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
};

// The places of code inlined at `address`, innermost first, out to the
// routine that holds it; empty when no code is inlined there.
std::vector<SourcePlace> InlinedPlaces(HANDLE process, uintptr_t address) {
  std::vector<SourcePlace> places;
  if (!reader.KnowsInlinedCode()) return places;
  DWORD inlined = reader.InlineFrames(process, address);
  DWORD context = 0;
  DWORD frameIndex = 0;
  if (inlined == 0 ||
      !reader.QueryInlineTrace(process, address, 0, address, address, &context, &frameIndex)) {
    return places;
  }
  for (DWORD k = 0; k <= inlined; ++k) {
    SourcePlace place;
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    DWORD displacement = 0;
    TakeLine(reader.LineFromInlineContext(process, address, context + k, 0, &displacement, &line),
             line, place);
    SymbolBuffer buffer;
    DWORD64 offset = 0;
    TakeRoutine(reader.FromInlineContext(process, address, context + k, &offset, &buffer.Symbol()),
                buffer.Symbol(), place);
    places.push_back(place);
  }
  return places;
}

}  // namespace

std::vector<SourcePlace> LookUpSourcePlaces(uintptr_t address) {
  if (!InProgramImage(address)) return {};
  // DbgHelp is system code: it runs, and is loaded, under the system's
  // floating-point control.
  SystemFloatControl systemControl;
  if (!ReaderReady()) return {};
  HANDLE process = GetCurrentProcess();
  // DbgHelp's plain lookup gives code inlined into a routine the lines of
  // the routine around it, so inlined code is asked about first.
  std::vector<SourcePlace> places = InlinedPlaces(process, address);
  if (!places.empty()) return places;

  SourcePlace place;
  IMAGEHLP_LINE64 line{};
  line.SizeOfStruct = sizeof line;
  DWORD displacement = 0;
  TakeLine(reader.LineFromAddr(process, address, &displacement, &line), line, place);
  SymbolBuffer buffer;
  DWORD64 offset = 0;
  TakeRoutine(reader.FromAddr(process, address, &offset, &buffer.Symbol()), buffer.Symbol(), place);
  if (!Known(place)) return {};
  return {place};
}

}  // namespace rtl

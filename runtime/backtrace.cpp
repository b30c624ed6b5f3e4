#include "backtrace.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <link.h>
#include <pthread.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "profile.h"

namespace rtl {

namespace {

// The stack of the program's thread, read once at install. The frame walk
// reads only inside it, so a broken frame chain ends the walk instead of
// faulting in the middle of a report.
uintptr_t stackLow = 0;
uintptr_t stackTop = 0;

void ReadStackBounds() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
    stackLow = reinterpret_cast<uintptr_t>(low);
    stackTop = stackLow + size;
  }
  pthread_attr_destroy(&attributes);
}

// A frame is its caller's frame pointer followed by the return address.
bool IsReadableFrame(uintptr_t frame) {
  return frame % alignof(void*) == 0 && frame >= stackLow && stackTop >= 2 * sizeof(void*) &&
         frame <= stackTop - 2 * sizeof(void*);
}

// The program's own debug information, opened at the first report that
// needs it: a program that never fails never reads it.
enum class LineInfoState { NotLoaded, Loaded, Unreadable };
LineInfoState lineInfoState = LineInfoState::NotLoaded;
Dwfl* dwfl = nullptr;
Dwfl_Module* program = nullptr;

// Set while a back-trace line is being built: a failure inside that work
// gets plain lines rather than another lookup.
bool buildingLine = false;

// The line information is the program's own: the build keeps it in the
// executable. A program without it looks nowhere else; the standard search
// would also ask the debuginfod servers the environment names, which means
// a network connection, files in the user's cache and a wait of up to a
// minute and a half, all in the middle of an error report.
int NoSeparateDebugInfo(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*,
                        GElf_Word, char**) {
  return -1;
}

char* debugInfoPath = nullptr;
const Dwfl_Callbacks kCallbacks = {
    .find_elf = dwfl_build_id_find_elf,
    .find_debuginfo = NoSeparateDebugInfo,
    .section_address = dwfl_offline_section_address,
    .debuginfo_path = &debugInfoPath,
};

int TakeProgramBias(dl_phdr_info* info, size_t, void* bias) {
  *static_cast<uintptr_t*>(bias) = info->dlpi_addr;
  return 1;  // the program itself comes first
}

bool LoadLineInfo() {
  uintptr_t bias = 0;
  dl_iterate_phdr(TakeProgramBias, &bias);
  dwfl = dwfl_begin(&kCallbacks);
  if (dwfl == nullptr) return false;
  dwfl_report_begin(dwfl);
  program = dwfl_report_elf(dwfl, "program", "/proc/self/exe", -1, bias, false);
  dwfl_report_end(dwfl, nullptr, nullptr);
  Dwarf_Addr dwarfBias = 0;
  if (program != nullptr && dwfl_module_getdwarf(program, &dwarfBias) != nullptr) return true;
  dwfl_end(dwfl);
  dwfl = nullptr;
  program = nullptr;
  return false;
}

// Once the line information cannot be read at all, the rest of the report
// is plain: trying again would only fail again.
bool LineInfoReady() {
  if (lineInfoState == LineInfoState::NotLoaded) {
    lineInfoState = LoadLineInfo() ? LineInfoState::Loaded : LineInfoState::Unreadable;
  }
  return lineInfoState == LineInfoState::Loaded;
}

// A back-trace line that names only the address.
std::string AddressLine(const void* address) {
  return "  $" + HexAddress(address);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The build records the repository's sources relative to its root and
// everything else (system headers) with its absolute path. Of the
// repository, the run-time library's own sources are not the program's code;
// its tests are programs of their own.
bool IsProgramSource(const char* path) {
  if (path == nullptr || path[0] == '/') return false;
  return !StartsWith(path, "runtime/") || StartsWith(path, "runtime/tests/");
}

bool IsRoutine(Dwarf_Die* die) {
  int tag = dwarf_tag(die);
  return tag == DW_TAG_subprogram || tag == DW_TAG_inlined_subroutine;
}

int NextRoutine(Dwarf_Die* scopes, int count, int from) {
  while (from < count && !IsRoutine(&scopes[from])) ++from;
  return from;
}

const char* StringAttribute(Dwarf_Die* die, unsigned int name) {
  Dwarf_Attribute attribute;
  return dwarf_formstring(dwarf_attr_integrate(die, name, &attribute));
}

// "void ns::Run<int>(int) const" becomes "ns::Run<int>": the name a reader
// knows, without qualifiers, parameter list or the return type that the
// names of template instances carry.
std::string WithoutSignature(std::string name) {
  size_t clone = name.find(" [clone ");
  if (clone != std::string::npos) name.resize(clone);
  for (std::string_view qualifier : {" const", " volatile", " &&", " &", " noexcept"}) {
    while (name.size() > qualifier.size() && name.ends_with(qualifier)) {
      name.resize(name.size() - qualifier.size());
    }
  }
  if (!name.empty() && name.back() == ')') {
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
      if (name[i] == ')') ++depth;
      if (name[i] == '(' && --depth == 0) {
        name.resize(i);
        break;
      }
    }
  }
  // A blank outside all brackets ends the return type. An operator's own
  // characters ("operator<", "operator int") are never looked at.
  size_t scanEnd = name.size();
  size_t op = name.rfind("operator");
  if (op != std::string::npos) scanEnd = op;
  int depth = 0;
  size_t nameStart = 0;
  for (size_t i = 0; i < scanEnd; ++i) {
    char c = name[i];
    if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
    if (c == '>' || c == ')' || c == ']' || c == '}') --depth;
    if (c == ' ' && depth == 0) nameStart = i + 1;
  }
  return name.substr(nameStart);
}

// `address` lies in `routine`, or in code inlined into it.
std::string RoutineName(Dwarf_Die* routine, uintptr_t address) {
  const char* linkageName = StringAttribute(routine, DW_AT_linkage_name);
  if (linkageName == nullptr) linkageName = StringAttribute(routine, DW_AT_MIPS_linkage_name);
  // Some routines (a lambda's call operator) carry no linkage name; the
  // symbol table has it for a routine that is not inlined.
  if (linkageName == nullptr && dwarf_tag(routine) == DW_TAG_subprogram) {
    linkageName = dwfl_module_addrname(program, address);
  }
  if (linkageName != nullptr) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(linkageName, nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
      std::string name = WithoutSignature(demangled);
      std::free(demangled);
      return name;
    }
    std::free(demangled);
  }
  const char* name = StringAttribute(routine, DW_AT_name);
  return name != nullptr ? name : "";
}

struct SourcePlace {
  std::string Routine;         // empty when unknown
  const char* File = nullptr;  // as the line table records it
  int Line = 0;                // 0 when unknown
};

// Where in the program's own code `address` lies. Code inlined from the
// run-time or from system headers is described by the place in the
// program's code that it was inlined into. False when the address is not
// in the program's own code or nothing is known of it.
bool FindSourcePlace(uintptr_t address, SourcePlace& place) {
  Dwarf_Addr bias = 0;
  Dwarf_Die* unit = dwfl_module_addrdie(program, address, &bias);
  if (unit == nullptr) return false;

  const char* file = nullptr;
  int line = 0;
  if (Dwfl_Line* entry = dwfl_module_getsrc(program, address)) {
    file = dwfl_lineinfo(entry, nullptr, &line, nullptr, nullptr, nullptr);
  }
  // A line the table gives no file for belongs to its unit's source.
  const char* ownerPath = file != nullptr ? file : dwarf_diename(unit);

  // The scopes around the address, innermost first. Past an inlined
  // routine, the lookup by address gives the scopes of its definition; the
  // places it was inlined into come from the scopes around the instance.
  Dwarf_Die* innermost = nullptr;
  Dwarf_Die* scopes = nullptr;
  int count = 0;
  if (dwarf_getscopes(unit, address - bias, &innermost) > 0) {
    count = dwarf_getscopes_die(&innermost[0], &scopes);
  }
  std::free(innermost);
  if (count < 0) count = 0;
  int routine = NextRoutine(scopes, count, 0);
  bool found = false;
  for (;;) {
    if (IsProgramSource(ownerPath)) {
      found = file != nullptr || line != 0 || routine < count;
      break;
    }
    // Step out of an inlined routine to the place that called it.
    if (routine >= count || dwarf_tag(&scopes[routine]) != DW_TAG_inlined_subroutine) break;
    Dwarf_Attribute attribute;
    Dwarf_Word callFile = 0;
    Dwarf_Word callLine = 0;
    dwarf_formudata(dwarf_attr(&scopes[routine], DW_AT_call_file, &attribute), &callFile);
    dwarf_formudata(dwarf_attr(&scopes[routine], DW_AT_call_line, &attribute), &callLine);
    Dwarf_Files* files = nullptr;
    size_t fileCount = 0;
    file = nullptr;
    if (dwarf_getsrcfiles(unit, &files, &fileCount) == 0 && callFile < fileCount) {
      file = dwarf_filesrc(files, callFile, nullptr, nullptr);
    }
    line = static_cast<int>(callLine);
    ownerPath = file;
    routine = NextRoutine(scopes, count, routine + 1);
  }
  if (found) {
    if (routine < count) place.Routine = RoutineName(&scopes[routine], address);
    place.File = file;
    place.Line = line;
  }
  std::free(scopes);
  return found;
}

std::string DescribedLine(const void* address, bool isReturnAddress) {
  std::string text = AddressLine(address);
  SourcePlace place;
  // A return address is the instruction after the call; one byte back lies
  // inside the call itself.
  uintptr_t lookup = reinterpret_cast<uintptr_t>(address) - (isReturnAddress ? 1 : 0);
  if (!LineInfoReady() || !FindSourcePlace(lookup, place)) return text;

  bool withRoutine = ActiveProfile().BackTrace == BackTraceStyle::RoutineAndFile;
  const char* file = place.File;
  if (withRoutine) {
    if (file != nullptr) {
      const char* slash = std::strrchr(file, '/');
      if (slash != nullptr) file = slash + 1;
    }
  } else if (file == nullptr && place.Line != 0) {
    file = "(Unknown file)";
  }

  bool namedRoutine = withRoutine && !place.Routine.empty();
  if (namedRoutine) text += "  " + place.Routine;
  if (file != nullptr) {
    if (namedRoutine) text += ", ";
    if (place.Line != 0) text += " line " + std::to_string(place.Line);
    text += " of ";
    text += file;
  }
  return text;
}

// Reading the line tables takes more stack than a fault handler's own
// stack has, so every lookup runs on a stack of its own. Its pages are
// touched only when a report needs them.
constexpr size_t kLookupStackSize = 1 << 20;
alignas(16) uint8_t lookupStack[kLookupStackSize];
ucontext_t callerContext;
ucontext_t lookupContext;

struct LookupCall {
  const void* Address;
  bool IsReturnAddress;
  std::string Line;
};
LookupCall* currentCall = nullptr;

void RunCurrentLookup() {
  currentCall->Line = DescribedLine(currentCall->Address, currentCall->IsReturnAddress);
}

std::string DescribedLineOnLookupStack(const void* address, bool isReturnAddress) {
  LookupCall call{address, isReturnAddress, {}};
  if (getcontext(&lookupContext) != 0) return AddressLine(address);
  lookupContext.uc_stack.ss_sp = lookupStack;
  lookupContext.uc_stack.ss_size = sizeof lookupStack;
  lookupContext.uc_link = &callerContext;
  makecontext(&lookupContext, RunCurrentLookup, 0);
  currentCall = &call;
  if (swapcontext(&callerContext, &lookupContext) != 0) return AddressLine(address);
  currentCall = nullptr;
  return std::move(call.Line);
}

}  // namespace

void InstallBackTraceFormatter() {
  ReadStackBounds();
}

std::string BackTraceLine(void* address, bool isReturnAddress) {
  if (address == nullptr || buildingLine) return AddressLine(address);
  buildingLine = true;
  std::string line = DescribedLineOnLookupStack(address, isReturnAddress);
  buildingLine = false;
  return line;
}

int CallerAddresses(void* base, void** addresses, int capacity) {
  bool stopAtTop = ActiveProfile().StopAtStackTop;
  int count = 0;
  uintptr_t frame = reinterpret_cast<uintptr_t>(base);
  while (count < capacity && IsReadableFrame(frame)) {
    void* const* words = reinterpret_cast<void* const*>(frame);
    uintptr_t next = reinterpret_cast<uintptr_t>(words[0]);
    void* returnAddress = words[1];
    if (returnAddress == nullptr || next == 0) break;
    addresses[count++] = returnAddress;
    // Frames lie farther out on the stack the farther out their routine is;
    // anything else is not a frame of this chain.
    if (next <= frame) break;
    if (stopAtTop && next >= stackTop) break;
    frame = next;
  }
  return count;
}

std::string HexAddress(const void* address) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  uintptr_t value = reinterpret_cast<uintptr_t>(address);
  char reversed[2 * sizeof value];
  int length = 0;
  do {
    reversed[length++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  int width = ActiveProfile().AddressDigits;
  std::string text(width > length ? width - length : 0, '0');
  while (length > 0) text += reversed[--length];
  return text;
}

}  // namespace rtl

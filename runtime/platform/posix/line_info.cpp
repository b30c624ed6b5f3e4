#include "platform/line_info.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <link.h>
#include <ucontext.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/posix/debug_file.h"
#include "platform/posix/libdw_on_demand.h"
#include "platform/posix/own_files.h"

namespace rtl {

namespace {

// The program's own debug information, opened at the first lookup: a
// program that never fails never reads it.
enum class LineInfoState { NotLoaded, Loaded, Unreadable };
LineInfoState lineInfoState = LineInfoState::NotLoaded;
Dwfl* dwfl = nullptr;
Dwfl_Module* program = nullptr;

// The line information is the program's own: the build keeps it in the
// executable. A program stripped by its packaging reads the separate debug
// file its build ID names, on the local disk, and looks nowhere else; the
// standard search would also ask the debuginfod servers the environment
// names, which means a network connection, files in the user's cache and a
// wait of up to a minute and a half, all in the middle of an error report.
int LocalDebugFile(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*,
                   GElf_Word, char** debugFileName) {
  char path[PATH_MAX];
  int fd = OpenSeparateDebugFile(path, sizeof path);
  if (fd >= 0) *debugFileName = strdup(path);
  return fd;
}

char* debugInfoPath = nullptr;
const Dwfl_Callbacks kCallbacks = {
    .find_elf = dwfl_build_id_find_elf,
    .find_debuginfo = LocalDebugFile,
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
  // Opened here, not by libdw, which would open it neither close-on-exec
  // nor above 2. libdw keeps the descriptor once it has taken the file.
  int fd = OpenOwnFile("/proc/self/exe", O_RDONLY);
  dwfl_report_begin(dwfl);
  program = fd >= 0 ? dwfl_report_elf(dwfl, "program", "/proc/self/exe", fd, bias, false) : nullptr;
  if (program == nullptr && fd >= 0) close(fd);
  dwfl_report_end(dwfl, nullptr, nullptr);
  Dwarf_Addr dwarfBias = 0;
  if (program != nullptr && dwfl_module_getdwarf(program, &dwarfBias) != nullptr) return true;
  dwfl_end(dwfl);
  dwfl = nullptr;
  program = nullptr;
  return false;
}

// Once the line information cannot be read at all (libdw is not installed,
// or the program carries none), every later lookup finds nothing: trying
// again would only fail again.
bool LineInfoReady() {
  if (lineInfoState == LineInfoState::NotLoaded) {
    bool loaded = LoadLibdw() && LoadLineInfo();
    lineInfoState = loaded ? LineInfoState::Loaded : LineInfoState::Unreadable;
  }
  return lineInfoState == LineInfoState::Loaded;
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

std::string TextOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// A file's name as the line table records it. The table names the unit's
// own source relative to its directory 0, the compilation folder (clang
// does), and the reader puts that folder in front; the folder is where the
// build ran, not where the source lives, so it is taken off again.
std::string RecordedFileName(const char* path, Dwarf_Die* unit) {
  std::string name = TextOrEmpty(path);
  Dwarf_Attribute attribute;
  const char* compDir = dwarf_formstring(dwarf_attr(unit, DW_AT_comp_dir, &attribute));
  if (compDir == nullptr || *compDir == '\0') return name;
  const size_t length = std::strlen(compDir);
  if (name.size() > length + 1 && name.compare(0, length, compDir) == 0 && name[length] == '/') {
    name.erase(0, length + 1);
  }
  return name;
}

// `address` lies in `routine`, or in code inlined into it.
void NameRoutine(Dwarf_Die* routine, uintptr_t address, SourcePlace& place) {
  place.HasRoutine = true;
  const char* linkageName = StringAttribute(routine, DW_AT_linkage_name);
  if (linkageName == nullptr) linkageName = StringAttribute(routine, DW_AT_MIPS_linkage_name);
  // Some routines (a lambda's call operator) carry no linkage name; the
  // symbol table has it for a routine that is not inlined.
  if (linkageName == nullptr && dwarf_tag(routine) == DW_TAG_subprogram) {
    linkageName = dwfl_module_addrname(program, address);
  }
  place.LinkageName = TextOrEmpty(linkageName);
  place.Name = TextOrEmpty(StringAttribute(routine, DW_AT_name));
}

// Whether the entry `die` holds code at `pc`, or holds entries that may.
bool MayHoldCodeAt(Dwarf_Die* die, Dwarf_Addr pc) {
  switch (dwarf_tag(die)) {
    case DW_TAG_subprogram:
    case DW_TAG_inlined_subroutine:
    case DW_TAG_lexical_block:
    case DW_TAG_try_block:
    case DW_TAG_catch_block:
      return dwarf_haspc(die, pc) == 1;
    case DW_TAG_namespace:
      return true;
    default:
      return false;
  }
}

// The entries around `pc` below `parent`, outermost first: the routines and
// blocks whose code holds it, the namespaces they are defined in between.
// libdw's own search by address does not look inside a namespace, which is
// where clang defines a namespace's routines.
bool FindScopesAround(Dwarf_Die* parent, Dwarf_Addr pc, std::vector<Dwarf_Die>& path) {
  Dwarf_Die child;
  if (dwarf_child(parent, &child) != 0) return false;
  do {
    if (!MayHoldCodeAt(&child, pc)) continue;
    path.push_back(child);
    if (FindScopesAround(&path.back(), pc, path) || dwarf_tag(&child) != DW_TAG_namespace) {
      return true;
    }
    path.pop_back();
  } while (dwarf_siblingof(&child, &child) == 0);
  return false;
}

// The place of the code at `address`, then, while that code was inlined,
// the place of each call it was inlined through, read from the entries
// around the inlined instance.
std::vector<SourcePlace> FindSourcePlaces(uintptr_t address) {
  std::vector<SourcePlace> places;
  Dwarf_Addr bias = 0;
  Dwarf_Die* unit = dwfl_module_addrdie(program, address, &bias);
  if (unit == nullptr) return places;

  SourcePlace place;
  if (Dwfl_Line* entry = dwfl_module_getsrc(program, address)) {
    place.File = RecordedFileName(
        dwfl_lineinfo(entry, nullptr, &place.Line, nullptr, nullptr, nullptr), unit);
  }
  // A line the table gives no file for belongs to its unit's source.
  place.Unit = !place.File.empty() ? place.File : TextOrEmpty(dwarf_diename(unit));

  std::vector<Dwarf_Die> path;
  FindScopesAround(unit, address - bias, path);
  std::vector<Dwarf_Die> innermostFirst(path.rbegin(), path.rend());
  Dwarf_Die* scopes = innermostFirst.data();
  const int count = static_cast<int>(innermostFirst.size());
  int routine = NextRoutine(scopes, count, 0);
  if (routine < count) NameRoutine(&scopes[routine], address, place);
  places.push_back(place);

  while (routine < count && dwarf_tag(&scopes[routine]) == DW_TAG_inlined_subroutine) {
    Dwarf_Attribute attribute;
    Dwarf_Word callFile = 0;
    Dwarf_Word callLine = 0;
    dwarf_formudata(dwarf_attr(&scopes[routine], DW_AT_call_file, &attribute), &callFile);
    dwarf_formudata(dwarf_attr(&scopes[routine], DW_AT_call_line, &attribute), &callLine);
    Dwarf_Files* files = nullptr;
    size_t fileCount = 0;
    SourcePlace caller;
    if (dwarf_getsrcfiles(unit, &files, &fileCount) == 0 && callFile < fileCount) {
      caller.File = RecordedFileName(dwarf_filesrc(files, callFile, nullptr, nullptr), unit);
    }
    caller.Unit = caller.File;
    caller.Line = static_cast<int>(callLine);
    routine = NextRoutine(scopes, count, routine + 1);
    if (routine < count) NameRoutine(&scopes[routine], address, caller);
    places.push_back(caller);
  }
  return places;
}

// Reading the line tables takes more stack than a fault handler's own
// stack has, so every lookup runs on a stack of its own. Its pages are
// touched only when a report needs them.
constexpr size_t kLookupStackSize = 1 << 20;
alignas(16) uint8_t lookupStack[kLookupStackSize];
ucontext_t callerContext;
ucontext_t lookupContext;

struct LookupCall {
  uintptr_t Address;
  std::vector<SourcePlace> Places;
};
LookupCall* currentCall = nullptr;

void RunCurrentLookup() {
  if (LineInfoReady()) currentCall->Places = FindSourcePlaces(currentCall->Address);
}

}  // namespace

std::vector<SourcePlace> LookUpSourcePlaces(uintptr_t address) {
  // Loading libdw and the libraries it needs opens files too.
  StandardDescriptorsHeld held;
  LookupCall call{address, {}};
  if (getcontext(&lookupContext) != 0) return {};
  lookupContext.uc_stack.ss_sp = lookupStack;
  lookupContext.uc_stack.ss_size = sizeof lookupStack;
  lookupContext.uc_link = &callerContext;
  makecontext(&lookupContext, RunCurrentLookup, 0);
  currentCall = &call;
  if (swapcontext(&callerContext, &lookupContext) != 0) return {};
  currentCall = nullptr;
  return std::move(call.Places);
}

}  // namespace rtl

#include "errors/backtrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/line_info.h"
#include "platform/stack.h"
#include "profile.h"

namespace rtl {

namespace {

// Set while a back-trace line is being built: a failure inside that work
// gets plain lines rather than another lookup.
bool buildingLine = false;

// A back-trace line that names only the address.
std::string AddressLine(const void* address) {
  return "  $" + HexAddress(address);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The folder of the run-time's sources, as the build records it.
constexpr std::string_view kRunTimeFolder = RUNTIME_SOURCE_FOLDER;

// The build records the repository's sources relative to its root and
// everything else (system headers) with its absolute path. Of the
// repository, the run-time library's own sources are not the program's code;
// its tests (a tests/ folder beside each of its parts) are programs of their
// own.
bool IsProgramSource(std::string_view path) {
  if (path.empty() || path[0] == '/') return false;
  if (!StartsWith(path, kRunTimeFolder)) return true;
  std::string_view inside = path.substr(kRunTimeFolder.size());
  return StartsWith(inside, "tests/") || inside.find("/tests/") != std::string_view::npos;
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

// The routine's name as a reader knows it: demangled and without its
// signature, or its plain name when the mangled one is unknown or unreadable.
std::string RoutineName(const SourcePlace& place) {
  if (!place.LinkageName.empty()) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(place.LinkageName.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
      std::string name = WithoutSignature(demangled);
      std::free(demangled);
      return name;
    }
    std::free(demangled);
  }
  return place.Name;
}

// Where in the program's own code `address` lies. Code inlined from the
// run-time or from system headers is described by the place in the
// program's code that it was inlined into. Null when the address is not in
// the program's own code or nothing is known of it.
const SourcePlace* ProgramPlace(const std::vector<SourcePlace>& places) {
  for (const SourcePlace& place : places) {
    if (!IsProgramSource(place.Unit)) continue;
    bool known = !place.File.empty() || place.Line != 0 || place.HasRoutine;
    return known ? &place : nullptr;
  }
  return nullptr;
}

std::string DescribedLine(const void* address, bool isReturnAddress) {
  std::string text = AddressLine(address);
  // A return address is the instruction after the call; one byte back lies
  // inside the call itself.
  uintptr_t lookup = reinterpret_cast<uintptr_t>(address) - (isReturnAddress ? 1 : 0);
  std::vector<SourcePlace> places = LookUpSourcePlaces(lookup);
  const SourcePlace* place = ProgramPlace(places);
  if (place == nullptr) return text;

  bool withRoutine = ActiveProfile().BackTrace == BackTraceStyle::RoutineAndFile;
  std::string_view file = place->File;
  if (withRoutine) {
    size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  } else if (file.empty() && place->Line != 0) {
    file = "(Unknown file)";
  }

  std::string routine = withRoutine && place->HasRoutine ? RoutineName(*place) : "";
  if (!routine.empty()) text += "  " + routine;
  if (!file.empty()) {
    if (!routine.empty()) text += ", ";
    if (place->Line != 0) text += " line " + std::to_string(place->Line);
    text += " of ";
    text += file;
  }
  return text;
}

}  // namespace

std::string BackTraceLine(void* address, bool isReturnAddress) {
  if (address == nullptr || buildingLine) return AddressLine(address);
  buildingLine = true;
  std::string line = DescribedLine(address, isReturnAddress);
  buildingLine = false;
  return line;
}

int CallerAddresses(void* base, void** addresses, int capacity) {
  return WalkStack(base, addresses, capacity, ActiveProfile().StopAtStackTop);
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

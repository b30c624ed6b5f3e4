/*
 * Satisfies the line lookup's libdw references at link time and hands each call to the real
 * library, which is opened with dlopen on first demand. One macro list of names drives both the
 * table of function pointers and the dlsym searches that fill it, so those two can't drift apart;
 * the extern "C" definitions at the end are written by hand and need one entry each. LoadLibdw()
 * fills the shared table, after which each definition calls through the member that bears its own
 * name. Until then the pointers are null, so the load has to come before any other call.
 */
#include "platform/posix/libdw_on_demand.h"

#include <dlfcn.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>

namespace rtl {

namespace {

// Every libdw function the line lookup calls. A function used there and
// missing here is an undefined symbol at link time, never a silent gap.
// clang-format off
#define LIBDW_FUNCTIONS(X) \
  X(dwarf_attr) \
  X(dwarf_attr_integrate) \
  X(dwarf_child) \
  X(dwarf_diename) \
  X(dwarf_filesrc) \
  X(dwarf_formstring) \
  X(dwarf_formudata) \
  X(dwarf_getsrcfiles) \
  X(dwarf_haspc) \
  X(dwarf_siblingof) \
  X(dwarf_tag) \
  X(dwfl_begin) \
  X(dwfl_build_id_find_elf) \
  X(dwfl_end) \
  X(dwfl_lineinfo) \
  X(dwfl_module_addrdie) \
  X(dwfl_module_addrname) \
  X(dwfl_module_getdwarf) \
  X(dwfl_module_getsrc) \
  X(dwfl_offline_section_address) \
  X(dwfl_report_begin) \
  X(dwfl_report_elf) \
  X(dwfl_report_end)
// clang-format on

struct Libdw {
// A function's name is no expression to put in brackets.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define LIBDW_POINTER(name) decltype(&::name) name = nullptr;
  // Each name becomes a pointer member whose type comes from the libdw headers. decltype does not
  // evaluate its operand, and the leading :: picks the global function rather than the member of
  // the same name.
  LIBDW_FUNCTIONS(LIBDW_POINTER)
#undef LIBDW_POINTER
};

Libdw libdw;

// The soname the library has kept since its first release; the unversioned
// name exists only where its development files are installed.
constexpr char kLibdwName[] = "libdw.so.1";

// The library is never closed, even when a function is missing: the pointers in the table are good
// only while it stays mapped.
bool LoadAll() {
  // RTLD_NOW resolves the library's own undefined functions here, so a broken installation makes
  // the load fail instead of ending the program at some later call.
  void* library = dlopen(kLibdwName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete = true;
#define LIBDW_FIND(name)                                                   \
  libdw.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && libdw.name != nullptr;
  // Searching through the library's handle finds libdw's function, not the definition of the same
  // name below, which would call itself without end. The search goes on past a missing name; a
  // single null is enough to make the answer false.
  LIBDW_FUNCTIONS(LIBDW_FIND)
#undef LIBDW_FIND
  return complete;
}

}  // namespace

// The initialization of a local static runs once, even if several threads arrive together, so a
// failed load is remembered as well and not tried again.
bool LoadLibdw() {
  static const bool loaded = LoadAll();
  return loaded;
}

}  // namespace rtl

// The functions themselves, under libdw's own names and declarations, so the
// line lookup reads as a plain libdw client. Called only after LoadLibdw()
// has said yes.
extern "C" {

// The qualified member access is what keeps this from being a recursive call. The parameters have
// to match the header's declaration, as C functions can't be overloaded.
Dwarf_Attribute* dwarf_attr(Dwarf_Die* die, unsigned int name, Dwarf_Attribute* result) {
  return rtl::libdw.dwarf_attr(die, name, result);
}
Dwarf_Attribute* dwarf_attr_integrate(Dwarf_Die* die, unsigned int name, Dwarf_Attribute* result) {
  return rtl::libdw.dwarf_attr_integrate(die, name, result);
}
int dwarf_child(Dwarf_Die* die, Dwarf_Die* result) {
  return rtl::libdw.dwarf_child(die, result);
}
const char* dwarf_diename(Dwarf_Die* die) {
  return rtl::libdw.dwarf_diename(die);
}
const char* dwarf_filesrc(Dwarf_Files* files, size_t index, Dwarf_Word* mtime, Dwarf_Word* length) {
  return rtl::libdw.dwarf_filesrc(files, index, mtime, length);
}
// The lookup passes on what dwarf_attr returned, null included when the entry lacks the attribute;
// the library deals with that, not this function.
const char* dwarf_formstring(Dwarf_Attribute* attribute) {
  return rtl::libdw.dwarf_formstring(attribute);
}
int dwarf_formudata(Dwarf_Attribute* attribute, Dwarf_Word* value) {
  return rtl::libdw.dwarf_formudata(attribute, value);
}
int dwarf_getsrcfiles(Dwarf_Die* unit, Dwarf_Files** files, size_t* count) {
  return rtl::libdw.dwarf_getsrcfiles(unit, files, count);
}
int dwarf_haspc(Dwarf_Die* die, Dwarf_Addr pc) {
  return rtl::libdw.dwarf_haspc(die, pc);
}
int dwarf_siblingof(Dwarf_Die* die, Dwarf_Die* result) {
  return rtl::libdw.dwarf_siblingof(die, result);
}
int dwarf_tag(Dwarf_Die* die) {
  return rtl::libdw.dwarf_tag(die);
}
Dwfl* dwfl_begin(const Dwfl_Callbacks* callbacks) {
  return rtl::libdw.dwfl_begin(callbacks);
}
// The lookup also puts this function's address in its callback table. That address is known
// without libdw being loaded; when the library calls back, the call comes through here and returns
// to the library's own version.
int dwfl_build_id_find_elf(Dwfl_Module* module, void** userData, const char* moduleName,
                           Dwarf_Addr base, char** fileName, Elf** elf) {
  return rtl::libdw.dwfl_build_id_find_elf(module, userData, moduleName, base, fileName, elf);
}
void dwfl_end(Dwfl* dwfl) {
  rtl::libdw.dwfl_end(dwfl);
}
const char* dwfl_lineinfo(Dwfl_Line* line, Dwarf_Addr* address, int* lineNumber, int* column,
                          Dwarf_Word* mtime, Dwarf_Word* length) {
  return rtl::libdw.dwfl_lineinfo(line, address, lineNumber, column, mtime, length);
}
Dwarf_Die* dwfl_module_addrdie(Dwfl_Module* module, Dwarf_Addr address, Dwarf_Addr* bias) {
  return rtl::libdw.dwfl_module_addrdie(module, address, bias);
}
const char* dwfl_module_addrname(Dwfl_Module* module, GElf_Addr address) {
  return rtl::libdw.dwfl_module_addrname(module, address);
}
Dwarf* dwfl_module_getdwarf(Dwfl_Module* module, Dwarf_Addr* bias) {
  return rtl::libdw.dwfl_module_getdwarf(module, bias);
}
Dwfl_Line* dwfl_module_getsrc(Dwfl_Module* module, Dwarf_Addr address) {
  return rtl::libdw.dwfl_module_getsrc(module, address);
}
// Used as a callback too, in the same way as dwfl_build_id_find_elf.
int dwfl_offline_section_address(Dwfl_Module* module, void** userData, const char* moduleName,
                                 Dwarf_Addr base, const char* sectionName, GElf_Word sectionIndex,
                                 const GElf_Shdr* header, Dwarf_Addr* address) {
  return rtl::libdw.dwfl_offline_section_address(module, userData, moduleName, base, sectionName,
                                                 sectionIndex, header, address);
}
void dwfl_report_begin(Dwfl* dwfl) {
  rtl::libdw.dwfl_report_begin(dwfl);
}
Dwfl_Module* dwfl_report_elf(Dwfl* dwfl, const char* name, const char* fileName, int fd,
                             GElf_Addr base, bool addVaddr) {
  return rtl::libdw.dwfl_report_elf(dwfl, name, fileName, fd, base, addVaddr);
}
int dwfl_report_end(Dwfl* dwfl, int (*removed)(Dwfl_Module*, void*, const char*, Dwarf_Addr, void*),
                    void* argument) {
  return rtl::libdw.dwfl_report_end(dwfl, removed, argument);
}

}  // extern "C"

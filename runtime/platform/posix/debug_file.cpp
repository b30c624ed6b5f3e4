#include "platform/posix/debug_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/posix/own_files.h"

namespace rtl {

namespace {

constexpr char kBuildIdFolder[] = "/lib/debug/.build-id/";
constexpr char kSystemPrefix[] = "/usr";
constexpr char kDebugSuffix[] = ".debug";
constexpr char kGnuNoteName[] = "GNU";  // with its NUL, as the note records it

struct BuildId {
  const uint8_t* Bytes = nullptr;
  size_t Length = 0;
};

size_t AlignUp(size_t n, size_t alignment) {
  return (n + alignment - 1) / alignment * alignment;
}

// The build ID note of the running program, read from its loaded notes.
int FindProgramBuildId(dl_phdr_info* info, size_t, void* out) {
  auto* id = static_cast<BuildId*>(out);
  for (int i = 0; i < info->dlpi_phnum && id->Bytes == nullptr; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const size_t alignment = segment.p_align == 8 ? 8 : 4;
    const auto* notes = reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr);
    const size_t size = segment.p_memsz;
    size_t at = 0;
    while (size - at >= sizeof(ElfW(Nhdr))) {
      ElfW(Nhdr) header;
      std::memcpy(&header, notes + at, sizeof header);
      const size_t name = at + sizeof header;
      const size_t desc = name + AlignUp(header.n_namesz, alignment);
      const size_t next = desc + AlignUp(header.n_descsz, alignment);
      if (desc > size || next > size) break;
      if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == sizeof kGnuNoteName &&
          std::memcmp(notes + name, kGnuNoteName, sizeof kGnuNoteName) == 0) {
        id->Bytes = notes + desc;
        id->Length = header.n_descsz;
        break;
      }
      at = next;
    }
  }
  return 1;  // the program itself comes first; the libraries are not asked
}

// A path built in a caller's buffer; `Fits` goes false once it would not.
struct PathText {
  char* Text;
  size_t Size;
  size_t Length = 0;
  bool Fits = true;
};

void Append(PathText& p, const char* text, size_t length) {
  if (!p.Fits || length >= p.Size - p.Length) {
    p.Fits = false;
    return;
  }
  std::memcpy(p.Text + p.Length, text, length);
  p.Length += length;
  p.Text[p.Length] = '\0';
}

void Append(PathText& p, const char* text) {
  Append(p, text, std::strlen(text));
}

void AppendHex(PathText& p, const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < count; ++i) {
    const char pair[2] = {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
    Append(p, pair, 2);
  }
}

// <prefix>/lib/debug/.build-id/ab/cdef....debug, opened; -1 when missing.
int OpenUnder(const char* prefix, size_t prefixLength, const BuildId& id, char* path, size_t size) {
  PathText p{path, size};
  Append(p, prefix, prefixLength);
  Append(p, kBuildIdFolder);
  AppendHex(p, id.Bytes, 1);
  Append(p, "/");
  AppendHex(p, id.Bytes + 1, id.Length - 1);
  Append(p, kDebugSuffix);
  return p.Fits ? OpenOwnFile(path, O_RDONLY) : -1;
}

// The length of the program's install prefix in `path` (the folder above
// the one that holds the program), or -1 when the path has none.
ssize_t InstallPrefixLength(const char* path, ssize_t length) {
  for (int level = 0; level < 2; ++level) {
    while (length > 0 && path[length - 1] != '/') --length;  // the last name
    while (length > 0 && path[length - 1] == '/') --length;  // its slashes
  }
  return length > 0 ? length : -1;
}

}  // namespace

int OpenSeparateDebugFile(char* path, size_t size) {
  BuildId id;
  dl_iterate_phdr(FindProgramBuildId, &id);
  if (id.Bytes == nullptr || id.Length < 2 || size == 0) return -1;

  char program[4096];
  ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) {
    ssize_t prefix = InstallPrefixLength(program, length);
    if (prefix > 0) {
      int fd = OpenUnder(program, static_cast<size_t>(prefix), id, path, size);
      if (fd >= 0) return fd;
    }
  }
  return OpenUnder(kSystemPrefix, sizeof kSystemPrefix - 1, id, path, size);
}

}  // namespace rtl

#include "platform/posix/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/own_files.h"

namespace rtl {

namespace {

// The two layouts of a compiled entry: numbers of 16 bits, or of 32.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
constexpr size_t kHeaderBytes = 12;
// Entries are a few KiB; anything much larger is not one.
constexpr size_t kLargestEntry = 1 << 16;
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

int Short(std::string_view bytes, size_t at) {
  auto lo = static_cast<uint8_t>(bytes[at]);
  auto hi = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(lo | (hi << 8));
}

// The file whole, when it is there and no larger than an entry can be.
// Anything else under the name (a pipe, a device) is no entry: opening it
// must not wait for a writer, nor reading it for a terminal's keys.
bool ReadSmallFile(const std::string& path, std::string& content) {
  int fd = OpenOwnFile(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat file {};
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) ||
      static_cast<size_t>(file.st_size) > kLargestEntry) {
    close(fd);
    return false;
  }
  content.clear();
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 && content.size() <= kLargestEntry) {
    content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return n == 0 && content.size() <= kLargestEntry;
}

// A terminal type's name becomes part of a path: one that could leave the
// folder is no terminal type.
bool SafeName(const char* name) {
  size_t length = std::strlen(name);
  return length > 0 && length < 256 && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The entry of `name` in one folder: under its first letter, or under that
// letter's code in hexadecimal as some systems file them.
bool ReadFromFolder(const std::string& folder, const char* name, std::string& content) {
  if (folder.empty()) return false;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  return ReadSmallFile(folder + "/" + name[0] + "/" + name, content) ||
         ReadSmallFile(folder + "/" + hex + "/" + name, content);
}

bool ReadFromSystemFolders(const char* name, std::string& content) {
  for (const char* folder : kSystemFolders) {
    if (ReadFromFolder(folder, name, content)) return true;
  }
  return false;
}

bool FindEntry(const char* name, std::string& content) {
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    if (ReadFromFolder(own, name, content)) return true;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    if (ReadFromFolder(std::string(home) + "/.terminfo", name, content)) return true;
  }
  const char* list = std::getenv("TERMINFO_DIRS");
  if (list == nullptr) return ReadFromSystemFolders(name, content);
  // An empty member of the list stands for the system's folders.
  std::string_view rest = list;
  for (;;) {
    size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (folder.empty() ? ReadFromSystemFolders(name, content)
                       : ReadFromFolder(folder, name, content)) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

bool Is(const std::vector<std::string>& strings, int index, std::string_view form) {
  return static_cast<size_t>(index) < strings.size() && strings[index] == form;
}

}  // namespace

bool ParseTerminfo(std::string_view file, std::vector<std::string>& strings) {
  strings.clear();
  if (file.size() < kHeaderBytes) return false;
  int magic = Short(file, 0);
  int nameBytes = Short(file, 2);
  int booleans = Short(file, 4);
  int numbers = Short(file, 6);
  int offsets = Short(file, 8);
  int tableBytes = Short(file, 10);
  if ((magic != kMagic16 && magic != kMagic32) || nameBytes < 0 || booleans < 0 || numbers < 0 ||
      offsets < 0 || tableBytes < 0) {
    return false;
  }
  size_t at = kHeaderBytes + static_cast<size_t>(nameBytes) + static_cast<size_t>(booleans);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<size_t>(numbers) * (magic == kMagic32 ? 4 : 2);
  size_t tableStart = at + static_cast<size_t>(offsets) * 2;
  if (tableStart + static_cast<size_t>(tableBytes) > file.size()) return false;
  std::string_view table = file.substr(tableStart, static_cast<size_t>(tableBytes));
  strings.resize(static_cast<size_t>(offsets));
  for (int i = 0; i < offsets; ++i) {
    int offset = Short(file, at + static_cast<size_t>(i) * 2);
    if (offset < 0 || static_cast<size_t>(offset) >= table.size()) continue;  // absent, cancelled
    size_t end = table.find('\0', static_cast<size_t>(offset));
    if (end == std::string_view::npos) return false;
    strings[i] = std::string(table.substr(static_cast<size_t>(offset), end - offset));
  }
  return true;
}

TerminalAbilities AbilitiesOfStrings(const std::vector<std::string>& strings) {
  TerminalAbilities abilities;
  abilities.columnAddress = Is(strings, kTerminfoColumnAddress, "\x1b[%i%p1%dG");
  abilities.rowAddress = Is(strings, kTerminfoRowAddress, "\x1b[%i%p1%dd");
  abilities.repeat = Is(strings, kTerminfoRepeatChar, "%p1%c\x1b[%p2%{1}%-%db");
  return abilities;
}

TerminalAbilities TerminalAbilitiesOf(const char* name) {
  std::string content;
  std::vector<std::string> strings;
  if (name == nullptr || !SafeName(name) || !FindEntry(name, content) ||
      !ParseTerminfo(content, strings)) {
    return TerminalAbilities{};
  }
  return AbilitiesOfStrings(strings);
}

}  // namespace rtl

// Reading a terminal type's compiled terminfo entry for the sequences beyond
// the ECMA-48 core.
#include "platform/posix/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace rtl {
namespace {

// Writes the low byte first, the order `Short` in terminfo.cpp reads back. A negative value keeps
// its two's complement bits: -2 becomes FE FF and is read as -2 again.
void PutShort(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry with the given string capabilities, in the layout whose
// numbers have 16 bits (magic 0432) or 32 (magic 01036).
std::string Entry(const std::map<int, std::string>& strings, bool wideNumbers = false,
                  int cancelled = -1) {
  const std::string names = "test|a terminal for tests";
  const int booleans = 3;
  const int numbers = 2;
  // One offset is needed for each number up to the highest, which a sorted map holds last;
  // `rbegin` may not be dereferenced on an empty map. With 127 as the highest, 128 offsets are
  // written.
  int count = strings.empty() ? 0 : strings.rbegin()->first + 1;
  std::string table;
  std::string offsets;
  for (int i = 0; i < count; ++i) {
    auto found = strings.find(i);
    // Tested before the lookup result, so a cancelled capability gets -2 even when `strings` holds
    // it, and its text stays out of the table.
    if (i == cancelled) {
      PutShort(offsets, -2);
    } else if (found == strings.end()) {
      PutShort(offsets, -1);
    } else {
      // The offset is the table's size before the string is added, so it points at the string's
      // first byte.
      PutShort(offsets, static_cast<int>(table.size()));
      table += found->second;
      table += '\0';
    }
  }
  std::string out;
  PutShort(out, wideNumbers ? 01036 : 0432);
  // The size counts the names' terminating NUL.
  PutShort(out, static_cast<int>(names.size() + 1));
  PutShort(out, booleans);
  PutShort(out, numbers);
  PutShort(out, count);
  PutShort(out, static_cast<int>(table.size()));
  out += names;
  out += '\0';
  out += std::string(booleans, '\1');
  // The same rounding as in `ParseTerminfo`: 12 header bytes, 26 of names and 3 booleans make 41,
  // so one NUL moves the numbers to byte 42.
  if (out.size() % 2 != 0) out += '\0';
  // The parser steps over the numbers without reading them; only their total width matters, 4
  // bytes here or 8 in the wide layout.
  out += std::string(static_cast<size_t>(numbers) * (wideNumbers ? 4 : 2), '\x50');
  return out + offsets + table;
}

const std::map<int, std::string> kXtermLike = {
    {kTerminfoColumnAddress, "\x1b[%i%p1%dG"},
    {kTerminfoRepeatChar, "%p1%c\x1b[%p2%{1}%-%db"},
    {kTerminfoRowAddress, "\x1b[%i%p1%dd"},
    {10, "\x1b[%i%p1%d;%p2%dH"},
};

// The failing files stop at different checks. With 16-bit numbers the offsets start at byte 46 and
// the 128 of them end at 302, so a file cut to 60 bytes can't hold its table; 64 times 'x' has the
// wrong magic; the empty file is shorter than the header.
TEST(Terminfo, AbilitiesAreTheSequencesAnEntryNamesInTheirStandardForm) {
  const struct {
    const char* name;
    std::string file;
    bool parsed;
    TerminalAbilities expected;
  } kCases[] = {
      {"all three", Entry(kXtermLike), true, {true, true, true}},
      {"numbers of 32 bits", Entry(kXtermLike, true), true, {true, true, true}},
      {"a cancelled repeat",
       Entry(kXtermLike, false, kTerminfoRepeatChar),
       true,
       {true, true, false}},
      {"only the cursor to a cell", Entry({{10, "\x1b[%i%p1%d;%p2%dH"}}), true, {}},
      {"a column address in another form",
       Entry({{kTerminfoColumnAddress, "\x1b[%p1%dG"}}),
       true,
       {}},
      {"a cut-off file", Entry(kXtermLike).substr(0, 60), false, {}},
      {"not an entry", std::string(64, 'x'), false, {}},
      {"empty", "", false, {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> strings;
    EXPECT_EQ(ParseTerminfo(c.file, strings), c.parsed) << c.name;
    // Asked after a failed parse too: `strings` is empty then, and no ability may come out of it.
    TerminalAbilities got = AbilitiesOfStrings(strings);
    EXPECT_EQ(got.columnAddress, c.expected.columnAddress) << c.name;
    EXPECT_EQ(got.rowAddress, c.expected.rowAddress) << c.name;
    EXPECT_EQ(got.repeat, c.expected.repeat) << c.name;
  }
}

TEST(Terminfo, EntriesAreFoundUnderTheirLetterOrItsCodeAndNamesStayInTheFolder) {
  // `mkdtemp` writes the name it chose over the X's, so this has to be a writable array.
  char folder[] = "/tmp/terminfo-test-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string root = folder;
  mkdir((root + "/x").c_str(), 0700);
  mkdir((root + "/68").c_str(), 0700);  // 'h'
  // This folder must exist for x/../secret to resolve as a path at all; without it the lookup
  // would fail even if the name were accepted.
  mkdir((root + "/x/x").c_str(), 0700);
  // A failed ASSERT in here leaves only the lambda, and the test goes on.
  auto put = [](const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  put(root + "/x/xlike", Entry(kXtermLike));
  put(root + "/68/hexlike", Entry(kXtermLike));
  put(root + "/x/secret", Entry(kXtermLike));
  setenv("TERMINFO", folder, 1);
  // A list without an empty member keeps the search out of the system's folders, whose entries
  // could otherwise answer for these names.
  setenv("TERMINFO_DIRS", folder, 1);
  EXPECT_TRUE(TerminalAbilitiesOf("xlike").repeat);
  EXPECT_TRUE(TerminalAbilitiesOf("hexlike").repeat);
  EXPECT_FALSE(TerminalAbilitiesOf("missing").repeat);
  // Taken as a path, root/x/x/../secret would be found.
  EXPECT_FALSE(TerminalAbilitiesOf("x/../secret").repeat) << "a name that is a path";
  EXPECT_FALSE(TerminalAbilitiesOf("").repeat);
  EXPECT_FALSE(TerminalAbilitiesOf(nullptr).repeat);
  unsetenv("TERMINFO");
  unsetenv("TERMINFO_DIRS");
  // Files come before the folders that hold them, since `remove` takes a folder only when it is
  // empty; the last, empty name is the root itself.
  for (const char* file : {"/x/xlike", "/68/hexlike", "/x/secret", "/x/x", "/x", "/68", ""}) {
    std::remove((root + file).c_str());
  }
}

// A folder named in the environment may hold anything under an entry's name:
// a pipe nobody writes to, a device that never ends. Only a file is read, and
// the search goes on to the next folder. (The alarm ends a run that hangs.)
TEST(Terminfo, OnlyFilesAreReadAsEntries) {
  char hostile[] = "/tmp/terminfo-hostile-XXXXXX";
  char good[] = "/tmp/terminfo-good-XXXXXX";
  ASSERT_NE(mkdtemp(hostile), nullptr);
  ASSERT_NE(mkdtemp(good), nullptr);
  std::string root = hostile;
  mkdir((root + "/x").c_str(), 0700);
  mkdir((std::string(good) + "/x").c_str(), 0700);
  ASSERT_EQ(mkfifo((root + "/x/xpipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (root + "/x/xdevice").c_str()), 0);
  // Valid entries under the same names in the second folder: finding `repeat` below shows that the
  // search got past the pipe and the device.
  for (const char* name : {"/x/xpipe", "/x/xdevice"}) {
    FILE* f = std::fopen((std::string(good) + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string entry = Entry(kXtermLike);
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
  }
  // TERMINFO is searched ahead of TERMINFO_DIRS, so the pipe and the device are met first.
  setenv("TERMINFO", hostile, 1);
  setenv("TERMINFO_DIRS", good, 1);
  alarm(20);
  EXPECT_TRUE(TerminalAbilitiesOf("xpipe").repeat) << "a pipe under the name";
  EXPECT_TRUE(TerminalAbilitiesOf("xdevice").repeat) << "a device under the name";
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
  unsetenv("TERMINFO");
  unsetenv("TERMINFO_DIRS");
  for (const std::string& path :
       {root + "/x/xpipe", root + "/x/xdevice", root + "/x", root, std::string(good) + "/x/xpipe",
        std::string(good) + "/x/xdevice", std::string(good) + "/x", std::string(good)}) {
    // For the symbolic link this removes the link, not the device it points to.
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace rtl

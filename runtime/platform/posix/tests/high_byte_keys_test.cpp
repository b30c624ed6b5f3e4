// The keys of high bytes in the character sets the C library converts.
#include "platform/posix/high_byte_keys.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

// A locale that is not installed still names its character set.
TEST(HighByteKeys, FromTheNameOfACharacterSet) {
  HighByteKeys latin9 = HighByteKeysOfCodeset("ISO-8859-15");
  EXPECT_EQ(latin9[0xE9 - 128], 0x82);  // e acute
  EXPECT_EQ(latin9[0xA4 - 128], 0);     // the euro sign, which the PC set lacks
  EXPECT_EQ(latin9[0x9B - 128], 0);     // a C1 control
  EXPECT_EQ(HighByteKeysOfCodeset("koi8r")[0x80 - 128], 0xC4);
  // Sets of several bytes a character, ASCII, and names of no set.
  for (const char* name : {"GB18030", "EUC-JP", "ANSI_X3.4-1968", "no-such-set", ""}) {
    EXPECT_EQ(HighByteKeysOfCodeset(name), HighBytesAsThemselves()) << name;
  }
}

}  // namespace
}  // namespace rtl

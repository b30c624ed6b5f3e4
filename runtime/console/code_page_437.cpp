/*
 * Turns a character byte into its code point, its UTF-8 bytes or an ASCII substitute, and a code
 * point back into its byte. The glyph tables and the ASCII range meet in GlyphOf, which both the
 * UTF-8 table and the reverse search build on, so the two directions agree. All of it is constant
 * data, with no call order to keep.
 */
#include "console/code_page_437.h"

#include <array>

namespace rtl {

namespace {

// The glyphs of bytes 0..31, 127 and 128..255; 32..126 are ASCII.
constexpr char32_t kLowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDeleteGlyph = 0x2302;
constexpr char32_t kHighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// ASCII stand-ins, byte for byte: 0..31, then 128..255; 127 is '#'.
constexpr char kLowStandIns[] = " oo****.#o#????*><|!PS_|^v><L-^v";
constexpr char kHighStandIns[] =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFTOd8fen"   // E0
    "=+><||/~o..vn2# ";  // F0
static_assert(sizeof kLowStandIns == 33 && sizeof kHighStandIns == 129);

constexpr char32_t GlyphOf(uint8_t byte) {
  if (byte < 32) return kLowGlyphs[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kDeleteGlyph;
  return kHighGlyphs[byte - 128];
}

struct Utf8Glyph {
  char bytes[4];
  uint8_t length;
};

// No four-byte form is needed, since every glyph in the tables lies below 0x10000. Byte 128 has
// 0x00C7, which becomes C3 87; byte 127 has 0x2302, which becomes E2 8C 82.
constexpr Utf8Glyph EncodeUtf8(char32_t c) {
  Utf8Glyph g{};
  if (c < 0x80) {
    g.bytes[0] = static_cast<char>(c);
    g.length = 1;
  } else if (c < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = [] {
  std::array<Utf8Glyph, 256> table{};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
  for (int b = 0; b < 256; ++b) table[b] = EncodeUtf8(GlyphOf(static_cast<uint8_t>(b)));
  return table;
}();

}  // namespace

char32_t Cp437CodePoint(uint8_t byte) {
  return GlyphOf(byte);
}

// The view points into the static table, so it stays valid for the whole run and the caller frees
// nothing.
std::string_view Cp437Utf8(uint8_t byte) {
  const Utf8Glyph& g = kUtf8Glyphs[byte];
  return {g.bytes, g.length};
}

char Cp437AsciiStandIn(uint8_t byte) {
  if (byte < 32) return kLowStandIns[byte];
  if (byte < 127) return static_cast<char>(byte);
  if (byte == 127) return '#';
  // Byte 130 takes index 2, an 'e'.
  return kHighStandIns[byte - 128];
}

// Tries the bytes in rising order and leaves `byte` untouched on failure. Code point 0x41 gives
// 65, while 13 and 0x7F give false, because no byte shows as a control character.
bool Cp437ByteOf(char32_t codePoint, uint8_t& byte) {
  // The blank is byte 32, not the NUL that also shows as one.
  for (int b = 1; b < 256; ++b) {
    if (GlyphOf(static_cast<uint8_t>(b)) == codePoint) {
      byte = static_cast<uint8_t>(b);
      return true;
    }
  }
  return false;
}

}  // namespace rtl

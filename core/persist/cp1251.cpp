/*
 * Converts between code page 1251 and Unicode using one 128-entry table for the upper half; bytes
 * below 0x80 map to themselves. Decoding indexes the table directly and encoding searches it
 * linearly. The UTF-8 and UTF-16 converters both go through these two per-character functions and
 * write '?' for any character that has no byte. Also folds letter case so that code page 1251
 * texts can be compared.
 */
#include "cp1251.h"

namespace zv {

// Upper half of code page 1251; 0x98 has no character and maps to U+0098 as Windows does.
static const char16_t kUpper[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

char32_t Cp1251ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : kUpper[byte - 0x80];
}

int UnicodeToCp1251(char32_t code) {
  // Each non-ASCII character costs a linear search of 128 entries. A code point found in no entry
  // gives -1, and so does every code point above U+FFFF, since entries are 16-bit.
  if (code < 0x80) return static_cast<int>(code);
  for (int i = 0; i < 128; ++i)
    if (kUpper[i] == code) return 0x80 + i;
  return -1;
}

static void AppendUtf8(std::string& out, char32_t c) {
  // Three bytes are enough because every code point the table yields is below U+10000. For U+0410,
  // 0x410 >> 6 = 0x10 gives 0xD0, and 0x410 & 0x3F gives 0x90.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: 110xxxxx means two bytes, 1110xxxx three
    // and 11110xxx four. A continuation byte or any other lead byte gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t code = 0;
    bool ok = length != 0 && i + length <= text.size();
    if (ok) {
      code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
      for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        code = (code << 6) | (next & 0x3F);
      }
    }
    // A bad or truncated sequence produces one '?' and advances a single byte, so each
    // continuation byte after it becomes its own '?'. A lone 0xD0 at the end gives "?".
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    const int byte = UnicodeToCp1251(code);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += length;
  }
  return out;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Every table entry fits in one UTF-16 unit, so each byte gives exactly one unit.
  for (char ch : text) out += static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf16ToCp1251(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A surrogate pair is one character that code page 1251 lacks.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      ++i;
    // For a pair, the high surrogate is looked up, finds no byte and yields a single '?'. A lone
    // surrogate also gives '?'.
    const int byte = UnicodeToCp1251(unit);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

unsigned char Cp1251Lower(unsigned char byte) {
  // Latin capitals and bytes 0xC0 to 0xDF lie 0x20 below their lower-case letters. The remaining
  // capitals are paired one by one below.
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) return byte + 0x20;
  switch (byte) {
    case 0x80: return 0x90;  // Ђ
    case 0x81: return 0x83;  // Ѓ
    case 0x8A: return 0x9A;  // Љ
    case 0x8C: return 0x9C;  // Њ
    case 0x8D: return 0x9D;  // Ќ
    case 0x8E: return 0x9E;  // Ћ
    case 0x8F: return 0x9F;  // Џ
    case 0xA1: return 0xA2;  // Ў
    case 0xA3: return 0xBC;  // Ј
    case 0xA5: return 0xB4;  // Ґ
    case 0xA8: return 0xB8;  // Ё
    case 0xAA: return 0xBA;  // Є
    case 0xAF: return 0xBF;  // Ї
    case 0xB2: return 0xB3;  // І
    case 0xBD: return 0xBE;  // Ѕ
    default: return byte;
  }
}

bool EqualsIgnoreCase1251(std::string_view a, std::string_view b) {
  // Strings of different byte length never match; after folding, the comparison runs byte by byte
  // without allocating.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Cp1251Lower(static_cast<unsigned char>(a[i])) != Cp1251Lower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace zv

#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace basket::cp437 {

namespace {

struct Glyph {
  char32_t unicode;
  char ascii;
  LineDrawing line;
};

constexpr LineDrawing kNo = LineDrawing::kNone;
constexpr LineDrawing kH = LineDrawing::kHorizontal;
constexpr LineDrawing kV = LineDrawing::kVertical;
constexpr LineDrawing kTL = LineDrawing::kTopLeft;
constexpr LineDrawing kTR = LineDrawing::kTopRight;
constexpr LineDrawing kBL = LineDrawing::kBottomLeft;
constexpr LineDrawing kBR = LineDrawing::kBottomRight;
constexpr LineDrawing kLT = LineDrawing::kLeftTee;
constexpr LineDrawing kRT = LineDrawing::kRightTee;
constexpr LineDrawing kBT = LineDrawing::kBottomTee;
constexpr LineDrawing kTT = LineDrawing::kTopTee;
constexpr LineDrawing kX = LineDrawing::kCross;

// Indexed by the code: its Unicode glyph, its ASCII stand-in and its line piece.
constexpr std::array<Glyph, 256> kGlyphs{{
  {0x0020, ' ',  kNo},  // 0x00   null, shown as a blank
  {0x263A, 'o',  kNo},  // 0x01 ☺ white smiling face
  {0x263B, 'O',  kNo},  // 0x02 ☻ black smiling face
  {0x2665, '*',  kNo},  // 0x03 ♥ black heart suit
  {0x2666, '*',  kNo},  // 0x04 ♦ black diamond suit
  {0x2663, '*',  kNo},  // 0x05 ♣ black club suit
  {0x2660, '*',  kNo},  // 0x06 ♠ black spade suit
  {0x2022, '*',  kNo},  // 0x07 • bullet
  {0x25D8, '#',  kNo},  // 0x08 ◘ inverse bullet
  {0x25CB, 'o',  kNo},  // 0x09 ○ white circle
  {0x25D9, '#',  kNo},  // 0x0A ◙ inverse white circle
  {0x2642, 'm',  kNo},  // 0x0B ♂ male sign
  {0x2640, 'f',  kNo},  // 0x0C ♀ female sign
  {0x266A, 'd',  kNo},  // 0x0D ♪ eighth note
  {0x266B, 'd',  kNo},  // 0x0E ♫ beamed eighth notes
  {0x263C, '*',  kNo},  // 0x0F ☼ white sun with rays
  {0x25BA, '>',  kNo},  // 0x10 ► black right-pointing pointer
  {0x25C4, '<',  kNo},  // 0x11 ◄ black left-pointing pointer
  {0x2195, '|',  kNo},  // 0x12 ↕ up down arrow
  {0x203C, '!',  kNo},  // 0x13 ‼ double exclamation mark
  {0x00B6, 'P',  kNo},  // 0x14 ¶ pilcrow sign
  {0x00A7, 'S',  kNo},  // 0x15 § section sign
  {0x25AC, '-',  kNo},  // 0x16 ▬ black rectangle
  {0x21A8, '|',  kNo},  // 0x17 ↨ up down arrow with base
  {0x2191, '^',  kNo},  // 0x18 ↑ upwards arrow
  {0x2193, 'v',  kNo},  // 0x19 ↓ downwards arrow
  {0x2192, '>',  kNo},  // 0x1A → rightwards arrow
  {0x2190, '<',  kNo},  // 0x1B ← leftwards arrow
  {0x221F, 'L',  kNo},  // 0x1C ∟ right angle
  {0x2194, '-',  kNo},  // 0x1D ↔ left right arrow
  {0x25B2, '^',  kNo},  // 0x1E ▲ black up-pointing triangle
  {0x25BC, 'v',  kNo},  // 0x1F ▼ black down-pointing triangle
  {0x0020, ' ',  kNo},  // 0x20   space
  {0x0021, '!',  kNo},  // 0x21 ! exclamation mark
  {0x0022, '"',  kNo},  // 0x22 " quotation mark
  {0x0023, '#',  kNo},  // 0x23 # number sign
  {0x0024, '$',  kNo},  // 0x24 $ dollar sign
  {0x0025, '%',  kNo},  // 0x25 % percent sign
  {0x0026, '&',  kNo},  // 0x26 & ampersand
  {0x0027, '\'', kNo},  // 0x27 ' apostrophe
  {0x0028, '(',  kNo},  // 0x28 ( left parenthesis
  {0x0029, ')',  kNo},  // 0x29 ) right parenthesis
  {0x002A, '*',  kNo},  // 0x2A * asterisk
  {0x002B, '+',  kNo},  // 0x2B + plus sign
  {0x002C, ',',  kNo},  // 0x2C , comma
  {0x002D, '-',  kNo},  // 0x2D - hyphen-minus
  {0x002E, '.',  kNo},  // 0x2E . full stop
  {0x002F, '/',  kNo},  // 0x2F / solidus
  {0x0030, '0',  kNo},  // 0x30 0 digit zero
  {0x0031, '1',  kNo},  // 0x31 1 digit one
  {0x0032, '2',  kNo},  // 0x32 2 digit two
  {0x0033, '3',  kNo},  // 0x33 3 digit three
  {0x0034, '4',  kNo},  // 0x34 4 digit four
  {0x0035, '5',  kNo},  // 0x35 5 digit five
  {0x0036, '6',  kNo},  // 0x36 6 digit six
  {0x0037, '7',  kNo},  // 0x37 7 digit seven
  {0x0038, '8',  kNo},  // 0x38 8 digit eight
  {0x0039, '9',  kNo},  // 0x39 9 digit nine
  {0x003A, ':',  kNo},  // 0x3A : colon
  {0x003B, ';',  kNo},  // 0x3B ; semicolon
  {0x003C, '<',  kNo},  // 0x3C < less-than sign
  {0x003D, '=',  kNo},  // 0x3D = equals sign
  {0x003E, '>',  kNo},  // 0x3E > greater-than sign
  {0x003F, '?',  kNo},  // 0x3F ? question mark
  {0x0040, '@',  kNo},  // 0x40 @ commercial at
  {0x0041, 'A',  kNo},  // 0x41 A latin capital letter a
  {0x0042, 'B',  kNo},  // 0x42 B latin capital letter b
  {0x0043, 'C',  kNo},  // 0x43 C latin capital letter c
  {0x0044, 'D',  kNo},  // 0x44 D latin capital letter d
  {0x0045, 'E',  kNo},  // 0x45 E latin capital letter e
  {0x0046, 'F',  kNo},  // 0x46 F latin capital letter f
  {0x0047, 'G',  kNo},  // 0x47 G latin capital letter g
  {0x0048, 'H',  kNo},  // 0x48 H latin capital letter h
  {0x0049, 'I',  kNo},  // 0x49 I latin capital letter i
  {0x004A, 'J',  kNo},  // 0x4A J latin capital letter j
  {0x004B, 'K',  kNo},  // 0x4B K latin capital letter k
  {0x004C, 'L',  kNo},  // 0x4C L latin capital letter l
  {0x004D, 'M',  kNo},  // 0x4D M latin capital letter m
  {0x004E, 'N',  kNo},  // 0x4E N latin capital letter n
  {0x004F, 'O',  kNo},  // 0x4F O latin capital letter o
  {0x0050, 'P',  kNo},  // 0x50 P latin capital letter p
  {0x0051, 'Q',  kNo},  // 0x51 Q latin capital letter q
  {0x0052, 'R',  kNo},  // 0x52 R latin capital letter r
  {0x0053, 'S',  kNo},  // 0x53 S latin capital letter s
  {0x0054, 'T',  kNo},  // 0x54 T latin capital letter t
  {0x0055, 'U',  kNo},  // 0x55 U latin capital letter u
  {0x0056, 'V',  kNo},  // 0x56 V latin capital letter v
  {0x0057, 'W',  kNo},  // 0x57 W latin capital letter w
  {0x0058, 'X',  kNo},  // 0x58 X latin capital letter x
  {0x0059, 'Y',  kNo},  // 0x59 Y latin capital letter y
  {0x005A, 'Z',  kNo},  // 0x5A Z latin capital letter z
  {0x005B, '[',  kNo},  // 0x5B [ left square bracket
  {0x005C, '\\', kNo},  // 0x5C \ reverse solidus
  {0x005D, ']',  kNo},  // 0x5D ] right square bracket
  {0x005E, '^',  kNo},  // 0x5E ^ circumflex accent
  {0x005F, '_',  kNo},  // 0x5F _ low line
  {0x0060, '`',  kNo},  // 0x60 ` grave accent
  {0x0061, 'a',  kNo},  // 0x61 a latin small letter a
  {0x0062, 'b',  kNo},  // 0x62 b latin small letter b
  {0x0063, 'c',  kNo},  // 0x63 c latin small letter c
  {0x0064, 'd',  kNo},  // 0x64 d latin small letter d
  {0x0065, 'e',  kNo},  // 0x65 e latin small letter e
  {0x0066, 'f',  kNo},  // 0x66 f latin small letter f
  {0x0067, 'g',  kNo},  // 0x67 g latin small letter g
  {0x0068, 'h',  kNo},  // 0x68 h latin small letter h
  {0x0069, 'i',  kNo},  // 0x69 i latin small letter i
  {0x006A, 'j',  kNo},  // 0x6A j latin small letter j
  {0x006B, 'k',  kNo},  // 0x6B k latin small letter k
  {0x006C, 'l',  kNo},  // 0x6C l latin small letter l
  {0x006D, 'm',  kNo},  // 0x6D m latin small letter m
  {0x006E, 'n',  kNo},  // 0x6E n latin small letter n
  {0x006F, 'o',  kNo},  // 0x6F o latin small letter o
  {0x0070, 'p',  kNo},  // 0x70 p latin small letter p
  {0x0071, 'q',  kNo},  // 0x71 q latin small letter q
  {0x0072, 'r',  kNo},  // 0x72 r latin small letter r
  {0x0073, 's',  kNo},  // 0x73 s latin small letter s
  {0x0074, 't',  kNo},  // 0x74 t latin small letter t
  {0x0075, 'u',  kNo},  // 0x75 u latin small letter u
  {0x0076, 'v',  kNo},  // 0x76 v latin small letter v
  {0x0077, 'w',  kNo},  // 0x77 w latin small letter w
  {0x0078, 'x',  kNo},  // 0x78 x latin small letter x
  {0x0079, 'y',  kNo},  // 0x79 y latin small letter y
  {0x007A, 'z',  kNo},  // 0x7A z latin small letter z
  {0x007B, '{',  kNo},  // 0x7B { left curly bracket
  {0x007C, '|',  kNo},  // 0x7C | vertical line
  {0x007D, '}',  kNo},  // 0x7D } right curly bracket
  {0x007E, '~',  kNo},  // 0x7E ~ tilde
  {0x2302, '^',  kNo},  // 0x7F ⌂ house
  {0x00C7, 'C',  kNo},  // 0x80 Ç latin capital letter c with cedilla
  {0x00FC, 'u',  kNo},  // 0x81 ü latin small letter u with diaeresis
  {0x00E9, 'e',  kNo},  // 0x82 é latin small letter e with acute
  {0x00E2, 'a',  kNo},  // 0x83 â latin small letter a with circumflex
  {0x00E4, 'a',  kNo},  // 0x84 ä latin small letter a with diaeresis
  {0x00E0, 'a',  kNo},  // 0x85 à latin small letter a with grave
  {0x00E5, 'a',  kNo},  // 0x86 å latin small letter a with ring above
  {0x00E7, 'c',  kNo},  // 0x87 ç latin small letter c with cedilla
  {0x00EA, 'e',  kNo},  // 0x88 ê latin small letter e with circumflex
  {0x00EB, 'e',  kNo},  // 0x89 ë latin small letter e with diaeresis
  {0x00E8, 'e',  kNo},  // 0x8A è latin small letter e with grave
  {0x00EF, 'i',  kNo},  // 0x8B ï latin small letter i with diaeresis
  {0x00EE, 'i',  kNo},  // 0x8C î latin small letter i with circumflex
  {0x00EC, 'i',  kNo},  // 0x8D ì latin small letter i with grave
  {0x00C4, 'A',  kNo},  // 0x8E Ä latin capital letter a with diaeresis
  {0x00C5, 'A',  kNo},  // 0x8F Å latin capital letter a with ring above
  {0x00C9, 'E',  kNo},  // 0x90 É latin capital letter e with acute
  {0x00E6, 'a',  kNo},  // 0x91 æ latin small letter ae
  {0x00C6, 'A',  kNo},  // 0x92 Æ latin capital letter ae
  {0x00F4, 'o',  kNo},  // 0x93 ô latin small letter o with circumflex
  {0x00F6, 'o',  kNo},  // 0x94 ö latin small letter o with diaeresis
  {0x00F2, 'o',  kNo},  // 0x95 ò latin small letter o with grave
  {0x00FB, 'u',  kNo},  // 0x96 û latin small letter u with circumflex
  {0x00F9, 'u',  kNo},  // 0x97 ù latin small letter u with grave
  {0x00FF, 'y',  kNo},  // 0x98 ÿ latin small letter y with diaeresis
  {0x00D6, 'O',  kNo},  // 0x99 Ö latin capital letter o with diaeresis
  {0x00DC, 'U',  kNo},  // 0x9A Ü latin capital letter u with diaeresis
  {0x00A2, 'c',  kNo},  // 0x9B ¢ cent sign
  {0x00A3, 'L',  kNo},  // 0x9C £ pound sign
  {0x00A5, 'Y',  kNo},  // 0x9D ¥ yen sign
  {0x20A7, 'P',  kNo},  // 0x9E ₧ peseta sign
  {0x0192, 'f',  kNo},  // 0x9F ƒ latin small letter f with hook
  {0x00E1, 'a',  kNo},  // 0xA0 á latin small letter a with acute
  {0x00ED, 'i',  kNo},  // 0xA1 í latin small letter i with acute
  {0x00F3, 'o',  kNo},  // 0xA2 ó latin small letter o with acute
  {0x00FA, 'u',  kNo},  // 0xA3 ú latin small letter u with acute
  {0x00F1, 'n',  kNo},  // 0xA4 ñ latin small letter n with tilde
  {0x00D1, 'N',  kNo},  // 0xA5 Ñ latin capital letter n with tilde
  {0x00AA, 'a',  kNo},  // 0xA6 ª feminine ordinal indicator
  {0x00BA, 'o',  kNo},  // 0xA7 º masculine ordinal indicator
  {0x00BF, '?',  kNo},  // 0xA8 ¿ inverted question mark
  {0x2310, '-',  kNo},  // 0xA9 ⌐ reversed not sign
  {0x00AC, '-',  kNo},  // 0xAA ¬ not sign
  {0x00BD, '%',  kNo},  // 0xAB ½ vulgar fraction one half
  {0x00BC, '%',  kNo},  // 0xAC ¼ vulgar fraction one quarter
  {0x00A1, '!',  kNo},  // 0xAD ¡ inverted exclamation mark
  {0x00AB, '<',  kNo},  // 0xAE « left-pointing double angle quotation mark
  {0x00BB, '>',  kNo},  // 0xAF » right-pointing double angle quotation mark
  {0x2591, '#',  kNo},  // 0xB0 ░ light shade
  {0x2592, '#',  kNo},  // 0xB1 ▒ medium shade
  {0x2593, '#',  kNo},  // 0xB2 ▓ dark shade
  {0x2502, '|',  kV},  // 0xB3 │ box drawings light vertical
  {0x2524, '+',  kRT},  // 0xB4 ┤ box drawings light vertical and left
  {0x2561, '+',  kRT},  // 0xB5 ╡ box drawings vertical single and left double
  {0x2562, '+',  kRT},  // 0xB6 ╢ box drawings vertical double and left single
  {0x2556, '+',  kTR},  // 0xB7 ╖ box drawings down double and left single
  {0x2555, '+',  kTR},  // 0xB8 ╕ box drawings down single and left double
  {0x2563, '+',  kRT},  // 0xB9 ╣ box drawings double vertical and left
  {0x2551, '|',  kV},  // 0xBA ║ box drawings double vertical
  {0x2557, '+',  kTR},  // 0xBB ╗ box drawings double down and left
  {0x255D, '+',  kBR},  // 0xBC ╝ box drawings double up and left
  {0x255C, '+',  kBR},  // 0xBD ╜ box drawings up double and left single
  {0x255B, '+',  kBR},  // 0xBE ╛ box drawings up single and left double
  {0x2510, '+',  kTR},  // 0xBF ┐ box drawings light down and left
  {0x2514, '+',  kBL},  // 0xC0 └ box drawings light up and right
  {0x2534, '+',  kBT},  // 0xC1 ┴ box drawings light up and horizontal
  {0x252C, '+',  kTT},  // 0xC2 ┬ box drawings light down and horizontal
  {0x251C, '+',  kLT},  // 0xC3 ├ box drawings light vertical and right
  {0x2500, '-',  kH},  // 0xC4 ─ box drawings light horizontal
  {0x253C, '+',  kX},  // 0xC5 ┼ box drawings light vertical and horizontal
  {0x255E, '+',  kLT},  // 0xC6 ╞ box drawings vertical single and right double
  {0x255F, '+',  kLT},  // 0xC7 ╟ box drawings vertical double and right single
  {0x255A, '+',  kBL},  // 0xC8 ╚ box drawings double up and right
  {0x2554, '+',  kTL},  // 0xC9 ╔ box drawings double down and right
  {0x2569, '+',  kBT},  // 0xCA ╩ box drawings double up and horizontal
  {0x2566, '+',  kTT},  // 0xCB ╦ box drawings double down and horizontal
  {0x2560, '+',  kLT},  // 0xCC ╠ box drawings double vertical and right
  {0x2550, '=',  kH},  // 0xCD ═ box drawings double horizontal
  {0x256C, '+',  kX},  // 0xCE ╬ box drawings double vertical and horizontal
  {0x2567, '+',  kBT},  // 0xCF ╧ box drawings up single and horizontal double
  {0x2568, '+',  kBT},  // 0xD0 ╨ box drawings up double and horizontal single
  {0x2564, '+',  kTT},  // 0xD1 ╤ box drawings down single and horizontal double
  {0x2565, '+',  kTT},  // 0xD2 ╥ box drawings down double and horizontal single
  {0x2559, '+',  kBL},  // 0xD3 ╙ box drawings up double and right single
  {0x2558, '+',  kBL},  // 0xD4 ╘ box drawings up single and right double
  {0x2552, '+',  kTL},  // 0xD5 ╒ box drawings down single and right double
  {0x2553, '+',  kTL},  // 0xD6 ╓ box drawings down double and right single
  {0x256B, '+',  kX},  // 0xD7 ╫ box drawings vertical double and horizontal single
  {0x256A, '+',  kX},  // 0xD8 ╪ box drawings vertical single and horizontal double
  {0x2518, '+',  kBR},  // 0xD9 ┘ box drawings light up and left
  {0x250C, '+',  kTL},  // 0xDA ┌ box drawings light down and right
  {0x2588, '#',  kNo},  // 0xDB █ full block
  {0x2584, '#',  kNo},  // 0xDC ▄ lower half block
  {0x258C, '#',  kNo},  // 0xDD ▌ left half block
  {0x2590, '#',  kNo},  // 0xDE ▐ right half block
  {0x2580, '#',  kNo},  // 0xDF ▀ upper half block
  {0x03B1, 'a',  kNo},  // 0xE0 α greek small letter alpha
  {0x00DF, 'B',  kNo},  // 0xE1 ß latin small letter sharp s
  {0x0393, 'G',  kNo},  // 0xE2 Γ greek capital letter gamma
  {0x03C0, 'p',  kNo},  // 0xE3 π greek small letter pi
  {0x03A3, 'S',  kNo},  // 0xE4 Σ greek capital letter sigma
  {0x03C3, 's',  kNo},  // 0xE5 σ greek small letter sigma
  {0x00B5, 'u',  kNo},  // 0xE6 µ micro sign
  {0x03C4, 't',  kNo},  // 0xE7 τ greek small letter tau
  {0x03A6, 'F',  kNo},  // 0xE8 Φ greek capital letter phi
  {0x0398, 'O',  kNo},  // 0xE9 Θ greek capital letter theta
  {0x03A9, 'O',  kNo},  // 0xEA Ω greek capital letter omega
  {0x03B4, 'd',  kNo},  // 0xEB δ greek small letter delta
  {0x221E, '8',  kNo},  // 0xEC ∞ infinity
  {0x03C6, 'f',  kNo},  // 0xED φ greek small letter phi
  {0x03B5, 'e',  kNo},  // 0xEE ε greek small letter epsilon
  {0x2229, 'n',  kNo},  // 0xEF ∩ intersection
  {0x2261, '=',  kNo},  // 0xF0 ≡ identical to
  {0x00B1, '+',  kNo},  // 0xF1 ± plus-minus sign
  {0x2265, '>',  kNo},  // 0xF2 ≥ greater-than or equal to
  {0x2264, '<',  kNo},  // 0xF3 ≤ less-than or equal to
  {0x2320, '|',  kNo},  // 0xF4 ⌠ top half integral
  {0x2321, '|',  kNo},  // 0xF5 ⌡ bottom half integral
  {0x00F7, '/',  kNo},  // 0xF6 ÷ division sign
  {0x2248, '~',  kNo},  // 0xF7 ≈ almost equal to
  {0x00B0, 'o',  kNo},  // 0xF8 ° degree sign
  {0x2219, '.',  kNo},  // 0xF9 ∙ bullet operator
  {0x00B7, '.',  kNo},  // 0xFA · middle dot
  {0x221A, 'v',  kNo},  // 0xFB √ square root
  {0x207F, 'n',  kNo},  // 0xFC ⁿ superscript latin small letter n
  {0x00B2, '2',  kNo},  // 0xFD ² superscript two
  {0x25A0, '#',  kNo},  // 0xFE ■ black square
  {0x00A0, ' ',  kNo},  // 0xFF   no-break space
}};

using UnicodeAndCode = std::pair<char32_t, std::uint8_t>;

// The table turned round for typed characters, sorted by code point. The
// space comes from 0x20, not from 0x00 which only shows as one.
constexpr std::array<UnicodeAndCode, 255> SortByUnicode() {
  std::array<UnicodeAndCode, 255> sorted{};
  for (std::size_t code = 1; code < kGlyphs.size(); ++code) {
    sorted[code - 1] = {kGlyphs[code].unicode, static_cast<std::uint8_t>(code)};
  }
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}
constexpr std::array<UnicodeAndCode, 255> kByUnicode = SortByUnicode();

}  // namespace

char32_t ToUnicode(std::uint8_t code) { return kGlyphs[code].unicode; }

std::optional<std::uint8_t> FromUnicode(char32_t character) {
  const auto found = std::lower_bound(kByUnicode.begin(), kByUnicode.end(), character,
                                      [](const UnicodeAndCode& entry, char32_t c) { return entry.first < c; });
  if (found == kByUnicode.end() || found->first != character) return std::nullopt;
  return found->second;
}

LineDrawing LineDrawingOf(std::uint8_t code) { return kGlyphs[code].line; }

char AsciiOf(std::uint8_t code) { return kGlyphs[code].ascii; }

}  // namespace basket::cp437

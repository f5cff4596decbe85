#pragma once
// The codes 0x00 to 0xFF in the ranges that tell controls apart, for tables of
// what each caller makes of every code: as a byte and, where the caller reads
// Unicode, as a character. A caller's test says what becomes of each range.

#include <string>

namespace basket::testing {

enum class CodeRange {
  kC0,         // 0x00-0x1F
  kPrintable,  // 0x20-0x7E
  kDelete,     // 0x7F
  kC1,         // 0x80-0x9F: controls as characters; code-page letters or UTF-8 parts as bytes
  kHigh,       // 0xA0-0xFF
};

[[nodiscard]] constexpr CodeRange RangeOf(int code) {
  if (code < 0x20) return CodeRange::kC0;
  if (code < 0x7F) return CodeRange::kPrintable;
  if (code == 0x7F) return CodeRange::kDelete;
  if (code < 0xA0) return CodeRange::kC1;
  return CodeRange::kHigh;
}

inline constexpr int kFirstC1 = 0x80;
inline constexpr int kLastC1 = 0x9F;

// A code up to 0xFF as a character in UTF-8.
[[nodiscard]] inline std::string Utf8Of(int code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

// "0x1B", to say which code a failed check was about.
[[nodiscard]] inline std::string CodeName(int code) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  return std::string("0x") + kDigits[code >> 4] + kDigits[code & 0x0F];
}

}  // namespace basket::testing

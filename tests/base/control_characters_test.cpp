// The two kinds of text the program shows, and which of their codes are
// controls: in code-page (or ASCII) bytes the C0 codes and DEL, in Unicode
// the C1 controls as well. The code page's codes from 0x80 up are letters.

#include "base/control_characters.h"

#include <gtest/gtest.h>

#include "support/control_codes.h"

namespace basket {
namespace {

using testing::CodeName;
using testing::CodeRange;
using testing::RangeOf;

struct Verdict {
  CodeRange range;
  bool asByte;
  bool asCodePoint;
};

TEST(ControlCharactersTest, EachCodeIsAControlOrNotAsItsRangeSays) {
  constexpr Verdict kVerdicts[] = {
      {CodeRange::kC0, true, true},    {CodeRange::kPrintable, false, false}, {CodeRange::kDelete, true, true},
      {CodeRange::kC1, false, true},   {CodeRange::kHigh, false, false},
  };
  for (int code = 0; code <= 0xFF; ++code) {
    for (const Verdict& verdict : kVerdicts) {
      if (verdict.range != RangeOf(code)) continue;
      EXPECT_EQ(IsControlByte(static_cast<std::uint8_t>(code)), verdict.asByte) << CodeName(code);
      EXPECT_EQ(IsControlCodePoint(static_cast<char32_t>(code)), verdict.asCodePoint) << CodeName(code);
    }
  }
  EXPECT_FALSE(IsControlCodePoint(U'\u00A0')) << "the no-break space is a blank";
  EXPECT_FALSE(IsControlCodePoint(U'\u2190'));
}

}  // namespace
}  // namespace basket

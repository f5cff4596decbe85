/*
 * Checks the two forms of an item name: trimmed, without blanks at its end, and padded with blanks
 * to NameLength characters. TrimName and PadName change an ItemName in place, while
 * WithoutTrailingBlanks gives the trimmed form of a text it only reads. Every case goes through
 * both tests, the first making each form from the given text and the second applying the two in
 * turn.
 */
#include "items/name_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace basket {
namespace {

struct NameCase {
  std::string given;
  std::string trimmed;
  std::string padded;
  friend void PrintTo(const NameCase& each, std::ostream* out) { *out << ::testing::PrintToString(each.given); }
};

class NameFormsTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameFormsTest, TrimAndPadInPlace) {
  const NameCase& c = GetParam();
  ItemName trimmed(c.given);
  TrimName(trimmed);
  EXPECT_EQ(trimmed.str(), c.trimmed);

  EXPECT_EQ(WithoutTrailingBlanks(c.given), c.trimmed) << "the same form, read without a change";

  ItemName padded(c.given);
  PadName(padded);
  EXPECT_EQ(padded.str(), c.padded);
  EXPECT_EQ(padded.size(), static_cast<std::size_t>(NameLength));
}

TEST_P(NameFormsTest, EachFormIsStableAndTheyUndoEachOther) {
  ItemName name(GetParam().given);
  PadName(name);
  const std::string padded = name.str();
  PadName(name);
  EXPECT_EQ(name.str(), padded);
  // Trimming a padded name leads to the trimmed form and not back to the given text: "Milk   "
  // ends up as "Milk".
  TrimName(name);
  EXPECT_EQ(name.str(), GetParam().trimmed);
  TrimName(name);
  EXPECT_EQ(name.str(), GetParam().trimmed);
}

// Chocolate chips has exactly 15 characters, so neither call changes it.
INSTANTIATE_TEST_SUITE_P(
    Names, NameFormsTest,
    ::testing::Values(NameCase{"", "", "               "},                          //
                      NameCase{"Milk", "Milk", "Milk           "},                  //
                      NameCase{"Milk   ", "Milk", "Milk           "},               // typed with blanks
                      NameCase{"  Milk", "  Milk", "  Milk         "},              // leading blanks stay
                      NameCase{"Green  beans", "Green  beans", "Green  beans   "},  // inner blanks stay
                      NameCase{"     ", "", "               "},                     // blanks only
                      NameCase{"Chocolate chips", "Chocolate chips", "Chocolate chips"},
                      NameCase{"Tab\t", "Tab\t", "Tab\t           "}));  // only blanks are trimmed

}  // namespace
}  // namespace basket

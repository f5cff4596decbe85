/*
 * Checks the printed listing in its two outputs: CodePageBytes, the raw bytes for a printer file,
 * and SpoolerText, where names become Unicode characters and the first form feed is missing. The
 * layout is compared byte for byte: five heading lines, then the items that have an aisle, with a
 * line of one blank where the aisle changes.
 */
#include "items/printed_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;

TEST(PrintedListingTest, IsTheListingLayoutWithFormFeedAndOneSpaceSeparators) {
  ItemList list;
  // Salt has aisle 0 and is left out, although the count of 4 includes it.
  testing::FillList(list, {Item("Salt", 0), Item("Eggs", 1), Item("Bread", 1), Item("Milk", 3)});
  const std::string expected =
      "\f\r\n"
      "                             Basketnavigator v2.0\r\n"
      "  \r\n"
      "                             Item           Aisle\r\n"
      "                             --------------------\r\n"
      "                             Eggs.............1\r\n"
      "                             Bread............1\r\n"
      " \r\n"
      "                             Milk.............3\r\n";
  EXPECT_EQ(PrintedListing(list, 4).CodePageBytes(), expected);
  EXPECT_EQ(PrintedListing(list, 4).SpoolerText(), expected.substr(1)) << "no form feed before the first page";
}

TEST(PrintedListingTest, StartsANewPageWhenTheLineCounterReachesFifty) {
  ItemList list;
  // One item more than the first page holds: 5 heading lines and 45 items make 50. All share aisle
  // 1, so no separating line upsets the sum.
  for (int i = 1; i <= 46; ++i) list[i] = Item("I" + std::to_string(i), 1);
  const std::string printed = PrintedListing(list, 46).CodePageBytes();
  // The search starts at 1 because the byte at 0 is the form feed of the first page.
  const std::size_t secondPage = printed.find('\f', 1);
  ASSERT_NE(secondPage, std::string::npos);
  // Name and dots together fill 17 columns, here 3 and 14, which keeps the aisles in one column.
  const std::string lastOfFirstPage = std::string(29, ' ') + "I45" + std::string(14, '.') + "1\r\n";
  EXPECT_EQ(printed.substr(secondPage - lastOfFirstPage.size(), lastOfFirstPage.size()), lastOfFirstPage);
  EXPECT_EQ(std::count(printed.begin(), printed.begin() + static_cast<std::ptrdiff_t>(secondPage), '\n'), 50)
      << "five heading lines and 45 items";
  EXPECT_GT(printed.find("I46."), secondPage);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n") << "no closing form feed";

  // For a spooler the pages part where they part for the printer file, and
  // each page on paper is one page of the listing.
  EXPECT_EQ(PrintedListing(list, 46).SpoolerText(), printed.substr(1));
}

TEST(PrintedListingTest, ListsOnlyTheHeadingWhenNoItemHasAnAisleAndNothingForNone) {
  ItemList list;
  list[1] = Item("Salt", 0);
  const std::string headingOnly = PrintedListing(list, 1).CodePageBytes();
  EXPECT_EQ(std::count(headingOnly.begin(), headingOnly.end(), '\n'), 5);
  // A count of 0 gives no output at all, not even the heading.
  EXPECT_TRUE(PrintedListing(list, 0).Empty());
  EXPECT_EQ(PrintedListing(list, 0).CodePageBytes(), "");
}

// A name's bytes are code-page characters, whatever their value: only the
// listing's own line ends and form feeds are control bytes for a spooler,
// while the printer file gets every byte as it is.
TEST(PrintedListingTest, ANameGoesToTheSpoolerAsTheCharactersItShowsOnTheScreen) {
  ItemList list;
  // The literal is split after \x0C because the b of "break" is a hexadecimal digit and would
  // otherwise become part of the escape.
  testing::FillList(list, {Item("Caf\x82", 1), Item("Page\x0C" "break", 1), Item("Esc\x1B[2J", 2)});
  const std::string spooled = PrintedListing(list, 3).SpoolerText();
  EXPECT_NE(spooled.find(std::string(29, ' ') + "Caf\u00E9" + std::string(13, '.') + "1\r\n"), std::string::npos);
  EXPECT_NE(spooled.find("Page\u2640break"), std::string::npos) << "0x0C is the sign it shows, not a form feed";
  EXPECT_NE(spooled.find("Esc\u2190[2J"), std::string::npos);
  // Three items fit on one page, so a form feed could only come from a name.
  EXPECT_EQ(std::count(spooled.begin(), spooled.end(), '\f'), 0);
  EXPECT_EQ(spooled.find('\x1B'), std::string::npos);

  const std::string file = PrintedListing(list, 3).CodePageBytes();
  EXPECT_NE(file.find("Caf\x82......"), std::string::npos);
  EXPECT_NE(file.find("Page\x0C" "break"), std::string::npos);
}

}  // namespace
}  // namespace basket

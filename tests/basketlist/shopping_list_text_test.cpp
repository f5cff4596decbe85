/*
 * Feeds shopping lists held in strings to ReadShoppingList and checks which lines become items,
 * under which line numbers, and which texts are refused. Accepted texts go through Read, which
 * boils the result down to pairs of line and name, and refused ones through FailureOf, which gives
 * the message. The later tests build lists of MaxItems lines to check the limit and how ticked
 * lines count towards it.
 */
#include "basketlist/reading/shopping_list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/text/command_failure.h"
#include "items/item_rec.h"

namespace basket::basketlist {
namespace {

using Entries = std::vector<std::pair<int, std::u32string>>;

// Takes the first of the readings tried for each item, so a list mark still shows in the name.
// Each item must have at least one reading, as front() has no meaning on an empty list.
Entries Read(const std::string& text) {
  Entries entries;
  for (const ListedItem& item : ReadShoppingList(text, "list.txt").items) {
    entries.emplace_back(item.line, item.readings.tried.front().name);
  }
  return entries;
}

// The closing "no failure" makes a text that was wrongly accepted fail the comparison with a plain
// message.
std::string FailureOf(const std::string& text, TickedLines ticked = TickedLines::kLeftOut) {
  try {
    (void)ReadShoppingList(text, "list.txt", ticked);
  } catch (const CommandFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(ShoppingListTextTest, OneItemALineWithBlanksCommentsAndEmptyLinesLeftOut) {
  EXPECT_EQ(Read("Milk\r\n\r\n  # a comment\n\t Green  tea \t\rEggs"),
            (Entries{{1, U"Milk"}, {4, U"Green  tea"}, {5, U"Eggs"}}));
  EXPECT_EQ(Read("Milk #2\n#Bread\n"), (Entries{{1, U"Milk #2"}}));
  EXPECT_EQ(Read(""), Entries{});
  EXPECT_EQ(Read("\n \n"), Entries{});
}

TEST(ShoppingListTextTest, MarksAloneAndTheNoteOfAnEmptyListingAreNoItems) {
  EXPECT_EQ(Read("- [ ]\n-\n* [x]\n1.\nNo items.\n- No items.\nMilk\n"), (Entries{{6, U"- No items."}, {7, U"Milk"}}));
}

TEST(ShoppingListTextTest, AByteOrderMarkIsNoPartOfTheFirstItem) {
  EXPECT_EQ(Read("\xEF\xBB\xBFMilk\n"), (Entries{{1, U"Milk"}}));
}

TEST(ShoppingListTextTest, Utf8IsDecodedAndControlCharactersShowAsGlyphs) {
  EXPECT_EQ(Read("Caf\xC3\xA9\n\x1B[2Jwipe\n"), (Entries{{1, U"Caf\u00E9"}, {2, U"\u2190[2Jwipe"}}));
}

TEST(ShoppingListTextTest, TextThatIsNotUtf8IsRefusedWithItsLine) {
  EXPECT_EQ(FailureOf("Milk\nCaf\xE9\n"), "basketlist: list.txt: line 2: not UTF-8 text");
}

TEST(ShoppingListTextTest, HoldsAsManyItemsAsTheProgramsShoppingList) {
  std::string text;
  for (int i = 1; i <= MaxItems; ++i) text += "Item " + std::to_string(i) + "\n";
  EXPECT_EQ(Read(text).size(), static_cast<std::size_t>(MaxItems));
  EXPECT_EQ(FailureOf("# header\n" + text + "One more\n"),
            "basketlist: list.txt: line 302: more than 300 items, which is all a shopping list holds");
}

// Ticked lines left out are counted, and take no room of the list's.
TEST(ShoppingListTextTest, TickedLinesLeftOutAreCountedAndHoldNoPlace) {
  std::string text;
  for (int i = 1; i <= MaxItems; ++i) text += "Item " + std::to_string(i) + "\n";
  text += "- [x] Bought\n[X] Bought too\n";
  const ListedItems list = ReadShoppingList(text, "list.txt");
  EXPECT_EQ(list.items.size(), static_cast<std::size_t>(MaxItems));
  EXPECT_EQ(list.ticked, 2);
  EXPECT_EQ(FailureOf(text, TickedLines::kListed),
            "basketlist: list.txt: line 301: more than 300 items, which is all a shopping list holds");
  // Ticked lines that are listed as items are not counted as left out.
  EXPECT_EQ(ReadShoppingList("- [x] Bought\n", "list.txt", TickedLines::kListed).ticked, 0);
}

}  // namespace
}  // namespace basket::basketlist

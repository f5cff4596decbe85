/*
 * Checks the bounds and the storage of item lists, whose slots are numbered from 1 to MaxItems.
 * Items go in through the mutable subscript and are read back through both it and the const one,
 * and the two are held to the same range. The last test fills one list of an ItemLists pair and
 * then looks for damage in the other.
 */
#include "items/item_list.h"

#include <gtest/gtest.h>

#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;

TEST(ItemListTest, SlotsOneToMaxItemsHoldTheirOwnItems) {
  ItemList list;
  list[1] = Item("first", 1);
  list[MaxItems] = Item("last", -1);
  EXPECT_EQ(list[1], Item("first", 1));
  EXPECT_EQ(list[MaxItems], Item("last", -1));
  EXPECT_EQ(list[2], Item("", 0));

  const ItemList& constant = list;
  EXPECT_EQ(constant[MaxItems].Aisle, -1);
}

TEST(ItemListTest, NoSlotOutsideOneToMaxItems) {
  ItemList list;
  // 0 and MaxItems + 1 are the nearest misses; 32767 and -32768 are the ends of the 16-bit range.
  for (int index : {0, -1, MaxItems + 1, 32767, -32768}) {
    EXPECT_FALSE(ItemList::HoldsSlot(index)) << index;
    EXPECT_THROW((void)list[index], std::out_of_range) << index;
    const ItemList& constant = list;
    EXPECT_THROW((void)constant[index], std::out_of_range) << index;
  }
  EXPECT_TRUE(ItemList::HoldsSlot(1));
  EXPECT_TRUE(ItemList::HoldsSlot(MaxItems));
}

TEST(ItemListTest, ItemNamesKeepTheirFirstFifteenCharacters) {
  // The text has 25 characters and the comma is the 15th, so the rest is dropped without an error.
  ItemRec item = Item("Strawberry jam, low sugar", 3);
  EXPECT_EQ(item.Name.str(), "Strawberry jam,");
}

// Filling every slot of either list leaves every slot of the other empty: no
// slot of one list lies in the other, whichever list is written.
TEST(ItemListTest, TheTwoListsAreSeparate) {
  for (const bool fillMaster : {true, false}) {
    ItemLists lists;
    ItemList& filled = fillMaster ? lists.MasterList : lists.ShoppingList;
    const ItemList& other = fillMaster ? lists.ShoppingList : lists.MasterList;
    for (int i = 1; i <= MaxItems; ++i) filled[i] = Item("Filled", static_cast<std::int16_t>(i));
    int touched = 0;
    for (int i = 1; i <= MaxItems; ++i) touched += other[i] == Item("", 0) ? 0 : 1;
    EXPECT_EQ(touched, 0) << (fillMaster ? "the master list reached into the shopping list"
                                         : "the shopping list reached into the master list");
  }
}

}  // namespace
}  // namespace basket

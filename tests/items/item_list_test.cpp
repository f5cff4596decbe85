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
  ItemRec item = Item("Strawberry jam, low sugar", 3);
  EXPECT_EQ(item.Name.str(), "Strawberry jam,");
}

TEST(ItemListTest, TheTwoListsAreSeparate) {
  ItemLists lists;
  lists.MasterList[1] = Item("Milk", 3);
  lists.ShoppingList[1] = Item("Bread", 5);
  EXPECT_EQ(lists.MasterList[1], Item("Milk", 3));
  EXPECT_EQ(lists.ShoppingList[1], Item("Bread", 5));
}

}  // namespace
}  // namespace basket

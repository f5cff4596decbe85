// add, set, rename and remove: each on a copy of the sample store, compared
// byte for byte with what the full-screen program's editing menu writes for
// the same change typed at it; then what they refuse, and when they leave
// the file untouched.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"
#include "support/screen_fixture.h"
#include "support/unprivileged_user.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

// Reads the sample store from the source tree. The tests work on copies of these bytes, so the
// file itself stays as it is for the next case.
std::string SampleBytes() {
  return basket::testing::ReadBytes(std::filesystem::path(BASKET_SOURCE_DIR) / "data/Sample.DAT");
}

// One change said in two ways: as command lines and as keys. The keys leave out the way into and
// out of the editing menu, which EditedByTheProgram adds.
struct AgreementCase {
  std::string label;
  std::vector<std::vector<std::string>> commands;  // basketlist's words, run one after the other
  std::string typed;  // at the program's editing menu, after "3" and "Sample" at the main menu
  friend void PrintTo(const AgreementCase& each, std::ostream* os) { *os << each.label; }
};

// The full-screen program on a copy of the sample store, the keys typed from
// its main menu: Edit a Current List, the store's name, the editing, then
// Q twice, back to the main menu and out.
class EditingMenuAgreementTest : public basket::testing::ScreenFixture,
                                 public ::testing::WithParamInterface<AgreementCase> {
 protected:
  // Puts a fresh sample store in the fixture's folder, plays the keys and gives back the file's
  // bytes afterwards.
  std::string EditedByTheProgram(const std::string& typed) {
    PutStore("Sample.DAT", SampleBytes());
    // All the keys are queued before Run starts, so the script has to match the program's prompts
    // exactly; nothing can be typed in answer to what the screen shows.
    keys.PushKeys("3Sample\r" + typed + "QQ");
    EXPECT_EQ(program.Run(), 0);
    // Keys left over would mean that the program ended before the script did, and the bytes
    // compared would not be those of the whole edit.
    EXPECT_EQ(keys.PendingKeys(), 0u);
    return StoreBytes("Sample.DAT");
  }
};

TEST_P(EditingMenuAgreementTest, WritesWhatTheEditingMenuWrites) {
  const AgreementCase& c = GetParam();
  // basketlist works in a folder of its own, apart from the program's, so neither side sees the
  // other's changes. The commands of a case share it and build on each other.
  const StoreFolder byBasketlist({{"Sample.DAT", SampleBytes()}});
  for (const std::vector<std::string>& words : c.commands) {
    const Outcome outcome = byBasketlist.Run(words);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  }
  const std::string byTheProgram = EditedByTheProgram(c.typed);
  // Without this check a case in which both sides did nothing would pass.
  EXPECT_NE(byTheProgram, SampleBytes()) << "the case changes nothing";
  EXPECT_EQ(byBasketlist.Read("Sample.DAT"), byTheProgram);
}

// In the keys, 1 adds, 2 changes and 3 removes, and an empty entry at the end stops the editing. A
// change asks for the item, its new name and its aisle, so the cases for set type the old name
// again and those for rename the old aisle: Milk's 3, Tea's 7. These values come from the sample
// store and must follow it if it changes. Long names are typed in full, to compare where each side
// cuts them.
INSTANTIATE_TEST_SUITE_P(
    SampleStore, EditingMenuAgreementTest,
    ::testing::Values(
        AgreementCase{"Add", {{"add", "Sample", "Oat milk", "7"}}, "1Oat milk\r7\r\r"},
        AgreementCase{"AddANegativeAisle", {{"add", "Sample", "Ice", "-2"}}, "1Ice\r-2\r\r"},
        AgreementCase{"AddANameTheStoreHas", {{"add", "Sample", "Milk", "9"}}, "1Milk\r9\r\r"},
        AgreementCase{"AddALongNameCut", {{"add", "Sample", "Strawberry milkshake", "5"}},
                      "1Strawberry milkshake\r5\r\r"},
        AgreementCase{"AddThree",
                      {{"add", "Sample", "Eggs", "4"}, {"add", "Sample", "Jam", "2"}, {"add", "Sample", "Soap", "12"}},
                      "1Eggs\r4\rJam\r2\rSoap\r12\r\r"},
        AgreementCase{"Set", {{"set", "Sample", "Milk", "4"}}, "2Milk\rMilk\r4\r\r"},
        AgreementCase{"SetANegativeAisle", {{"set", "Sample", "Milk", "-2"}}, "2Milk\rMilk\r-2\r\r"},
        AgreementCase{"Rename", {{"rename", "Sample", "Milk", "Whole milk"}}, "2Milk\rWhole milk\r3\r\r"},
        AgreementCase{"RenameToAnotherItemsName", {{"rename", "Sample", "Milk", "Butter"}}, "2Milk\rButter\r3\r\r"},
        AgreementCase{"RenameToALongNameCut", {{"rename", "Sample", "Tea", "Earl Grey tea leaves"}},
                      "2Tea\rEarl Grey tea leaves\r7\r\r"},
        AgreementCase{"Remove", {{"remove", "Sample", "Milk"}}, "3Milk\r\r"},
        AgreementCase{"RemoveTheFirstItem", {{"remove", "Sample", "Frozen peas"}}, "3Frozen peas\r\r"},
        AgreementCase{"RemoveTheLastItem", {{"remove", "Sample", "Spaghetti"}}, "3Spaghetti\r\r"},
        // A name the store has twice: the first of them is the one changed.
        AgreementCase{"TheFirstOfTwoNames",
                      {{"add", "Sample", "Milk", "9"}, {"set", "Sample", "Milk", "1"}, {"remove", "Sample", "Milk"}},
                      "1Milk\r9\r\r2Milk\rMilk\r1\r\r3Milk\r\r"},
        AgreementCase{"ANameTypedLongFindsItsFirstFifteen",
                      {{"add", "Sample", "Chocolate chips", "6"}, {"set", "Sample", "Chocolate chips cookies", "8"}},
                      "1Chocolate chips\r6\r\r2Chocolate chips cookies\rChocolate chips\r8\r\r"}),
    basket::testing::CaseLabel());

// Two stores: a name in other capitals or with a blank around it is no
// match, as at the editing menu.
class StoreEditingTest : public ::testing::Test {
 protected:
  // Milk is there twice with Bread between, so a test can tell whether the first was changed. This
  // member must stay above folder, which is built from it; members are initialised in the order
  // they are declared.
  const std::string kShop = DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Milk", 7}});
  StoreFolder folder{{{"Shop.DAT", kShop}}};
};

TEST_F(StoreEditingTest, ANameNotFoundIsStatus1WithCloseNamesAndTheFileUnchanged) {
  // All three commands look the item up by its exact name. "milk" brings up Milk as a suggestion
  // but changes nothing.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"set", "Shop", "milk", "4"}, {"rename", "Shop", "milk", "Oat milk"}, {"remove", "Shop", "milk"}}) {
    EXPECT_EQ(folder.Run(words), (Outcome{1, "", "basketlist: Shop: no item \"milk\" (maybe: Milk)\n"})) << words[0];
  }
  EXPECT_EQ(folder.Run({"remove", "Shop", "Milk "}),
            (Outcome{1, "", "basketlist: Shop: no item \"Milk \" (maybe: Milk)\n"}));
  EXPECT_EQ(folder.Run({"remove", "Shop", "Jam"}), (Outcome{1, "", "basketlist: Shop: no item \"Jam\"\n"}));
  // A name with a character outside the code page can't be in any store, so looking for it is a
  // plain miss with status 1. Adding such a name is an error with status 2.
  EXPECT_EQ(folder.Run({"remove", "Shop", "\xE2\x82\xAC"}), (Outcome{1, "", "basketlist: Shop: no item \"\xE2\x82\xAC\"\n"}));
  EXPECT_EQ(folder.Read("Shop.DAT"), kShop);
}

TEST_F(StoreEditingTest, AnOperandAfterTheStoreMayBeginWithADash) {
  EXPECT_EQ(folder.Run({"add", "Shop", "-20% soap", "-3"}), (Outcome{0, "", ""}));
  // The complaint is about the aisle, not about an unknown option, which shows that "--5" was
  // taken as an operand.
  EXPECT_EQ(folder.Run({"set", "Shop", "Milk", "--5"}),
            (Outcome{2, "", "basketlist: the aisle \"--5\" is not a whole number\n"}));
  EXPECT_EQ(folder.Run({"set", "Shop", "-20% soap", "-4"}), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("Shop.DAT"), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"-20% soap", -4}}));
}

TEST_F(StoreEditingTest, TheFileIsWrittenOnlyWhenSomethingChanged) {
  // LF line ends, which any save would turn into CR LF.
  const std::string byHand = "2\n \nMilk           3\nBread          1\n";
  folder.Add("Hand.DAT", byHand);
  // Aisle 3 is what Milk already has, so there is nothing to save.
  EXPECT_EQ(folder.Run({"set", "Hand", "Milk", "3"}), (Outcome{0, "", ""}));
  // Trailing blanks are the same as the padding of the stored name, so this rename changes nothing
  // either.
  EXPECT_EQ(folder.Run({"rename", "Hand", "Milk", "Milk   "}), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("Hand.DAT"), byHand);
  EXPECT_EQ(folder.Run({"set", "Hand", "Milk", "4"}), (Outcome{0, "", ""}));
  // A real change rewrites the whole file, so the Bread line gets CR LF too though its item is the
  // same.
  EXPECT_EQ(folder.Read("Hand.DAT"), DataFileBytes({{"Milk", 4}, {"Bread", 1}}));
}

// A name is cut, and the cut noted, only past 15 characters (not bytes: a
// letter of the code page beyond ASCII is two in UTF-8).
TEST_F(StoreEditingTest, ANameIsCutAndNotedOnlyPastFifteenCharacters) {
  struct NameCase {
    std::vector<std::string> words;
    std::string note;
  };
  // The cases run in order on one store: the last two change and remove items that earlier ones
  // added. The name with accents has 15 characters in 18 bytes, so a count of bytes would cut it.
  // Its e is written \x65 because a plain e would be read as part of the hex escape before it.
  for (const NameCase& c : std::vector<NameCase>{
           {{"add", "Shop", "Fourteen chars", "1"}, ""},
           {{"add", "Shop", "Exactly fifteen", "2"}, ""},
           {{"add", "Shop", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 xx", "3"}, ""},
           {{"add", "Shop", "Exactly sixteen!", "4"},
            "basketlist: \"Exactly sixteen!\" is taken as its first 15 characters, \"Exactly sixteen\"\n"},
           {{"add", "Shop", "Strawberry milkshake", "5"},
            "basketlist: \"Strawberry milkshake\" is taken as its first 15 characters, \"Strawberry milk\"\n"},
           {{"set", "Shop", "Exactly fifteen", "6"}, ""},
           {{"remove", "Shop", "Fourteen chars"}, ""}}) {
    EXPECT_EQ(folder.Run(c.words), (Outcome{0, "", c.note})) << c.words[2];
  }
  // The accented letters are one byte each in the file. "Exactly fifteen" has aisle 6 from the
  // later set, and "Fourteen chars" is gone.
  EXPECT_EQ(folder.Read("Shop.DAT"), DataFileBytes({{"Milk", 3},
                                                    {"Bread", 1},
                                                    {"Milk", 7},
                                                    {"Exactly fifteen", 6},
                                                    {"Cr\x8Ame br\x96l\x82\x65 xx", 3},
                                                    {"Exactly sixteen", 4},
                                                    {"Strawberry milk", 5}}));
}

TEST_F(StoreEditingTest, WhatCannotBeAnItemIsRefusedAndNothingWritten) {
  struct Refusal {
    std::vector<std::string> words;
    std::string message;
  };
  // Blanks alone count as no name. A line feed is shown as the glyph ◙, so the message stays on
  // one line. 32768 is one past the highest aisle. Each refusal has status 2, unlike a name that
  // is merely not found.
  for (const Refusal& refusal : std::vector<Refusal>{
           {{"add", "Shop", "", "3"}, "no item name"},
           {{"add", "Shop", "   ", "3"}, "no item name"},
           {{"rename", "Shop", "Milk", ""}, "no item name"},
           {{"add", "Shop", "Euro \xE2\x82\xAC", "3"}, "\"Euro \xE2\x82\xAC\" has '\xE2\x82\xAC', which the code page lacks"},
           {{"add", "Shop", "Two\nlines", "3"}, "\"Two\xE2\x97\x99lines\" has '\xE2\x97\x99', which the code page lacks"},
           {{"add", "Shop", "Caf\xE9", "3"}, "an item name that is not UTF-8 text"},
           {{"add", "Shop", "Jam", "three"}, "the aisle \"three\" is not a whole number"},
           {{"add", "Shop", "Jam", "32768"}, "the aisle 32768 is outside -32768..32767"},
           {{"set", "Shop", "Milk", "3.5"}, "the aisle \"3.5\" is not a whole number"},
           {{"set", "Shop", "Milk", ""}, "the aisle \"\" is not a whole number"},
           {{"add", "Nowhere", "Jam", "3"}, "Nowhere: no such store in " + folder.Path()}}) {
    EXPECT_EQ(folder.Run(refusal.words), (Outcome{2, "", "basketlist: " + refusal.message + "\n"})) << refusal.words[2];
  }
  EXPECT_EQ(folder.Read("Shop.DAT"), kShop);
  // Adding to the unknown store Nowhere must not create a file for it.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
}

TEST_F(StoreEditingTest, AWholeNumberWithAZeroFractionIsThatNumber) {
  // 2.0 is taken as 2, whereas 3.5 is refused in the test above.
  EXPECT_EQ(folder.Run({"set", "Shop", "Bread", "2.0"}), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("Shop.DAT"), DataFileBytes({{"Milk", 3}, {"Bread", 2}, {"Milk", 7}}));
}

TEST_F(StoreEditingTest, AFullStoreTakesNoMoreItems) {
  std::vector<std::pair<std::string, int>> items;
  // 300 items is exactly the limit, so the next one is the first to be refused.
  for (int i = 1; i <= 300; ++i) items.emplace_back("Item " + std::to_string(i), 1);
  folder.Add("Full.DAT", DataFileBytes(items));
  EXPECT_EQ(folder.Run({"add", "Full", "Jam", "3"}),
            (Outcome{2, "", "basketlist: Full: holds 300 items, which is all a store holds\n"}));
  EXPECT_EQ(folder.Read("Full.DAT"), DataFileBytes(items));
  // Removing one item makes room for one. The removed item was the last, so Jam takes its place
  // and the expected list differs in its last entry alone.
  EXPECT_EQ(folder.Run({"remove", "Full", "Item 300"}), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Run({"add", "Full", "Jam", "3"}), (Outcome{0, "", ""}));
  items.back() = {"Jam", 3};
  EXPECT_EQ(folder.Read("Full.DAT"), DataFileBytes(items));
}

TEST_F(StoreEditingTest, AStoreThatCannotBeWrittenIsRefusedWithTheSystemsReason) {
  std::string whyNot;
  // Root may write to a file whatever its mode, so the refusal can be seen only as an ordinary
  // user. Where none can be had, the test is skipped with the reason.
  const std::optional<basket::testing::UnprivilegedUser> user = basket::testing::UnprivilegedUser::Find(whyNot);
  if (!user) GTEST_SKIP() << whyNot;
  // The user's own folder; a write-protected store in it.
  const std::filesystem::path shop = folder / "Shop.DAT";
  // Handing over the folder as well as the store leaves the user free to create files there. The
  // refusal must then come from the store's own mode.
  if (user->OthersCanBeMade()) {
    ASSERT_EQ(::chown(folder.Path().c_str(), user->Uid(), user->Gid()), 0);
    ASSERT_EQ(::chown(shop.c_str(), user->Uid(), user->Gid()), 0);
  }
  // Mode 0444 takes the write permission from the owner too.
  ASSERT_EQ(::chmod(shop.c_str(), 0444), 0);
  const std::string expected = "basketlist: " + shop.string() + ": cannot be written: Permission denied (run-time error 5)\n";
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"add", "Shop", "Jam", "2"}, {"set", "Shop", "Milk", "4"}, {"rename", "Shop", "Milk", "Oat milk"},
           {"remove", "Shop", "Milk"}}) {
    // The body answers with a number, 0 for the expected outcome and 1 for another, and prints an
    // unexpected outcome itself, so the check outside needs just that number.
    const int seen = user->Run([&] {
      const Outcome outcome = folder.Run(words);
      if (outcome == Outcome{2, "", expected}) return 0;
      PrintTo(outcome, &std::cerr);
      return 1;
    });
    EXPECT_EQ(seen, 0) << words[0] << ": not refused with " << expected;
  }
  EXPECT_EQ(folder.Read("Shop.DAT"), kShop);
  // A refused save must leave no second file in the folder.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
}

}  // namespace
}  // namespace basket::basketlist

// The stores' files through the real program on a terminal: a store typed in
// with choice 4 is written in the data file format and found again by choice 2
// (a name with an accent too, spelt in UTF-8 on disk), choice 4 asks before it
// replaces a store, a save that fails asks to try again, and the sample store
// is listed on the screen and printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc_colour.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

using StoreFiles = SessionTest;

TEST_F(StoreFiles, ANewStoreIsWrittenByteForByteAndFoundAgain) {
  Enter("4");
  ASSERT_TRUE(Screen().Shows("Enter the Name of the DataFile to be Used")) << Screen().Dump();
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows("ITEM  :")) << Screen().Dump();
  Enter("Milk\r3\rBread\r-1\r\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  EXPECT_EQ(FileBytes(directory_.Path() / "Corner.DAT"), "2\r\n \r\nMilk           3\r\nBread          -1\r\n");

  Enter("2");
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows("Output to (S)creen or (P)rinter?")) << Screen().Dump();
  Enter("s");
  EXPECT_EQ(Row(5), ListedLine("Bread", -1));
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), ListedLine("Milk", 3));
  Enter("\r");
  ASSERT_TRUE(Screen().Shows("View List Again [Y/N]")) << Screen().Dump();
  Enter("n");
  ExpectQuitCleanly();
}

TEST_F(StoreFiles, AStoreNameWithAnAccentIsSpeltInUtf8OnDiskAndFoundAgain) {
  Enter("4");
  Enter("Caf\xC3\xA9\r");  // typed on a UTF-8 terminal
  ASSERT_TRUE(Screen().Shows("ITEM  :")) << Screen().Dump();
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  EXPECT_EQ(FileBytes(directory_.Path() / "Caf\xC3\xA9.DAT"), "1\r\n \r\nTea            4\r\n");

  Enter("2");
  Enter("Caf\xC3\xA9\r");
  ASSERT_TRUE(Screen().Shows("Output to (S)creen or (P)rinter?")) << Screen().Dump();
  Enter("s");
  EXPECT_EQ(Row(5), ListedLine("Tea", 4));
  Enter("\r");
  Enter("n");
  ExpectQuitCleanly();
}

TEST_F(StoreFiles, ANewListAsksBeforeReplacingAStore) {
  const std::string before = "1\r\n \r\nMilk           3\r\n";
  std::ofstream(directory_.Path() / "Corner.DAT", std::ios::binary) << before;
  Enter("4");
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows("    The DataFile exists. Replace it? [Y/N]")) << Screen().Dump();
  Enter("n");
  EXPECT_FALSE(Screen().Shows("Replace it?")) << Screen().Dump();
  EXPECT_TRUE(Screen().Shows("Enter the Name of the DataFile to be Used")) << Screen().Dump();
  EXPECT_EQ(FileBytes(directory_.Path() / "Corner.DAT"), before);

  Enter("Corner\r");
  Enter("y");
  ASSERT_TRUE(Screen().Shows("ITEM  :")) << Screen().Dump();
  Enter("\r");
  ExpectQuitCleanly();
  EXPECT_EQ(FileBytes(directory_.Path() / "Corner.DAT"), "0\r\n \r\n");
}

// The store's file gives way to a folder while the editing menu waits: the
// deletion's save fails, says why in its window, and once the folder is gone
// and the user answers Y, asks about the store that is gone and saves it again
// on R.
TEST_F(StoreFiles, AFailedSaveSaysWhyAndTryingAgainSavesTheList) {
  const std::filesystem::path store = directory_.Path() / "Corner.DAT";
  std::ofstream(store, std::ios::binary) << "2\r\n \r\nMilk           3\r\nBread          1\r\n";
  Enter("3");
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows("Your Selection -->")) << Screen().Dump();
  std::filesystem::remove(store);
  std::filesystem::create_directory(store);
  Enter("3");
  Enter("Milk\r\r");
  ASSERT_TRUE(Screen().Shows("    Save error 5")) << Screen().Dump();
  EXPECT_EQ(Screen().Text(13, 22, 37), "    (Is a directory)                 ");
  EXPECT_EQ(Screen().Text(14, 22, 37), "    Not saved. Try again? [Y/N]      ");
  EXPECT_EQ(Screen().PcForeground(12, 26), pc::kLightRed);
  EXPECT_EQ(Screen().PcForeground(14, 26), pc::kWhite);

  std::filesystem::remove(store);
  Enter("y");
  ASSERT_TRUE(Screen().Shows("cannot be read as a list now: it is gone.")) << Screen().Dump();
  EXPECT_FALSE(std::filesystem::exists(store)) << "nothing written before the user's word";
  Enter("r");
  ASSERT_TRUE(Screen().Shows("Your Selection -->")) << Screen().Dump();
  EXPECT_EQ(FileBytes(store), "1\r\n \r\nBread          1\r\n");
  Enter("q");
  ExpectQuitCleanly();
}

// A new list has nothing to keep its items but the file: a failed save given
// up, and its items agreed to be dropped, ends the program with its run-time
// error.
TEST_F(StoreFiles, GivingUpAFailedSaveOfANewListEndsTheProgramWithItsRunTimeError) {
  const std::filesystem::path store = directory_.Path() / "Corner.DAT";
  Enter("4");
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows(" NEW FILE CREATION ")) << Screen().Dump();
  std::filesystem::create_directory(store);
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(session_.WaitForText("Not saved. Try again? [Y/N]")) << Screen().Dump();
  session_.Type("n");
  ASSERT_TRUE(session_.WaitForText("Not saved yet: the item you")) << Screen().Dump();
  session_.Type("y");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 5);
  EXPECT_TRUE(Screen().Shows("Runtime error 5 at SaveDataFile.")) << Screen().Dump();
  EXPECT_TRUE(std::filesystem::is_directory(store));
}

// The editing menu keeps what the user changed: a failed save given up
// leaves it unsaved, and the next save, once the store is mended, takes it.
TEST_F(StoreFiles, GivingUpAFailedSaveInTheEditingMenuKeepsTheChange) {
  const std::filesystem::path store = directory_.Path() / "Corner.DAT";
  const std::string loaded = "1\r\n \r\nMilk           3\r\n";
  std::ofstream(store, std::ios::binary) << loaded;
  Enter("3");
  Enter("Corner\r");
  ASSERT_TRUE(Screen().Shows("Your Selection -->")) << Screen().Dump();
  std::filesystem::remove(store);
  std::filesystem::create_directory(store);
  Enter("1");
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(session_.WaitForText("Not saved. Try again? [Y/N]")) << Screen().Dump();
  session_.Type("n");
  ASSERT_TRUE(session_.WaitForText("1 change not saved")) << Screen().Dump();
  EXPECT_TRUE(session_.Running());
  std::filesystem::remove(store);
  std::ofstream(store, std::ios::binary) << loaded;
  Enter("1\r");
  ASSERT_TRUE(session_.WaitUntil([](const VirtualTerminal& screen) { return !screen.Shows("not saved"); }))
      << Screen().Dump();
  EXPECT_EQ(FileBytes(store), "2\r\n \r\nMilk           3\r\nTea            4\r\n");
  Enter("q");
  ExpectQuitCleanly();
}

TEST_F(StoreFiles, TheSampleStoreIsListedOnTheScreenAndPrinted) {
  std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory_.Path() / "Sample.DAT");
  const std::string sampleBefore = FileBytes(directory_.Path() / "Sample.DAT");
  Enter("2");
  Enter("Sample\r");
  Enter("s");

  // The first page: the heading, then the first aisle's items in yellow with
  // white dots, from column 30, the aisle under its heading.
  EXPECT_EQ(Row(1), "                             Basketnavigator v2.0");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "                             Item           Aisle");
  EXPECT_EQ(Row(4), "                             --------------------");
  EXPECT_EQ(Screen().Text(25, 70, 7), "<ENTER>");
  EXPECT_EQ(Screen().PcForeground(1, 30), pc::kWhite);
  EXPECT_EQ(Screen().PcForeground(25, 70), pc::kWhite);
  int listedRows = 0;
  for (int row = 5; row <= 24; ++row) {
    const std::string text = Row(row);
    if (text.empty()) continue;
    ++listedRows;
    const std::size_t dots = text.find('.', 29);
    ASSERT_NE(dots, std::string::npos) << text;
    EXPECT_EQ(text.find_first_not_of(' '), 29u) << text;
    EXPECT_EQ(text.find_first_not_of('.', dots), 46u) << "the aisle starts in column 47: " << text;
    EXPECT_EQ(Screen().PcForeground(row, 30), pc::kYellow) << text;
    EXPECT_EQ(Screen().PcForeground(row, static_cast<int>(dots) + 1), pc::kWhite) << text;
    EXPECT_EQ(Screen().PcForeground(row, 47), pc::kYellow) << text;
  }
  EXPECT_GE(listedRows, 15);
  const std::string firstListed = Row(5);
  EXPECT_EQ(firstListed.substr(46), "1") << "the first aisle comes first";

  // Through the other pages to the view-again question.
  for (int page = 0; page < 10 && !Screen().Shows("View List Again"); ++page) Enter("\r");
  ASSERT_TRUE(Screen().Shows("View List Again [Y/N]")) << Screen().Dump();
  EXPECT_FALSE(std::filesystem::exists(directory_.Path() / "LPT1")) << "no printer file unless one prints";

  Enter("y");
  Enter("p");
  ASSERT_TRUE(Screen().Shows("View List Again [Y/N]")) << Screen().Dump();
  const std::string printed = FileBytes(directory_.Path() / "LPT1");
  const std::string heading =
      "\f\r\n"
      "                             Basketnavigator v2.0\r\n"
      "  \r\n"
      "                             Item           Aisle\r\n"
      "                             --------------------\r\n";
  EXPECT_EQ(printed.substr(0, heading.size()), heading);
  EXPECT_EQ(printed.substr(heading.size(), firstListed.size() + 2), firstListed + "\r\n")
      << "the printout begins with the item the screen showed first";
  // Every item of the store is printed once: as many item lines as the file's count.
  std::size_t itemLines = 0;
  for (std::size_t at = 0; (at = printed.find(std::string(29, ' '), at)) != std::string::npos; at += 29) {
    const std::size_t end = printed.find("\r\n", at);
    if (printed.substr(at, end - at).find("..") != std::string::npos) ++itemLines;
  }
  EXPECT_EQ(itemLines, std::stoul(sampleBefore));
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n");
  EXPECT_NE(printed.back(), '\f') << "no closing form feed";
  EXPECT_EQ(printed.find('\t'), std::string::npos);

  Enter("n");
  ExpectQuitCleanly();
  EXPECT_EQ(FileBytes(directory_.Path() / "Sample.DAT"), sampleBefore) << "viewing never writes the store";
}

}  // namespace
}  // namespace basket::e2e

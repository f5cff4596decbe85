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

class StoreFiles : public SessionTest {
 protected:
  // The store loaded into the editing menu, then a folder put in its file's
  // place, so that the next save fails with "Is a directory". The store is
  // loaded once the editing menu waits: only then is it taken away.
  void EditTheStoreThenMakeItAFolder(const std::filesystem::path& store, const std::string& loaded) {
    std::ofstream(store, std::ios::binary) << loaded;
    Enter("3");
    Enter("Corner\r");
    ASSERT_TRUE(AtTheEditingMenu());
    ASSERT_TRUE(Sees("Your Selection -->"));
    std::filesystem::remove(store);
    std::filesystem::create_directory(store);
  }
};

TEST_F(StoreFiles, ANewStoreIsWrittenByteForByteAndFoundAgain) {
  Enter("4");
  ASSERT_TRUE(Sees("Enter the Name of the DataFile to be Used"));
  Enter("Corner\r");
  ASSERT_TRUE(Sees("ITEM  :"));
  Enter("Milk\r3\rBread\r-1\r\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  EXPECT_TRUE(FileHolds(directory_.Path() / "Corner.DAT", "2\r\n \r\nMilk           3\r\nBread          -1\r\n"));

  Enter("2");
  Enter("Corner\r");
  ASSERT_TRUE(Sees("Output to (S)creen or (P)rinter?"));
  Enter("s");
  EXPECT_TRUE(RowReads(5, ListedLine("Bread", -1)));
  EXPECT_TRUE(RowReads(6, ""));
  EXPECT_TRUE(RowReads(7, ListedLine("Milk", 3)));
  Enter("\r");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  Enter("n");
  ExpectQuitCleanly();
}

TEST_F(StoreFiles, AStoreNameWithAnAccentIsSpeltInUtf8OnDiskAndFoundAgain) {
  Enter("4");
  Enter("Caf\xC3\xA9\r");  // typed on a UTF-8 terminal
  ASSERT_TRUE(Sees("ITEM  :"));
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  EXPECT_TRUE(FileHolds(directory_.Path() / "Caf\xC3\xA9.DAT", "1\r\n \r\nTea            4\r\n"));

  Enter("2");
  Enter("Caf\xC3\xA9\r");
  ASSERT_TRUE(Sees("Output to (S)creen or (P)rinter?"));
  Enter("s");
  EXPECT_TRUE(RowReads(5, ListedLine("Tea", 4)));
  Enter("\r");
  Enter("n");
  ExpectQuitCleanly();
}

TEST_F(StoreFiles, ANewListAsksBeforeReplacingAStore) {
  const std::string before = "1\r\n \r\nMilk           3\r\n";
  std::ofstream(directory_.Path() / "Corner.DAT", std::ios::binary) << before;
  Enter("4");
  Enter("Corner\r");
  ASSERT_TRUE(Sees("    The DataFile exists. Replace it? [Y/N]"));
  Enter("n");
  EXPECT_TRUE(NoLongerSees("Replace it?"));
  EXPECT_TRUE(Sees("Enter the Name of the DataFile to be Used"));
  // Read once: N has been dealt with, and the name is asked for again.
  EXPECT_EQ(FileBytes(directory_.Path() / "Corner.DAT"), before);

  Enter("Corner\r");
  ASSERT_TRUE(Sees("Replace it? [Y/N]"));
  Enter("y");
  ASSERT_TRUE(Sees("ITEM  :"));
  Enter("\r");
  ExpectQuitCleanly();
  EXPECT_TRUE(FileHolds(directory_.Path() / "Corner.DAT", "0\r\n \r\n"));
}

// The store's file gives way to a folder while the editing menu waits: the
// deletion's save fails, says why in its window, and once the folder is gone
// and the user answers Y, asks about the store that is gone and saves it again
// on R.
TEST_F(StoreFiles, AFailedSaveSaysWhyAndTryingAgainSavesTheList) {
  const std::filesystem::path store = directory_.Path() / "Corner.DAT";
  ASSERT_NO_FATAL_FAILURE(EditTheStoreThenMakeItAFolder(store, "2\r\n \r\nMilk           3\r\nBread          1\r\n"));
  Enter("3");
  Enter("Milk\r\r");
  ASSERT_TRUE(Sees("    Save error 5"));
  EXPECT_TRUE(CellsRead(13, 22, 37, "    (Is a directory)                 "));
  EXPECT_TRUE(CellsRead(14, 22, 37, "    Not saved. Try again? [Y/N]      "));
  EXPECT_TRUE(ForegroundIs(12, 26, pc::kLightRed));
  EXPECT_TRUE(ForegroundIs(14, 26, pc::kWhite));

  std::filesystem::remove(store);
  Enter("y");
  ASSERT_TRUE(Sees("cannot be read as a list now: it is gone."));
  // Read once: the question is there, and only the user's R may write.
  EXPECT_FALSE(std::filesystem::exists(store)) << "nothing written before the user's word";
  Enter("r");
  ASSERT_TRUE(Sees("Your Selection -->"));
  EXPECT_TRUE(FileHolds(store, "1\r\n \r\nBread          1\r\n"));
  ASSERT_TRUE(AtTheEditingMenu());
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
  ASSERT_TRUE(Sees(" NEW FILE CREATION "));
  std::filesystem::create_directory(store);
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(Sees("Not saved. Try again? [Y/N]"));
  session_.Type("n");
  ASSERT_TRUE(Sees("Not saved yet: the item you"));
  session_.Type("y");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 5);
  EXPECT_TRUE(Sees("Runtime error 5 at SaveDataFile."));
  EXPECT_TRUE(std::filesystem::is_directory(store));
}

// The editing menu keeps what the user changed: a failed save given up
// leaves it unsaved, and the next save, once the store is mended, takes it.
TEST_F(StoreFiles, GivingUpAFailedSaveInTheEditingMenuKeepsTheChange) {
  const std::filesystem::path store = directory_.Path() / "Corner.DAT";
  const std::string loaded = "1\r\n \r\nMilk           3\r\n";
  ASSERT_NO_FATAL_FAILURE(EditTheStoreThenMakeItAFolder(store, loaded));
  Enter("1");
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(Sees("Not saved. Try again? [Y/N]"));
  session_.Type("n");
  ASSERT_TRUE(Sees("1 change not saved"));
  EXPECT_TRUE(session_.Running());
  std::filesystem::remove(store);
  std::ofstream(store, std::ios::binary) << loaded;
  Enter("1\r");
  ASSERT_TRUE(session_.WaitUntil([](const VirtualTerminal& screen) { return !screen.Shows("not saved"); }))
      << Screen().Dump();
  EXPECT_TRUE(FileHolds(store, "2\r\n \r\nMilk           3\r\nTea            4\r\n"));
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
  EXPECT_TRUE(RowReads(1, "                             Basketnavigator v2.0"));
  EXPECT_TRUE(RowReads(2, ""));
  EXPECT_TRUE(RowReads(3, "                             Item           Aisle"));
  EXPECT_TRUE(RowReads(4, "                             --------------------"));
  EXPECT_TRUE(CellsRead(25, 70, 7, "<ENTER>"));
  EXPECT_TRUE(ForegroundIs(1, 30, pc::kWhite));
  EXPECT_TRUE(ForegroundIs(25, 70, pc::kWhite));
  // A page is drawn from the top row down, so with its last row there the
  // rows above it are whole, and are read once.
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

  // Through the other pages to the view-again question, each Enter once the
  // one before has turned the page.
  for (int page = 0; page < 10 && !Screen().Shows("View List Again"); ++page) {
    const ScreenImage shown = Screen().Image();
    Enter("\r");
    ASSERT_TRUE(session_.WaitUntil([&shown](const VirtualTerminal& screen) { return screen.Image() != shown; }))
        << "Enter left the page as it was\n"
        << Screen().Dump();
  }
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  // Read once: the question has come, and nothing was printed on the way.
  EXPECT_FALSE(std::filesystem::exists(directory_.Path() / "LPT1")) << "no printer file unless one prints";

  Enter("y");
  // The question goes with Y, so the one that comes after the printout is new.
  ASSERT_TRUE(Sees("Output to (S)creen or (P)rinter?"));
  Enter("p");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  // Every item of the store is printed once: as many item lines as the file's
  // count. The printout is whole once they are all there.
  const auto itemLinesOf = [](const std::string& printed) {
    std::size_t itemLines = 0;
    for (std::size_t at = 0; (at = printed.find(std::string(29, ' '), at)) != std::string::npos; at += 29) {
      const std::size_t end = printed.find("\r\n", at);
      if (printed.substr(at, end - at).find("..") != std::string::npos) ++itemLines;
    }
    return itemLines;
  };
  EXPECT_TRUE(FileComesTo(directory_.Path() / "LPT1", "hold a line for each of the store's items",
                          [&](const std::string& printed) { return itemLinesOf(printed) == std::stoul(sampleBefore); }));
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
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n");
  EXPECT_NE(printed.back(), '\f') << "no closing form feed";
  EXPECT_EQ(printed.find('\t'), std::string::npos);

  Enter("n");
  ExpectQuitCleanly();
  // Read once: the program has ended.
  EXPECT_EQ(FileBytes(directory_.Path() / "Sample.DAT"), sampleBefore) << "viewing never writes the store";
}

}  // namespace
}  // namespace basket::e2e

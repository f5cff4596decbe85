/*
 * Runs the store name prompt, SelectDataFile, on typed keys and checks the screens it showed and
 * the files it left. A test puts its files in the folder and queues all the typing first, because
 * the call takes its keys from that queue until it returns. Choices 1 to 3 load a store's file and
 * choice 4 creates or replaces one. The screen is recorded once for each wait for a key, so a test
 * finds the wait that shows a text and reads the one after it to see what the next key did. File
 * errors are set up in `files` before the call, and the bytes in the folder are compared after it.
 */
#include "screens/store_selection.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <stdexcept>

#include "support/case_label.h"
#include "support/item_builders.h"
#include "support/left_redo_copy.h"
#include "support/screen_fixture.h"

namespace basket {
namespace {

using testing::TrimmedRow;

// A store's bytes: the item count, a line holding one blank, then a row for each item with its
// name padded to 15 columns and the aisle after it. "Milk" takes 11 blanks, "Bread" takes 10.
constexpr std::string_view kTwoItems = "2\r\n \r\nMilk           3\r\nBread          1\r\n";
constexpr std::string_view kOneItem = "1\r\n \r\nTea            4\r\n";

class StoreSelectionTest : public testing::ScreenFixture {
 protected:
  // The rows of window 3's text region (columns 16 to 64, rows 11 to 14).
  static std::vector<std::string> PromptRows(const ScreenMemory& screen) {
    return testing::Rectangle(screen, 16, 11, 64, 14);
  }
  static std::vector<std::string> FreshPrompt() {
    // Rows 11 to 14 with nothing typed yet. The last one is where messages and the replace
    // question appear, so comparing all four rows also shows that no message is left standing.
    return {"", "    Enter the Name of the DataFile to be Used", "    (Ex : Sample not Sample.Dat :", ""};
  }
  // A save of Shop cut short after its copy was written, whose finish now
  // finds the disk full; it was saving `saved`.
  void LeaveAHalfSavedStoreOnAFullDisk(std::string_view saved) {
    // The state folder has to be set before the redo copy is left, as a FaultyFileSystem has none
    // by default.
    files.SetStateFolder(folder / "state" / "basketnavigator");
    PutStore("Shop.DAT", kTwoItems);
    testing::LeaveRedoCopy(files, folder / "Shop.DAT", kTwoItems, saved);
    // FailOn fails one call unless told otherwise, so only the next reservation finds the disk
    // full. A second load in the same test gets its space.
    files.FailOn(testing::FileCall::kFallocate, ENOSPC);
  }
  // Choice 2 on a loaded store: the viewer question, the screen listing, no
  // second look.
  void ViewOnScreen() {
    keys.PushKey('S');
    keys.PushLine("");
    keys.PushKey('N');
  }
};

TEST_F(StoreSelectionTest, ThePromptWaitsAfterItsTextAndTheTypingIsYellow) {
  // No file is named Sam, so the first Enter brings the prompt back and the second, on an empty
  // name, leaves it.
  keys.PushKeys("Sam");
  keys.PushLine("");
  keys.PushLine("");
  SelectDataFile(app, '2');
  EXPECT_EQ(PromptRows(ShownAt(0)), FreshPrompt());
  // The prompt text starts at column 20 and is 29 characters long, so it ends at column 48. One
  // blank follows at 49, and typing starts at 50.
  EXPECT_EQ(keys.Frames()[0].cursor, (CursorState{50, 13, true}));
  const ScreenMemory& typed = FirstShowing("Sample.Dat : Sam");
  EXPECT_EQ(TrimmedRow(typed, 13, 16, 64), "    (Ex : Sample not Sample.Dat : Sam");
  EXPECT_EQ(testing::ColourAt(typed, 50, 13), 14);
  EXPECT_EQ(testing::ColourAt(typed, 20, 12), 15);
}

TEST_F(StoreSelectionTest, AnEmptyNameReturnsForEveryChoiceWithoutTouchingAFile) {
  PutStore("Shop.DAT", kTwoItems);
  // One Enter is queued for each choice. No key left over and the window closed show that the
  // empty name was taken as the way out.
  for (char choice : {'1', '2', '3', '4'}) {
    keys.PushLine("");
    SelectDataFile(app, choice);
    EXPECT_EQ(keys.PendingKeys(), 0u);
    EXPECT_FALSE(program.windows.IsOpen(WinInputFilename));
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
  EXPECT_EQ(StoreBytes("Shop.DAT"), kTwoItems);
}

TEST_F(StoreSelectionTest, ANameWithoutAFileBringsTheEmptyPromptBackSilently) {
  for (const char* typed : {"Nowhere", "a/b", "../Shop", "Shop.DAT"}) keys.PushLine(typed);
  keys.PushLine("");
  SelectDataFile(app, '2');
  // Each name costs its letters and an Enter: 8 for "Nowhere", 4 for "a/b", 8 for "../Shop" and 9
  // for "Shop.DAT". The last empty Enter is the 1. A message that waited for a key would make the
  // sum larger than 30.
  ASSERT_EQ(keys.Frames().size(), 1 + 8 + 4 + 8 + 9u) << "one wait a key: no message in between";
  EXPECT_EQ(PromptRows(ShownAt(0)), FreshPrompt());
  for (const char* typed : {"Nowhere", "a/b", "../Shop", "Shop.DAT"}) {
    // The wait that shows the whole name is the one its Enter ends, so the next frame is what that
    // Enter led to.
    const std::size_t entered = WaitShowing("Sample.Dat : " + std::string(typed));
    EXPECT_EQ(PromptRows(ShownAt(entered + 1)), FreshPrompt()) << "after " << typed;
  }
  EXPECT_EQ(keys.Beeps(), 0);
}

struct FoundCase {
  const char* name;
  const char* file;   // the store's file in the folder
  const char* typed;  // the name typed at the prompt
};
// Test names show the case, not its bytes.
void PrintTo(const FoundCase& c, std::ostream* out) { *out << c.name; }


// Adds the parameter to the existing fixture. WithParamInterface is used because TestWithParam
// would bring in a second ::testing::Test base.
class StoreFoundTest : public StoreSelectionTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(StoreFoundTest, LoadsTheStoresFileAndListsIt) {
  PutStore(GetParam().file, kTwoItems);
  keys.PushLine(GetParam().typed);
  ViewOnScreen();
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const ScreenMemory& listing = FirstShowing("Item           Aisle");
  // The listing goes by name and not by the file's order: Milk comes first in the file, yet Bread
  // is shown above it.
  EXPECT_EQ(TrimmedRow(listing, 5), "                             Bread............1");
  EXPECT_EQ(TrimmedRow(listing, 7), "                             Milk.............3");
  EXPECT_EQ(StoreBytes(GetParam().file), kTwoItems) << "viewing writes nothing";
}

// A typed name is cut to 8 characters before the extension is added, so "Supermarket" looks for
// "Supermar.DAT". The last two cases have no exact match and are found by the one file that
// differs only in letter case.
INSTANTIATE_TEST_SUITE_P(Names, StoreFoundTest,
                         ::testing::Values(FoundCase{"Exact", "Shop.DAT", "Shop"},
                                           FoundCase{"CutToEightCharacters", "Supermar.DAT", "Supermarket"},
                                           FoundCase{"OtherLetterCase", "SHOP.DAT", "shop"},
                                           FoundCase{"SmallExtension", "sample.dat", "Sample"}),
                         [](const ::testing::TestParamInfo<FoundCase>& tested) { return std::string(tested.param.name); });

// "Shop.DAT" itself does not exist, and two files match it equally well apart from case. Neither
// is picked, and the prompt comes back as for an unknown name. The test needs a folder that tells
// letter case apart.
TEST_F(StoreSelectionTest, SeveralFilesMatchingOnlyInCaseCountAsNoFile) {
  PutStore("SHOP.DAT", kTwoItems);
  PutStore("shop.dat", kTwoItems);
  keys.PushLine("Shop");
  keys.PushLine("");
  SelectDataFile(app, '2');
  EXPECT_EQ(PromptRows(LastShown()), FreshPrompt());
}

TEST_F(StoreSelectionTest, AFileTooLargeForTheListsIsRefusedAndLeftAlone) {
  // One more than the 300 items the message names. The count line alone decides, as only one item
  // row follows it.
  const std::string tooMany = "301\r\n \r\nMilk           3\r\n";
  const std::string negative = "-2\r\n \r\n";
  PutStore("Big.DAT", tooMany);
  PutStore("Odd.DAT", negative);
  keys.PushLine("Big");
  keys.PushLine("");  // the message's Enter
  keys.PushLine("Odd");
  keys.PushLine("");
  // The Enter before this one answers the second message. This one leaves the prompt with an empty
  // name.
  keys.PushLine("");
  SelectDataFile(app, '3');
  const std::size_t tooLarge = WaitShowing("cannot load");
  EXPECT_EQ(TrimmedRow(ShownAt(tooLarge), 14, 16, 64), "    Over 300 items: cannot load. Press ENTER");
  EXPECT_EQ(testing::ColourAt(ShownAt(tooLarge), 20, 14), 12);
  EXPECT_EQ(PromptRows(ShownAt(tooLarge + 1)), FreshPrompt()) << "the message's Enter brings the prompt back";
  // The search starts after the first message, or it would find that one again.
  EXPECT_EQ(TrimmedRow(FirstShowing("cannot load", tooLarge + 1), 14, 16, 64),
            "    Bad item count: cannot load. Press ENTER");
  EXPECT_EQ(PromptRows(LastShown()), FreshPrompt());
  EXPECT_EQ(StoreBytes("Big.DAT"), tooMany);
  EXPECT_EQ(StoreBytes("Odd.DAT"), negative);
}

TEST_F(StoreSelectionTest, ABadNumberInTheFileEndsTheProgramAndLeavesTheFile) {
  const std::string broken = "1\r\n \r\nMilk           3x\r\n";
  PutStore("Bad.DAT", broken);
  keys.PushLine("Bad");
  // EXPECT_THROW would check only the type, so the error is caught here to read its code. A call
  // that returns normally is reported by ADD_FAILURE. No closing Enter is queued, as the prompt
  // does not come back.
  try {
    SelectDataFile(app, '2');
    ADD_FAILURE() << "the bad aisle was taken";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), 106);
  }
  EXPECT_EQ(StoreBytes("Bad.DAT"), broken);
}

TEST_F(StoreSelectionTest, AFileThatCannotBeReadOnceOpenEndsTheProgram) {
  PutStore("Shop.DAT", kTwoItems);
  // Only reading is made to fail, so the file is still found and opened. Unlike the failures to
  // open below, this one ends the program instead of showing a message.
  files.FailOn(testing::FileCall::kRead, EIO);
  keys.PushLine("Shop");
  try {
    SelectDataFile(app, '2');
    ADD_FAILURE() << "the failed read went unreported";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
    EXPECT_EQ(error.Location(), "LoadDataFile");
  }
  EXPECT_EQ(StoreBytes("Shop.DAT"), kTwoItems);
}

// A store whose file is there but cannot be loaded: the row under the prompt
// says why, in light red, and Enter brings the prompt back; nothing is loaded
// or written.
class LoadFailureTest;

// One way for a load to fail. `told` is the whole of row 14 from column 16, with its four leading
// blanks. The class is declared ahead because `prepare` takes a reference to it, while the class
// itself needs this struct as its parameter.
struct LoadFailureCase {
  std::string label;
  std::function<void(LoadFailureTest&)> prepare;  // makes Shop.DAT so
  std::string told;
};

// The using lines make these fixture members public. The lambdas in the table below are not
// members of the class and could not reach protected ones such as LeaveAHalfSavedStoreOnAFullDisk.
class LoadFailureTest : public StoreSelectionTest, public ::testing::WithParamInterface<LoadFailureCase> {
 public:
  using StoreSelectionTest::files;
  using StoreSelectionTest::folder;
  using StoreSelectionTest::LeaveAHalfSavedStoreOnAFullDisk;
  using StoreSelectionTest::PutStore;
};

TEST_P(LoadFailureTest, SaysWhyUnderThePromptAndLoadsNothing) {
  GetParam().prepare(*this);
  // is_regular_file follows links, so it is false for the link to no file as well as for the
  // folder. Those two cases have no bytes to compare.
  const bool plainFile = std::filesystem::is_regular_file(folder / "Shop.DAT");
  const std::string before = plainFile ? StoreBytes("Shop.DAT") : "";
  keys.PushLine("Shop");
  keys.PushLine("");  // the message's Enter
  keys.PushLine("");
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t told = WaitShowing("Press ENTER");
  EXPECT_EQ(TrimmedRow(ShownAt(told), 14, 16, 64), GetParam().told);
  EXPECT_EQ(testing::ColourAt(ShownAt(told), 20, 14), 12);
  EXPECT_EQ(PromptRows(ShownAt(told + 1)), FreshPrompt()) << "the message's Enter brings the prompt back";
  EXPECT_FALSE(program.windows.IsOpen(WinViewerSelection));
  if (plainFile) {
    EXPECT_EQ(StoreBytes("Shop.DAT"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"HalfSavedOnAFullDisk",
                        [](LoadFailureTest& test) { test.LeaveAHalfSavedStoreOnAFullDisk(kOneItem); },
                        "    Half saved: disk full. Press ENTER"},
        LoadFailureCase{"ALinkToNoFile",
                        [](LoadFailureTest& test) {
                          // The target is relative to the link's own folder, where no Gone.DAT
                          // exists.
                          std::filesystem::create_symlink("Gone.DAT", test.folder / "Shop.DAT");
                        },
                        "    Link to no file. Press ENTER"},
        LoadFailureCase{"AFolder",
                        [](LoadFailureTest& test) { std::filesystem::create_directory(test.folder / "Shop.DAT"); },
                        "    Is a directory. Press ENTER"},
        LoadFailureCase{"NoPermission",
                        [](LoadFailureTest& test) {
                          test.PutStore("Shop.DAT", kTwoItems);
                          // Opening a folder is logged as kOpenDirectory, so the refusal meets the
                          // first open of a file and not an open of the folder.
                          test.files.FailOn(testing::FileCall::kOpenFile, EACCES);
                        },
                        "    Permission denied. Press ENTER"}),
    testing::CaseLabel());

// The half-saved store is left as the cut left it, and loaded once its save
// can be finished: by the next load, with room on the disk again.
TEST_F(StoreSelectionTest, AHalfSavedStoreIsLoadedOnceItsSaveCanBeFinished) {
  // The first "Shop" meets the one failed reservation and gets the message. The second finds the
  // redo copy still there, finishes the save and loads the result, so the listing shows Tea and
  // not the two items that were in the file.
  LeaveAHalfSavedStoreOnAFullDisk(kOneItem);
  keys.PushLine("Shop");
  keys.PushLine("");  // the message's Enter
  keys.PushLine("Shop");
  ViewOnScreen();
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(TrimmedRow(FirstShowing("Press ENTER"), 14, 16, 64), "    Half saved: disk full. Press ENTER");
  EXPECT_EQ(TrimmedRow(FirstShowing("Item           Aisle"), 5), "                             Tea..............4");
  EXPECT_EQ(StoreBytes("Shop.DAT"), kOneItem);
}

TEST_F(StoreSelectionTest, ALoadingChoiceWithoutAnOpenedFileIsAFaultAndLoadsNothing) {
  // The folder is empty, so the store is resolved for creating, which accepts a name without a
  // file.
  StoreFile store = *ResolveStoreFile("Shop", StoreFileUse::kCreating, folder.Path());
  // An item already in the list shows whether a refused call cleared or overwrote it. The fault
  // has to be raised before the lists are touched.
  app.lists.MasterList[1] = testing::Item("kept", 7);
  for (char choice : {'1', '2', '3'}) {
    EXPECT_THROW(OpenDataFile(app, choice, store, std::nullopt), std::invalid_argument) << choice;
  }
  EXPECT_EQ(app.lists.MasterList[1], testing::Item("kept", 7));
  EXPECT_TRUE(keys.Frames().empty()) << "no screen was shown";
}

// The refused name costs no extra key: "New" is typed straight into the prompt that comes back. A
// list without items still creates its file.
TEST_F(StoreSelectionTest, ChoiceFourTakesANewNameAtOnceButRefusesASlash) {
  keys.PushLine("../Out");
  keys.PushLine("New");
  keys.PushLine("");  // no items
  SelectDataFile(app, '4');
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"New.DAT"});
  EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "Out.DAT"));
  EXPECT_EQ(PromptRows(ShownAt(WaitShowing("Sample.Dat : ../Out") + 1)), FreshPrompt())
      << "the refused name is taken off the prompt";
}

TEST_F(StoreSelectionTest, ChoiceFourReplacesTheStoresFileWhateverItsLetterCaseOnceAsked) {
  PutStore("SHOP.DAT", kTwoItems);
  keys.PushLine("Shop");
  // Keys typed before the question is shown are dropped, so the answer has to be queued to arrive
  // after it. The small letter counts as Y.
  keys.AfterNextQuestion().PushKey('y');
  keys.PushLine("Tea");
  keys.PushLine("4");
  keys.PushLine("");
  SelectDataFile(app, '4');
  // The existing spelling is kept. A second file "Shop.DAT" would leave two that differ only in
  // case.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"SHOP.DAT"});
  EXPECT_EQ(StoreBytes("SHOP.DAT"), "1\r\n \r\nTea            4\r\n");
}

constexpr std::string_view kReplaceQuestion = "    The DataFile exists. Replace it? [Y/N]";

TEST_F(StoreSelectionTest, ChoiceFourAsksBeforeReplacingAStoresFileAndNBringsThePromptBack) {
  PutStore("Shop.DAT", kTwoItems);
  keys.PushLine("Shop");
  keys.AfterNextQuestion().PushKeys("xN");  // a key not offered is ignored
  keys.PushLine("");
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t asked = WaitShowing("Replace it?");
  EXPECT_EQ(PromptRows(ShownAt(asked)),
            (std::vector<std::string>{"", "    Enter the Name of the DataFile to be Used",
                                      "    (Ex : Sample not Sample.Dat : Shop", std::string(kReplaceQuestion)}));
  EXPECT_EQ(testing::ColourAt(ShownAt(asked), 20, 14), 15);
  EXPECT_EQ(testing::ColourAt(ShownAt(asked), 54, 14), 14) << "Y";
  EXPECT_EQ(testing::ColourAt(ShownAt(asked), 56, 14), 14) << "N";
  // The question starts at column 20 and is 38 characters long, with Y at 54, N at 56 and the
  // bracket at 57. The cursor waits right after it, at 58.
  EXPECT_EQ(CursorAt(asked), (CursorState{58, 14, true}));
  EXPECT_EQ(PromptRows(ShownAt(asked + 1)), PromptRows(ShownAt(asked))) << "x changes nothing";
  EXPECT_EQ(PromptRows(ShownAt(asked + 2)), FreshPrompt()) << "N: the name is asked for again";
  EXPECT_FALSE(program.windows.IsOpen(WinNewFile));
  EXPECT_EQ(StoreBytes("Shop.DAT"), kTwoItems);
}

TEST_F(StoreSelectionTest, ChoiceFourAsksNothingForANewName) {
  PutStore("Shop.DAT", kTwoItems);
  keys.PushLine("Corner");
  keys.PushLine("");  // no items
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  // Every frame is checked, since the question could come up at any wait.
  for (const HeadlessBackend::Frame& frame : keys.Frames()) {
    EXPECT_NE(TrimmedRow(frame.screen, 14, 16, 64), kReplaceQuestion);
  }
  // An empty list is still a full header: a count of 0 and the line with one blank.
  EXPECT_EQ(StoreBytes("Corner.DAT"), "0\r\n \r\n");
}

TEST_F(StoreSelectionTest, ChoiceFourRefusesANameWhoseFileIsNoPlainFile) {
  std::filesystem::create_directory(folder / "Dir.DAT");
  // Opening a pipe for writing can block until a reader comes, so a name like this has to be
  // refused before such an open, or the test would hang.
  ASSERT_EQ(::mkfifo((folder / "Pipe.DAT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", folder / "Null.DAT");
  for (const char* typed : {"Dir", "Pipe", "Null"}) keys.PushLine(typed);
  keys.PushLine("");
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  for (const char* typed : {"Dir", "Pipe", "Null"}) {
    EXPECT_EQ(PromptRows(ShownAt(WaitShowing("Sample.Dat : " + std::string(typed)) + 1)), FreshPrompt())
        << "after " << typed;
  }
  // A save that renamed a new file into place would have put a plain file where the pipe or the
  // link was.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Dir.DAT"));
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "Pipe.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Null.DAT"));
}

TEST_F(StoreSelectionTest, AFileFarLargerThanAStoreIsRefusedWithoutBeingRead) {
  // The count of 2 is within the limit, so only the size can be the reason for the refusal.
  PutStore("Huge.DAT", "2\r\n \r\n" + std::string(2 * kLargestDataFile, ' '));
  keys.PushLine("Huge");
  keys.PushLine("");  // the message's Enter
  keys.PushLine("");
  SelectDataFile(app, '3');
  const ScreenMemory& refused = FirstShowing("cannot load");
  EXPECT_EQ(TrimmedRow(refused, 14, 16, 64), "    File over 1 MB: cannot load. Press ENTER");
  EXPECT_EQ(testing::ColourAt(refused, 20, 14), 12);
  EXPECT_EQ(PromptRows(LastShown()), FreshPrompt());
  // Pread is logged as kRead too, so a count of 0 covers both ways of reading.
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), testing::FileCall::kRead), 0);
}

TEST_F(StoreSelectionTest, ACountBeyondSixteenBitsIsRefusedAsWritten) {
  // Cut to 16 bits, 65537 would become 1 and 65536 would become 0, and both would pass the limit
  // of 300. The count has to be compared before it is narrowed.
  PutStore("Wrap.DAT", "65537\r\n \r\nMilk           3\r\nBread          1\r\n");
  PutStore("Zero.DAT", "65536\r\n \r\n");
  keys.PushLine("Wrap");
  keys.PushLine("");
  keys.PushLine("Zero");
  keys.PushLine("");
  keys.PushLine("");
  SelectDataFile(app, '3');
  const std::size_t first = WaitShowing("cannot load");
  EXPECT_EQ(TrimmedRow(ShownAt(first), 14, 16, 64), "    Over 300 items: cannot load. Press ENTER");
  EXPECT_EQ(TrimmedRow(FirstShowing("cannot load", first + 1), 14, 16, 64),
            "    Over 300 items: cannot load. Press ENTER");
  EXPECT_EQ(PromptRows(LastShown()), FreshPrompt());
}

TEST_F(StoreSelectionTest, AStoreWithLinuxLineEndsIsListedAsWritten) {
  // The same two items as kTwoItems with bare line feeds, so the listing must put them on the same
  // rows.
  PutStore("Unix.DAT", "2\n \nMilk           3\nBread          1\n");
  keys.PushLine("Unix");
  ViewOnScreen();
  SelectDataFile(app, '2');
  const ScreenMemory& listing = FirstShowing("Item           Aisle");
  EXPECT_EQ(TrimmedRow(listing, 5), "                             Bread............1");
  EXPECT_EQ(TrimmedRow(listing, 7), "                             Milk.............3");
}

// "Caf\x82" is how the code page spells Café, as typed.
TEST_F(StoreSelectionTest, AStoreNameOutsideAsciiIsCreatedInUtf8AndFoundAgain) {
  keys.PushLine("Caf\x82");
  keys.PushLine("Tea");
  keys.PushLine("4");
  keys.PushLine("");
  SelectDataFile(app, '4');
  // The letter é is U+00E9, which UTF-8 writes as the two bytes C3 A9. The typed byte 82 must not
  // reach the file name.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Caf\xC3\xA9.DAT"});
  EXPECT_EQ(StoreBytes("Caf\xC3\xA9.DAT"), "1\r\n \r\nTea            4\r\n");

  keys.PushLine("Caf\x82");
  ViewOnScreen();
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(TrimmedRow(FirstShowing("Item           Aisle"), 5), "                             Tea..............4");
}

TEST_F(StoreSelectionTest, AStoreFileNamedInTheCodePageIsStillFound) {
  // The raw byte 82 is not valid UTF-8, but Linux accepts it in a file name. The lookup therefore
  // has to try the name as typed as well as its UTF-8 form.
  PutStore("Caf\x82.DAT", kTwoItems);
  keys.PushLine("Caf\x82");
  ViewOnScreen();
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(TrimmedRow(FirstShowing("Item           Aisle"), 5), "                             Bread............1");
}

}  // namespace
}  // namespace basket

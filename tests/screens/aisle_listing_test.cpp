/*
 * Runs SortByAisle with scripted keys, then checks what it showed, printed and left in the master
 * list. Each test queues its keys first, because the listing runs to its end inside List, and
 * afterwards looks back through the recorded screens, one for each wait for a key. Output goes
 * either to screen pages that wait for Enter or to the file LPT1 in the test's folder, and both
 * paths end at the question whether to view the list again. The queued keys have to match those
 * waits, since a key left over fails the test.
 */
#include "screens/aisle_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "items/printed_listing.h"
#include "support/item_builders.h"
#include "support/screen_fixture.h"

namespace basket {
namespace {

using testing::Item;
using testing::TrimmedRow;

// Joins the first count names without a separator, so both the order and any blank left at the end
// of a name show up in the result. ItemList is indexed from 1.
std::string Names(const ItemList& list, int count) {
  std::string names;
  for (int i = 1; i <= count; ++i) names += list[i].Name.str();
  return names;
}

class AisleListingTest : public testing::ScreenFixture {
 protected:
  // The list has to be filled before the sort is called, and the keys queued before List is
  // called. The sort works on app.lists.MasterList itself, so a test can read the new order there
  // afterwards.
  void List(const std::vector<ItemRec>& items) {
    testing::FillList(app.lists.MasterList, items);
    SortByAisle(app, static_cast<int>(items.size()), app.lists.MasterList);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }
  static std::vector<ItemRec> OneAisle(int count, std::int16_t aisle = 4) {
    std::vector<ItemRec> items;
    for (int i = 1; i <= count; ++i) items.push_back(Item("Item" + std::to_string(i), aisle));
    return items;
  }
  // Builds a row as the page shows it: 29 blanks, the name filled up with dots to 17 characters,
  // then the aisle from column 47 on. "Tea" gets 14 dots. A name longer than 17 characters would
  // make the unsigned subtraction wrap round, so keep test names within that.
  static std::string Listed(std::string_view name, std::int16_t aisle) {
    return std::string(29, ' ') + std::string(name) + std::string(17 - name.size(), '.') + std::to_string(aisle);
  }
  // The first listing page shown, and the wait it was shown at.
  [[nodiscard]] std::size_t FirstPage() const { return WaitShowing(kColumnHeads); }
  static constexpr std::string_view kColumnHeads = "Item           Aisle";
  static constexpr std::string_view kViewAgain = " View List Again [Y/N]";
  // Rows 1 to 4 of every listing page; the first item therefore stands on row 5.
  static std::vector<std::string> Heading() {
    return {"                             Basketnavigator v2.0", "",
            "                             Item           Aisle", "                             --------------------"};
  }
  std::filesystem::path Lpt1() const { return folder / "LPT1"; }
};

TEST_F(AisleListingTest, AsksForScreenOrPrinterWithTheCursorHidden) {
  // The x is refused and the small s accepted, so wait 0 is the question as first drawn and wait 1
  // the same question after the x. The empty list shows no page, which is why n follows directly.
  keys.PushKeys("xs");
  keys.PushKey('n');
  List({});
  const ScreenMemory& question = ShownAt(0);
  // Window 7: columns 21 to 59, rows 12 to 16.
  EXPECT_EQ(TrimmedRow(question, 12, 21, 59),
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 VIEWER SELECTION \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(TrimmedRow(question, 14, 22, 58), "  Output to (S)creen or (P)rinter?");
  // The text starts in column 22, which puts the S in column 35, its closing bracket in 36 and the
  // P in 47: the two key letters are yellow, the rest white.
  EXPECT_EQ(testing::ColourAt(question, 35, 14), 14);
  EXPECT_EQ(testing::ColourAt(question, 36, 14), 15);
  EXPECT_EQ(testing::ColourAt(question, 47, 14), 14);
  EXPECT_FALSE(keys.Frames()[0].cursor.visible);
  EXPECT_EQ(testing::Rectangle(ShownAt(1), 1, 1, 80, 25), testing::Rectangle(question, 1, 1, 80, 25))
      << "a key not offered changes nothing";
}

TEST_F(AisleListingTest, ListsOnePageGroupedByAisleInItsColours) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKey('N');
  // Bread comes before Eggs here but after it on the page: items of the same aisle need not keep
  // their order of entry, and the expected rows pin the order the sort gives.
  List({Item("Milk", 3), Item("Bread   ", 1), Item("Eggs", 1), Item("Tea", 0)});
  const ScreenMemory& page = ShownAt(FirstPage());
  std::vector<std::string> expected = Heading();
  // The empty string is the blank row between two aisles. With it the rows 5 to 8 are Eggs, Bread,
  // blank and Milk; Tea has aisle 0 and gets no row.
  for (const std::string& row : {Listed("Eggs", 1), Listed("Bread", 1), std::string(), Listed("Milk", 3)}) {
    expected.push_back(row);
  }
  EXPECT_EQ(testing::Rectangle(page, 1, 1, 80, 8), expected);
  EXPECT_EQ(TrimmedRow(page, 25), std::string(69, ' ') + "<ENTER>");
  // The name starts in column 30, so for "Eggs" column 34 holds the first dot. Name and aisle
  // number are yellow, the dots between them white.
  EXPECT_EQ(testing::ColourAt(page, 30, 5), 14);
  EXPECT_EQ(testing::ColourAt(page, 34, 5), 15);
  EXPECT_EQ(testing::ColourAt(page, 47, 5), 14);
  EXPECT_EQ(testing::ColourAt(page, 70, 25), 15);
  EXPECT_FALSE(CursorAt(FirstPage()).visible);
  // Tea is not on the page but stays in the list, sorted to the front by its aisle 0.
  EXPECT_EQ(Names(app.lists.MasterList, 4), "TeaEggsBreadMilk") << "sorted and trimmed in place";
}

TEST_F(AisleListingTest, TwentyItemsFillAPageAndTheTwentyFirstOpensTheNext) {
  // One Enter for each of the two pages. The 20 items of the first page take rows 5 to 24, and row
  // 25 is kept for the <ENTER> prompt.
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushLine("");
  keys.PushKey('N');
  List(OneAisle(21));
  // The dots in the searched row keep "Item1" from matching "Item10" or "Item21".
  const ScreenMemory& first = FirstShowing(Listed("Item1", 4));
  EXPECT_EQ(TrimmedRow(first, 5), Listed("Item1", 4));
  EXPECT_EQ(TrimmedRow(first, 24), Listed("Item20", 4));
  const ScreenMemory& second = FirstShowing(Listed("Item21", 4));
  EXPECT_EQ(TrimmedRow(second, 5), Listed("Item21", 4));
  EXPECT_EQ(TrimmedRow(second, 6), "");
  // The cut drops the 69 blanks before the prompt. On a row shorter than that, substr throws
  // std::out_of_range, which also fails the test.
  EXPECT_EQ(TrimmedRow(second, 25).substr(69), "<ENTER>");
}

TEST_F(AisleListingTest, AnItemOnRow23FollowedByAnotherAisleEndsThePage) {
  // Nineteen items fill rows 5 to 23. The blank row between aisles would take row 24 and leave no
  // room for the next item, so the page ends there and "Next" opens the second page on row 5, with
  // no blank row above it.
  std::vector<ItemRec> items = OneAisle(19, 1);
  items.push_back(Item("Next", 2));
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushLine("");
  keys.PushKey('N');
  List(items);
  const ScreenMemory& first = ShownAt(FirstPage());
  EXPECT_EQ(TrimmedRow(first, 23), Listed("Item19", 1));
  EXPECT_EQ(TrimmedRow(first, 24), "");
  EXPECT_EQ(TrimmedRow(FirstShowing(Listed("Next", 2)), 5), Listed("Next", 2));
}

TEST_F(AisleListingTest, ItemsWithoutAnAisleAreLeftOutButEndTheGroupBeforeThem) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKey('N');
  // Only aisle 0 counts as having no aisle; the negative one is listed and sorts first. Two
  // left-out items in a row still give a single blank row between Rice and Jam.
  List({Item("Rice", -3), Item("Salt", 0), Item("Oats", 0), Item("Jam", 2)});
  EXPECT_EQ(testing::Rectangle(ShownAt(FirstPage()), 1, 5, 80, 7),
            (std::vector<std::string>{Listed("Rice", -3), "", Listed("Jam", 2)}));
}

TEST_F(AisleListingTest, AListOfOnlyAisleZeroShowsNoPage) {
  // No Enter is queued between the two answers, because without a page nothing waits for one.
  keys.PushKey('S');
  keys.PushKey('N');
  List({Item("Salt", 0), Item("Oats", 0)});
  ASSERT_EQ(keys.Frames().size(), 2u) << "no page between the two questions";
  const ScreenMemory& question = FirstShowing(kViewAgain);
  EXPECT_FALSE(testing::Shows(question, kColumnHeads)) << "the heading was cleared for the question";
  EXPECT_EQ(TrimmedRow(question, 14, 29, 51), kViewAgain);
}

TEST_F(AisleListingTest, AListEndingInItemsWithoutAnAisleStillWaitsOnItsLastPage) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKey('N');
  List({Item("Rice", -3), Item("Salt", 0)});
  // The three waits are the output question, the page and the view-again question. The page's wait
  // has to come although the last item in the list adds no row to it.
  ASSERT_EQ(keys.Frames().size(), 3u);
  const ScreenMemory& page = ShownAt(FirstPage());
  EXPECT_EQ(TrimmedRow(page, 5), Listed("Rice", -3));
  EXPECT_EQ(TrimmedRow(page, 25).substr(69), "<ENTER>");
}

TEST_F(AisleListingTest, AnEmptyListStillAsksBothQuestions) {
  keys.PushKey('S');
  keys.PushKey('N');
  List({});
  ASSERT_EQ(keys.Frames().size(), 2u) << "no page between the two questions";
  EXPECT_EQ(TrimmedRow(FirstShowing(kViewAgain), 14, 29, 51), kViewAgain);
  // The second run adds its frames to those of the first, so the screen checks have to stand
  // before it.
  keys.PushKey('P');
  keys.PushKey('N');
  List({});
  EXPECT_FALSE(std::filesystem::exists(Lpt1())) << "nothing sent, no printer file";
}

TEST_F(AisleListingTest, NamesAreFollowedByDotsUpToTheAisleColumn) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKey('N');
  // The longest and the shortest case: 15 characters leave 2 dots and 1 character leaves 16, so
  // both aisles start in the same column. The rows are spelt out rather than built with Listed.
  List({Item("Orange marmalad", 6), Item("X", 6)});
  const ScreenMemory& page = ShownAt(FirstPage());
  EXPECT_EQ(TrimmedRow(page, 5), std::string(29, ' ') + "Orange marmalad..6");
  EXPECT_EQ(TrimmedRow(page, 6), std::string(29, ' ') + "X................6");
}

TEST_F(AisleListingTest, TheViewAgainQuestionRepeatsOnAWrongKeyAndYesStartsAgain) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKeys("x");
  keys.PushExtended(scan::kDown);
  keys.PushKey('y');
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushKey('n');
  List({Item("Tea", 1)});
  // Window 8: columns 28 to 52, rows 12 to 16; each wrong key brings the
  // prompt back on the next row, and the window scrolls once its three rows
  // are used. The extended key is two reads, so two prompts.
  const std::size_t question = WaitShowing(kViewAgain);
  const std::string again(kViewAgain);
  EXPECT_EQ(testing::Rectangle(ShownAt(question), 29, 13, 51, 15), (std::vector<std::string>{"", again, ""}));
  // Waits are counted from the first view-again prompt: x is read at question, the two halves of
  // the extended key at question + 1 and question + 2, and y at question + 3.
  EXPECT_EQ(testing::Rectangle(ShownAt(question + 1), 29, 13, 51, 15),
            (std::vector<std::string>{"", again, again}));
  EXPECT_EQ(testing::Rectangle(ShownAt(question + 3), 29, 13, 51, 15),
            (std::vector<std::string>{again, again, again}));
  // The search starts at the view-again question, as the first run has already shown the same
  // texts at earlier waits.
  EXPECT_EQ(TrimmedRow(FirstShowing("Output to (S)creen", question), 14, 22, 58),
            "  Output to (S)creen or (P)rinter?");
  EXPECT_EQ(TrimmedRow(ShownAt(WaitShowing(kColumnHeads, question)), 5), Listed("Tea", 1));
  EXPECT_TRUE(program.console.Cursor().visible) << "N shows the cursor again";
  EXPECT_EQ(program.screen.CursorShape(), kCursorShapeNormal);
}

// An extended key is one key: the question comes once more, not twice.
TEST_F(AisleListingTest, AnExtendedKeyAtTheViewAgainQuestionAsksItOnceMore) {
  keys.PushKey('S');
  keys.PushLine("");
  keys.PushExtended(scan::kDown);
  keys.PushKey('n');
  List({Item("Tea", 1)});
  EXPECT_EQ(testing::Rectangle(LastShown(), 29, 13, 51, 15),
            (std::vector<std::string>{"", " View List Again [Y/N]", " View List Again [Y/N]"}));
}

TEST_F(AisleListingTest, PrintoutsAreAppendedToThePrinterFile) {
  const std::string earlier = "\f\r\nprinted before this run\r\n";
  PutStore("LPT1", earlier);
  // Two printouts, with the capital and the small letter. No Enter is queued, since a printout
  // that succeeds leads straight to the view-again question.
  keys.PushKey('P');
  keys.PushKey('Y');
  keys.PushKey('p');
  keys.PushKey('N');
  List({Item("Tea", 2), Item("Jam", 1)});
  // Taken after List has sorted the list in place, so that the expected bytes have the items in
  // the printed order. Only the leading form feed is checked apart from PrintedListing.
  const std::string once = PrintedListing(app.lists.MasterList, 2).CodePageBytes();
  EXPECT_EQ(StoreBytes("LPT1"), earlier + once + once);
  EXPECT_EQ(once.front(), '\f');
  for (const HeadlessBackend::Frame& frame : keys.Frames()) {
    EXPECT_FALSE(testing::Shows(frame.screen, kColumnHeads)) << "nothing is shown while printing";
  }
}

TEST_F(AisleListingTest, APrinterThatCannotTakeTheOutputIsReportedAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    void (*prepare)(const std::filesystem::path&);
    const char* message;
  };
  // Writing to /dev/full fails with "no space left" on Linux, while a directory cannot be opened
  // for writing at all. The two faults thus come at different steps and carry different error
  // numbers.
  const Case cases[] = {
      {"full device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/full", p); },
       "    Printer error 159 (No space left on device)"},
      {"not a file", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       "    Printer error 160 (Is a directory)"},
  };
  for (const Case& c : cases) {
    // Clears away what the case before left under that name. For the symbolic link this removes
    // the link itself and not /dev/full.
    std::filesystem::remove(Lpt1());
    c.prepare(Lpt1());
    // Frames pile up over both cases, so each search has to start at the first wait of its own
    // case to miss the earlier report.
    const std::size_t before = keys.Frames().size();
    keys.PushKey('P');
    keys.PushLine("");
    keys.PushKey('S');  // the view-again question takes a wrong key as usual
    keys.PushKey('N');
    List({Item("Tea", 2)});
    const std::size_t report = WaitShowing("Printer error", before);
    EXPECT_EQ(TrimmedRow(ShownAt(report), 12), c.message) << c.name;
    EXPECT_EQ(TrimmedRow(ShownAt(report), 13), "    The list was not printed. Press ENTER") << c.name;
    EXPECT_EQ(TrimmedRow(FirstShowing(kViewAgain, report), 14, 29, 51), kViewAgain) << c.name;
  }
}

// A printer that is a pipe keeps what it was given before the fault.
TEST_F(AisleListingTest, APrintoutThatFailsPartWayOnAPipeMayBeIncomplete) {
  ASSERT_EQ(mkfifo(Lpt1().c_str(), 0600), 0);
  // The reading end has to be open before the listing runs, as opening a pipe for writing can
  // block or fail while nobody reads. O_NONBLOCK lets this open return although there is no writer
  // yet. The descriptor is closed only after List, since writing to a pipe without a reader raises
  // SIGPIPE or fails with EPIPE.
  const int reader = open(Lpt1().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  files.FailWritesAfter(10, EIO);
  keys.PushKey('P');
  keys.PushLine("");
  keys.PushKey('N');
  List({Item("Tea", 2)});
  close(reader);
  // Wait 0 is the output question and wait 1 the report, whose text in brackets comes from the EIO
  // set above.
  EXPECT_EQ(TrimmedRow(ShownAt(1), 12), "    Printer error 160 (Input/output error)");
  EXPECT_EQ(TrimmedRow(ShownAt(1), 13), "    The printout may be incomplete. Press ENTER");
}

}  // namespace
}  // namespace basket

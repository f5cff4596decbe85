// The program on a terminal emulator that nobody here wrote: Debian's tmux, with
// TERM=xterm-256color in its pane, as many users run it. Each walk gives the same
// keys to the program twice, under the pty harness (read through libvterm, whose
// reading the other end-to-end tests check) and in a tmux pane (read back with
// capture-pane and display), and after every step the two screens must look
// alike cell for cell: characters, colours, bold and blink, the cursor and the
// colour of the cell under it. A terminal that draws something other than what
// libvterm draws shows here (such as one that repeats only ASCII characters).
//
// Both run on xterm-256color in C.UTF-8 whatever BASKET_E2E_TERM and
// BASKET_E2E_LOCALE say: that is the terminal tmux emulates.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"
#include "seen_screen.h"
#include "tmux_session.h"

namespace basket::e2e {
namespace {

LaunchOptions OnXterm256(const std::filesystem::path& directory) {
  LaunchOptions options = ProgramIn(directory);
  options.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  return options;
}

// A screen in tmux that does not look as it should is taken as drawn once the
// program has read every key and drawn nothing more for this long: long enough
// for a busy machine, and only ever waited for when the test fails.
constexpr milliseconds kTmuxQuiet{2000};

// A step of a walk: the keys typed, and the screen they bring up.
struct Step {
  std::string_view keys;  // '\r' for Enter
  std::string_view screen;
  // A text of that screen, so that the walk is known to be where it means to be.
  std::string_view shows;
  // The colour of the cell the visible cursor stands on, as the screen memory
  // holds it: a prompt waits on a blank of its window's white text, or of the
  // yellow of typed text where the window was cleared after a number was read;
  // the instructions on window 0's light grey. None where the screen hides the
  // cursor.
  std::optional<int> cursorOn;
};

class OnTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const ScratchDirectory* directory : {&libvtermDirectory_, &tmuxDirectory_}) {
      std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory->Path() / "Sample.DAT");
    }
  }

  // Each step in turn, after the main menu as the program starts.
  void Walk(std::span<const Step> steps) {
    if (!started_) ExpectAlike({"", "the main menu", " MAIN MENU ", pc::kWhite});
    started_ = true;
    for (const Step& step : steps) {
      libvterm_.Type(step.keys);
      tmux_.Type(step.keys);
      ExpectAlike(step);
      if (HasFatalFailure()) return;
    }
  }

  // Another program locks the store Sample in both folders for itself, as a
  // save does, until LetGoOfTheStores.
  void HoldTheStores() {
    for (const ScratchDirectory* directory : {&libvtermDirectory_, &tmuxDirectory_}) {
      const int fd = ::open((directory->Path() / "Sample.DAT").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
      holders_.push_back(fd);
    }
  }
  void LetGoOfTheStores() {
    for (const int fd : holders_) ::close(fd);
    holders_.clear();
  }
  void TearDown() override { LetGoOfTheStores(); }

  // Q on the main menu ends both, and tmux shows its main screen again.
  void ExpectBothQuit() {
    ASSERT_TRUE(main_menu::WaitUntilShown(libvterm_)) << libvterm_.Screen().Dump();
    libvterm_.Type("q");
    tmux_.Type("q");
    const std::optional<ExitStatus> status = libvterm_.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running under libvterm\n" << libvterm_.Screen().Dump();
    EXPECT_EQ(status->ShellStatus(), 0) << status->Describe();
    const std::optional<TmuxReading> ended =
        tmux_.Settle([](const TmuxReading& reading) { return reading.programEnded; }, kPatience);
    ASSERT_TRUE(ended.has_value() && ended->programEnded) << "still running under tmux";
    EXPECT_EQ(ended->exitStatus, 0);
    EXPECT_FALSE(ended->alternateScreen);
  }

 private:
  void ExpectAlike(const Step& step) {
    SCOPED_TRACE("at " + std::string(step.screen));
    ASSERT_TRUE(libvterm_.WaitForText(step.shows) && libvterm_.Settle()) << libvterm_.Screen().Dump();
    // Either program may still be at work after its quiet: a busy machine can
    // hold one back for longer than that. tmux is read until it looks as the
    // libvterm screen does; when it settles otherwise, the libvterm screen is
    // read again, and the two are compared anew, until they look alike or
    // kPatience has passed.
    const auto deadline = Clock::now() + kPatience;
    SeenScreen expected = SeenOn(libvterm_.Screen());
    std::optional<TmuxReading> reading;
    for (;;) {
      reading = tmux_.Settle(
          [&expected](const TmuxReading& tmux) { return LookAlike(SeenOnTmux(tmux.image), expected); }, kTmuxQuiet);
      if (!reading || reading->programEnded || LookAlike(SeenOnTmux(reading->image), expected) ||
          Clock::now() >= deadline) {
        break;
      }
      ASSERT_TRUE(libvterm_.Settle()) << libvterm_.Screen().Dump();
      expected = SeenOn(libvterm_.Screen());
    }
    ASSERT_TRUE(reading.has_value()) << "the screen in tmux never settled";
    ASSERT_FALSE(reading->programEnded) << "the program ended in tmux with status " << reading->exitStatus;
    const SeenScreen seen = SeenOnTmux(reading->image);
    EXPECT_TRUE(LookAlike(seen, expected)) << DescribeDifferences("tmux", seen, "libvterm", expected);
    EXPECT_TRUE(reading->alternateScreen);
    ExpectCursorOn(step, "libvterm", expected);
    ExpectCursorOn(step, "tmux", seen);
  }

  static void ExpectCursorOn(const Step& step, std::string_view terminal, const SeenScreen& screen) {
    ASSERT_EQ(screen.cursor.visible, step.cursorOn.has_value()) << terminal << ": " << screen.cursor;
    if (!step.cursorOn) return;
    EXPECT_EQ(PcColourName(screen.AtCursor().foreground), PcColourName(*step.cursorOn))
        << terminal << ": the cell under the cursor, " << screen.cursor << ", is " << Describe(screen.AtCursor());
  }

  bool started_ = false;
  std::vector<int> holders_;
  ScratchDirectory libvtermDirectory_;
  ScratchDirectory tmuxDirectory_;
  PtySession libvterm_{OnXterm256(libvtermDirectory_.Path())};
  TmuxSession tmux_{OnXterm256(tmuxDirectory_.Path())};
};

constexpr int kWhite = pc::kWhite;
constexpr int kYellow = pc::kYellow;
constexpr int kLightGrey = pc::kLightGrey;

TEST_F(OnTmux, ViewingTheSampleStore) {
  constexpr Step kSteps[] = {
      {"2", "the store-name prompt", " INPUT FILENAME ", kWhite},
      {"Sample\r", "the viewer question", "Output to (S)creen or (P)rinter?", std::nullopt},
      {"s", "the listing's first page", "<ENTER>", std::nullopt},
      // The first item of each page after the first.
      {"\r", "the listing's second page", "Bacon............4", std::nullopt},
      {"\r", "the listing's last page", "Cookies..........8", std::nullopt},
      {"\r", "View List Again", "View List Again [Y/N]", std::nullopt},
      {"n", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kSteps);
  ExpectBothQuit();
}

TEST_F(OnTmux, ShoppingListWithAQuestionableItem) {
  constexpr Step kSteps[] = {
      {"1", "the store-name prompt", " INPUT FILENAME ", kWhite},
      {"Sample\r", "the shopping list's ITEM prompt", " SHOPPING LIST ENTRY ", kWhite},
      {"Milk\r", "the ITEM prompt for the next item", " SHOPPING LIST ENTRY ", kWhite},
      {"Chese\r", "the ITEM prompt after a name not in the store", " SHOPPING LIST ENTRY ", kWhite},
      {"\r", "the questionable-item window", " QUESTIONABLE ITEMS ", std::nullopt},
      {"e", "ITEM CORRECTION of the shopping list", " ITEM CORRECTION ", std::nullopt},
      {"Cheddar cheese\r", "the end of the questionable items", "Press ENTER to view processed list", std::nullopt},
      {"\r", "the viewer question", "Output to (S)creen or (P)rinter?", std::nullopt},
      {"s", "the shopping list's listing", "<ENTER>", std::nullopt},
      {"\r", "View List Again", "View List Again [Y/N]", std::nullopt},
      {"n", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kSteps);
  ExpectBothQuit();
}

constexpr Step kToTheEditingMenu[] = {
    {"3", "the store-name prompt", " INPUT FILENAME ", kWhite},
    {"Sample\r", "the editing menu", " EDITING MENU ", kWhite},
};

TEST_F(OnTmux, AddingAndDeletingItems) {
  constexpr Step kSteps[] = {
      {"1", "ITEM ADDITION at ITEM", " ITEM ADDITION ", kWhite},
      {"Zucchini\r", "ITEM ADDITION at AISLE", "AISLE :", kWhite},
      {"6\r", "ITEM ADDITION at the next ITEM", " ITEM ADDITION ", kYellow},
      {"\r", "the editing menu after a save", " EDITING MENU ", kWhite},
      {"3", "ITEM DELETION at ITEM", " ITEM DELETION ", kWhite},
      {"tea\r", "an item not found", "Item NOT Found in Current List", std::nullopt},
      {"\r", "ITEM DELETION at ITEM again", " ITEM DELETION ", kWhite},
      {"Tea\r", "ITEM DELETION at the next ITEM", " ITEM DELETION ", kWhite},
      {"\r", "the editing menu after the deletion", " EDITING MENU ", kWhite},
      {"q", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kToTheEditingMenu);
  Walk(kSteps);
  ExpectBothQuit();
}

// The change of an item, window 12.
TEST_F(OnTmux, ChangingItems) {
  constexpr Step kSteps[] = {
      {"2", "ITEM CORRECTION at ITEM", " ITEM CORRECTION ", kWhite},
      {"Milk\r", "ITEM CORRECTION at New Item", "New Item :", kWhite},
      {"Skim milk\r", "ITEM CORRECTION at New Aisle", "New Aisle     :", kWhite},
      {"4\r", "ITEM CORRECTION at the next ITEM", " ITEM CORRECTION ", kYellow},
      {"Tea\r", "ITEM CORRECTION at New Item again", "New Item :", kYellow},
      {"\r", "ITEM CORRECTION with the item left as it was", " ITEM CORRECTION ", kWhite},
      {"\r", "the editing menu after the corrections", " EDITING MENU ", kWhite},
      {"q", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kToTheEditingMenu);
  Walk(kSteps);
  ExpectBothQuit();
}

TEST_F(OnTmux, CreatingANewList) {
  constexpr Step kSteps[] = {
      {"4", "the store-name prompt", " INPUT FILENAME ", kWhite},
      {"Corner\r", "the new list's ITEM prompt", " NEW FILE CREATION ", kWhite},
      {"Bread\r", "the new list's AISLE prompt", "AISLE :", kWhite},
      {"2\r", "the new list's next ITEM prompt", " NEW FILE CREATION ", kYellow},
      {"\r", "the main menu after the save", " MAIN MENU ", kWhite},
  };
  Walk(kSteps);
  ExpectBothQuit();
}

// A save that waits for another program's lock: the row that says so, STORE
// IN USE over window 9, and the editing menu that keeps the change.
TEST_F(OnTmux, ASaveThatWaitsForTheStore) {
  constexpr Step kWaiting[] = {
      {"1", "ITEM ADDITION at ITEM", " ITEM ADDITION ", kWhite},
      {"Jam\r4\r\r", "the row that says the save waits", "Waiting to save Sample: another program is saving it...",
       std::nullopt},
      {"", "STORE IN USE over window 9", " STORE IN USE ", std::nullopt},
      {"n", "the editing menu with the change unsaved", "1 change not saved", kWhite},
  };
  constexpr Step kDropped[] = {
      {"q", "the question before the change is dropped", "Drop 1 change? [Y/N]", kWhite},
      {"y", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kToTheEditingMenu);
  HoldTheStores();
  Walk(kWaiting);
  LetGoOfTheStores();
  Walk(kDropped);
  ExpectBothQuit();
}

TEST_F(OnTmux, Instructions) {
  constexpr Step kSteps[] = {
      {"i", "the instructions' first page", "Welcome to Basketnavigator", kLightGrey},
      {"\r", "the instructions' second page", "4) Create a New List", kLightGrey},
      {"\r", "the main menu again", " MAIN MENU ", kWhite},
  };
  Walk(kSteps);
  ExpectBothQuit();
}

}  // namespace
}  // namespace basket::e2e

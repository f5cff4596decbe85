// One store, two real programs and basketlist, in the orders a user's day
// brings them: every item each of them added, changed or deleted is in the
// final file; what both did differently to one item, or what does not fit,
// is shown and the user chooses; and a lock another user holds ends in the
// question after a bounded wait that the screen tells of, never in a hang
// nor in the loss of what was typed.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "main_menu_screen.h"
#include "program_under_test.h"
#include "run_without_terminal.h"
#include "scratch_directory.h"
#include "session_fixture.h"
#include "support/forked_child.h"

namespace basket::e2e {
namespace {

using basket::testing::ForkedChild;

struct Item {
  std::string name;
  int aisle;
};

std::string StoreBytes(const std::vector<Item>& items) {
  std::string bytes = std::to_string(items.size()) + "\r\n \r\n";
  for (const Item& item : items) {
    bytes += item.name + std::string(15 - item.name.size(), ' ') + std::to_string(item.aisle) + "\r\n";
  }
  return bytes;
}

// A program of its own on the store's folder, at its main menu.
class Program {
 public:
  explicit Program(const std::filesystem::path& folder) : session_(ProgramIn(folder)) {
    EXPECT_TRUE(main_menu::WaitUntilShown(session_)) << session_.Screen().Dump();
  }
  void Enter(std::string_view typed) {
    session_.Type(typed);
    EXPECT_TRUE(session_.Settle()) << session_.Screen().Dump();
  }
  [[nodiscard]] bool Shows(std::string_view text) const { return session_.Screen().Shows(text); }
  // Waits for the text to be shown: a busy machine may hold the program back
  // for longer than the quiet that ends Enter.
  [[nodiscard]] bool Sees(std::string_view text) { return session_.WaitForText(text); }
  [[nodiscard]] std::string Dump() const { return session_.Screen().Dump(); }
  [[nodiscard]] PtySession& Session() { return session_; }
  // From the main menu to the editing menu of the store.
  void EditStore(std::string_view store) {
    Enter("3");
    Enter(std::string(store) + "\r");
    EXPECT_TRUE(Sees("EDITING MENU")) << Dump();
  }
  void QuitFromTheEditingMenu() {
    Enter("q");
    EXPECT_TRUE(main_menu::WaitUntilShown(session_)) << Dump();
    session_.Type("q");
    const auto status = session_.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->ShellStatus(), 0);
  }

 private:
  PtySession session_;
};

class SharedStore : public ::testing::Test {
 protected:
  SharedStore() { Put({{"Milk", 3}, {"Bread", 1}}); }
  void Put(const std::vector<Item>& items) const {
    std::ofstream(Store(), std::ios::binary | std::ios::trunc) << StoreBytes(items);
  }
  [[nodiscard]] std::filesystem::path Store() const { return directory_.Path() / "Corner.DAT"; }
  [[nodiscard]] std::string Bytes() const { return FileBytes(Store()); }
  // Waits for the program's save to land, reading its screen meanwhile, until
  // the store holds the items: the store is looked at when the save is made,
  // not when the program has been quiet for a while.
  ::testing::AssertionResult Holds(Program& program, const std::vector<Item>& items) const {
    return ComesToHold(program.Session(), Store(), StoreBytes(items));
  }

  ScratchDirectory directory_;
};

// The first adds AlphaA and saves, the second, which loaded before that, adds
// BetaB and saves: both are in the file, and the second is told.
TEST_F(SharedStore, TwoProgramsThatLoadedTogetherBothKeepTheirAdditions) {
  Program first(directory_.Path());
  Program second(directory_.Path());
  first.EditStore("Corner");
  second.EditStore("Corner");
  first.Enter("1AlphaA\r1\r\r");
  EXPECT_TRUE(Holds(first, {{"Milk", 3}, {"Bread", 1}, {"AlphaA", 1}}));
  second.Enter("1BetaB\r2\r\r");
  EXPECT_TRUE(second.Sees("Corner was changed by another program meanwhile; your")) << second.Dump();
  EXPECT_TRUE(second.Sees("Saved: 4 items, with 1 added by you.")) << second.Dump();
  second.Enter("\r");
  EXPECT_TRUE(second.Sees("EDITING MENU")) << second.Dump();
  EXPECT_TRUE(Holds(second, {{"Milk", 3}, {"Bread", 1}, {"AlphaA", 1}, {"BetaB", 2}}));
  // The second's list in memory is the merged one: its next save keeps AlphaA.
  second.Enter("3Milk\r\r");
  EXPECT_TRUE(Holds(second, {{"Bread", 1}, {"AlphaA", 1}, {"BetaB", 2}}));
  first.QuitFromTheEditingMenu();
  second.QuitFromTheEditingMenu();
}

TEST_F(SharedStore, AProgramThatLoadsAfterAnothersSaveSavesWithoutAMerge) {
  Program first(directory_.Path());
  first.EditStore("Corner");
  first.Enter("1AlphaA\r1\r\r");
  ASSERT_TRUE(Holds(first, {{"Milk", 3}, {"Bread", 1}, {"AlphaA", 1}})) << "before the second loads";
  Program second(directory_.Path());
  second.EditStore("Corner");
  second.Enter("1BetaB\r2\r\r");
  EXPECT_TRUE(Holds(second, {{"Milk", 3}, {"Bread", 1}, {"AlphaA", 1}, {"BetaB", 2}}));
  EXPECT_TRUE(second.Session().Settle()) << second.Dump();
  // Read once the editing menu is back: a notice would have come before it.
  EXPECT_TRUE(second.Session().WaitUntil(EditingMenuWaits)) << second.Dump();
  EXPECT_FALSE(second.Shows("changed by another program")) << second.Dump();
  // The first saves again after both: its deletion goes to the file as it is.
  first.Enter("3Bread\r\r");
  EXPECT_TRUE(first.Sees("Saved: 3 items, with 1 deleted by you.")) << first.Dump();
  first.Enter("\r");
  EXPECT_TRUE(Holds(first, {{"Milk", 3}, {"AlphaA", 1}, {"BetaB", 2}}));
  first.QuitFromTheEditingMenu();
  second.QuitFromTheEditingMenu();
}

TEST_F(SharedStore, AnImportWhileTheEditingMenuWaitsIsNotUndoneByTheNextSave) {
  Program program(directory_.Path());
  program.EditStore("Corner");
  std::ofstream(directory_.Path() / "new.csv") << "item,aisle\nTea,2\nMilk,3\n";
  const PlainRun import = RunWithoutTerminal(
      {BASKETLIST_PATH, {"import", "--replace", "Corner", "new.csv"}, directory_.Path(), std::nullopt});
  ASSERT_EQ(import.status.ShellStatus(), 0) << import.standardError;
  program.Enter("1Jam\r4\r\r");
  program.Enter("\r");  // the notice
  EXPECT_TRUE(Holds(program, {{"Tea", 2}, {"Milk", 3}, {"Jam", 4}}));
  program.QuitFromTheEditingMenu();
}

TEST_F(SharedStore, BasketlistsEditsWhileTheEditingMenuWaitsAreKept) {
  Program program(directory_.Path());
  program.EditStore("Corner");
  for (const std::vector<std::string>& edit :
       {std::vector<std::string>{"remove", "Corner", "Milk"}, std::vector<std::string>{"add", "Corner", "Tea", "2"}}) {
    const PlainRun run = RunWithoutTerminal({BASKETLIST_PATH, edit, directory_.Path(), std::nullopt});
    ASSERT_EQ(run.status.ShellStatus(), 0) << run.standardError;
  }
  ASSERT_EQ(Bytes(), StoreBytes({{"Bread", 1}, {"Tea", 2}}));
  program.Enter("3Bread\r\r");
  program.Enter("\r");  // the notice
  EXPECT_TRUE(Holds(program, {{"Tea", 2}}));
  program.Enter("1Jam\r4\r\r");
  EXPECT_TRUE(Holds(program, {{"Tea", 2}, {"Jam", 4}}));
  program.QuitFromTheEditingMenu();
}

// One side deletes the second of two items of one name (by renaming the first
// out of the way, deleting the name, and renaming it back); the other, which
// loaded before, changes another item and adds one.
TEST_F(SharedStore, TheSecondOfTwoEqualNamesDeletedByOneSideStaysDeleted) {
  Put({{"Milk", 3}, {"Bread", 1}, {"Milk", 5}});
  Program first(directory_.Path());
  Program second(directory_.Path());
  first.EditStore("Corner");
  second.EditStore("Corner");
  first.Enter("2Milk\rCream\r3\r\r");
  first.Enter("3Milk\r\r");
  first.Enter("2Cream\rMilk\r3\r\r");
  ASSERT_TRUE(Holds(first, {{"Milk", 3}, {"Bread", 1}})) << "before the second saves";
  second.Enter("2Bread\rRye bread\r2\r\r");
  second.Enter("\r");  // the notice
  second.Enter("1Jam\r7\r\r");
  EXPECT_TRUE(Holds(second, {{"Milk", 3}, {"Rye bread", 2}, {"Jam", 7}}));
  first.QuitFromTheEditingMenu();
  second.QuitFromTheEditingMenu();
}

// Both programs load the store; the first makes its change and saves, the
// second makes its own to the same item and is asked: the window shows what
// each did, the file stays the first's until the second chooses, and then
// holds the version chosen, once.
struct ConflictCase {
  std::string label;
  std::vector<Item> loaded;
  std::string firstKeys;   // at the first's editing menu
  std::string secondKeys;  // at the second's
  std::vector<std::string> shown;
  std::string choice;
  std::vector<Item> saved;
  std::string savedLine;
  friend void PrintTo(const ConflictCase& each, std::ostream* out) { *out << each.label; }
};

class TwoProgramsConflict : public SharedStore, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(TwoProgramsConflict, ShowsWhatEachDidAndSavesTheVersionChosen) {
  const ConflictCase& c = GetParam();
  Put(c.loaded);
  Program first(directory_.Path());
  Program second(directory_.Path());
  first.EditStore("Corner");
  second.EditStore("Corner");
  const std::string loaded = Bytes();
  first.Enter(c.firstKeys);
  ASSERT_TRUE(first.Session().WaitUntil([&](const VirtualTerminal&) { return Bytes() != loaded; }))
      << "the first's save landed before the second saves\n"
      << first.Dump();
  const std::string firstSaved = Bytes();
  second.Enter(c.secondKeys);
  EXPECT_TRUE(second.Sees("STORE CHANGED")) << second.Dump();
  for (const std::string& text : c.shown) EXPECT_TRUE(second.Sees(text)) << text << "\n" << second.Dump();
  // Read once: the window asks, and only the user's choice may write.
  EXPECT_EQ(Bytes(), firstSaved) << "nothing decided before the user";
  second.Enter(c.choice);
  EXPECT_TRUE(second.Sees(c.savedLine)) << second.Dump();
  second.Enter("\r");
  EXPECT_TRUE(second.Sees("EDITING MENU")) << second.Dump();
  EXPECT_TRUE(Holds(second, c.saved));
  first.QuitFromTheEditingMenu();
  second.QuitFromTheEditingMenu();
}

const std::vector<Item> kCorner = {{"Milk", 3}, {"Bread", 1}};
const std::vector<std::string> kBothChanged = {"You changed Milk, aisle 3, to Milk B, aisle 4.",
                                               "Meanwhile it was changed elsewhere to Milk A, aisle 3.",
                                               "Keep (Y)ours: Milk B, aisle 4", "Keep the (O)ther's: Milk A, aisle 3"};
const std::vector<std::string> kChangedDeleted = {"You changed Milk, aisle 3, to Milk B, aisle 4.",
                                                  "Meanwhile it was deleted elsewhere.", "Keep (Y)ours: Milk B, aisle 4",
                                                  "(D)elete it, as was done elsewhere"};
const std::vector<std::string> kDeletedChanged = {"You deleted Milk, aisle 3. Meanwhile it was changed",
                                                  "elsewhere to Milk A, aisle 3.", "(D)elete it, as you did",
                                                  "Keep the (O)ther's: Milk A, aisle 3"};
// The first deletes one of two Milks side by side, the second changes one of
// them: which one went cannot be told.
const std::vector<Item> kTwoMilks = {{"Milk", 3}, {"Milk", 3}, {"Bread", 1}};
const std::string kDeleteOneMilk = "3Milk\r\r";
const std::vector<std::string> kUnclear = {"You changed Milk, aisle 3, to Skimmed, aisle 3.",
                                           "Meanwhile 1 of the 2 items Milk, aisle 3, was changed",
                                           "or deleted elsewhere, and which one cannot be told."};

INSTANTIATE_TEST_SUITE_P(
    Choices, TwoProgramsConflict,
    ::testing::Values(
        ConflictCase{"ChangedOnBothKeepYours", kCorner, "2Milk\rMilk A\r3\r\r", "2Milk\rMilk B\r4\r\r", kBothChanged,
                     "y", {{"Milk B", 4}, {"Bread", 1}}, "Saved: 2 items, with 1 changed by you."},
        ConflictCase{"ChangedOnBothKeepTheOthers", kCorner, "2Milk\rMilk A\r3\r\r", "2Milk\rMilk B\r4\r\r",
                     kBothChanged, "o", {{"Milk A", 3}, {"Bread", 1}}, "Saved: 2 items."},
        ConflictCase{"ChangedHereDeletedThereKeepYours", kCorner, "3Milk\r\r", "2Milk\rMilk B\r4\r\r", kChangedDeleted,
                     "y", {{"Milk B", 4}, {"Bread", 1}}, "Saved: 2 items, with 1 changed by you."},
        ConflictCase{"ChangedHereDeletedThereDelete", kCorner, "3Milk\r\r", "2Milk\rMilk B\r4\r\r", kChangedDeleted,
                     "d", {{"Bread", 1}}, "Saved: 1 item."},
        ConflictCase{"DeletedHereChangedThereDelete", kCorner, "2Milk\rMilk A\r3\r\r", "3Milk\r\r", kDeletedChanged,
                     "d", {{"Bread", 1}}, "Saved: 1 item, with 1 deleted by you."},
        ConflictCase{"DeletedHereChangedThereKeepTheOthers", kCorner, "2Milk\rMilk A\r3\r\r", "3Milk\r\r",
                     kDeletedChanged, "o", {{"Milk A", 3}, {"Bread", 1}}, "Saved: 2 items."},
        ConflictCase{"OneOfTwoLikeItGoneKeepYours", kTwoMilks, kDeleteOneMilk, "2Milk\rSkimmed\r3\r\r", kUnclear, "y",
                     {{"Skimmed", 3}, {"Bread", 1}}, "Saved: 2 items, with 1 changed by you."},
        ConflictCase{"OneOfTwoLikeItGoneKeepTheOthers", kTwoMilks, kDeleteOneMilk, "2Milk\rSkimmed\r3\r\r", kUnclear,
                     "o", {{"Milk", 3}, {"Bread", 1}}, "Saved: 2 items."}),
    [](const ::testing::TestParamInfo<ConflictCase>& each) { return each.param.label; });

// Past the 300 items a list holds: the first adds six items to 290, the
// second, which loaded before, five. Keeping its own would leave out the
// first's last item; N to that keeps it, and the second's last item goes.
class PastTheCapacity : public SharedStore {
 protected:
  static std::vector<Item> Numbered(std::string_view stem, int count) {
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i) items.push_back({std::string(stem) + std::to_string(i), 1});
    return items;
  }
  static std::string Additions(const std::vector<Item>& items) {
    std::string keys = "1";
    for (const Item& item : items) keys += item.name + "\r" + std::to_string(item.aisle) + "\r";
    return keys + "\r";
  }
  static std::vector<Item> Joined(std::vector<Item> items, const std::vector<Item>& more) {
    items.insert(items.end(), more.begin(), more.end());
    return items;
  }
};

TEST_F(PastTheCapacity, NToLeavingOutTheOthersItemsKeepsThem) {
  const std::vector<Item> loaded = Numbered("Old ", 290);
  Put(loaded);
  Program first(directory_.Path());
  Program second(directory_.Path());
  first.EditStore("Corner");
  second.EditStore("Corner");
  first.Enter(Additions(Numbered("First ", 6)));
  ASSERT_TRUE(Holds(first, Joined(loaded, Numbered("First ", 6)))) << "before the second saves";
  second.Enter(Additions(Numbered("Second ", 5)));
  EXPECT_TRUE(second.Sees("would hold 301 items, 1")) << second.Dump();
  EXPECT_TRUE(second.Sees("Keep (Y)ours, and leave out 1 item of the other")) << second.Dump();
  EXPECT_TRUE(second.Sees("version: First 6")) << second.Dump();
  EXPECT_TRUE(second.Sees("items: Second 5")) << second.Dump();
  second.Enter("y");
  EXPECT_TRUE(second.Sees("This leaves out 1 item of the other version: First 6.")) << second.Dump();
  EXPECT_TRUE(second.Sees("Leave them out? [Y/N]")) << second.Dump();
  second.Enter("n");
  EXPECT_TRUE(second.Sees("Keep (Y)ours, and leave out 1 item of the other")) << second.Dump();
  // Read once: the window asks again, and only the user's choice may write.
  EXPECT_EQ(Bytes(), StoreBytes(Joined(loaded, Numbered("First ", 6)))) << "nothing decided before the user";
  second.Enter("o");
  EXPECT_TRUE(second.Sees("Saved: 300 items, with 4 added by you; 1 item left")) << second.Dump();
  second.Enter("\r");
  EXPECT_TRUE(Holds(second, Joined(Joined(loaded, Numbered("First ", 6)), Numbered("Second ", 4))));
  first.QuitFromTheEditingMenu();
  second.QuitFromTheEditingMenu();
}

constexpr std::string_view kInUse = "Wait and try again? [Y/N]";
constexpr std::string_view kWaiting = "Waiting to save Corner: another program is saving it...";

// A process of another user that holds the store locked for itself and does
// not let go until it is ended: each save waits its few seconds, saying so,
// and then asks.
class StoreHeldElsewhere : public SharedStore {
 protected:
  void HoldTheStoreAsAnotherUser() {
    ASSERT_EQ(::chmod(directory_.Path().c_str(), 0755), 0) << "the folder open to the other user";
    const passwd* nobody = ::getpwnam("nobody");
    const bool switches = ::geteuid() == 0 && nobody != nullptr;
    const uid_t uid = switches ? nobody->pw_uid : ::geteuid();
    const gid_t gid = switches ? nobody->pw_gid : ::getegid();
    const std::string store = Store().string();
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    locker_.emplace([&] {
      ::close(ready[0]);
      if (switches && (::setgid(gid) != 0 || ::setuid(uid) != 0)) return 3;
      const int fd = ::open(store.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 2;
      const char taken = 't';
      if (::write(ready[1], &taken, 1) != 1) return 2;
      ::pause();
      return 0;
    });
    // The parent's writing end closed, a locker that ends without the lock ends the read.
    ::close(ready[1]);
    char taken = 0;
    const ssize_t told = ::read(ready[0], &taken, 1);
    ::close(ready[0]);
    ASSERT_EQ(told, 1) << "the other user's process took the lock";
  }
  void LetGo() { locker_->End(); }

  std::optional<ForkedChild> locker_;
};

// At the editing menu, N keeps the change in memory; the save after the
// other program has let go takes it along.
TEST_F(StoreHeldElsewhere, TheEditingMenuKeepsItsChangeUntilTheStoreIsFree) {
  Program program(directory_.Path());
  program.EditStore("Corner");
  HoldTheStoreAsAnotherUser();

  const auto started = Clock::now();
  program.Session().Type("1Jam\r4\r\r");
  EXPECT_TRUE(program.Sees(kWaiting)) << program.Dump();
  ASSERT_TRUE(program.Sees(kInUse)) << program.Dump();
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2500)) << "the lock is waited for a while";
  // Read once: the question has come, and the lock kept the save out.
  EXPECT_FALSE(program.Shows(kWaiting)) << "the row has gone with the wait\n" << program.Dump();
  EXPECT_EQ(Bytes(), StoreBytes({{"Milk", 3}, {"Bread", 1}}));
  program.Session().Type("n");
  EXPECT_TRUE(program.Sees("1 change not saved")) << program.Dump();
  EXPECT_TRUE(program.Sees("EDITING MENU")) << program.Dump();
  EXPECT_EQ(Bytes(), StoreBytes({{"Milk", 3}, {"Bread", 1}}));

  LetGo();
  program.Session().Type("1\r");  // nothing added: the save takes Jam along
  EXPECT_TRUE(Holds(program, {{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}));
  EXPECT_TRUE(program.Session().WaitUntil(
      [](const VirtualTerminal& screen) { return !screen.Shows("not saved") && screen.Shows("EDITING MENU"); }))
      << program.Dump();
  program.QuitFromTheEditingMenu();
}

// At Create a New List, N asks before the items typed are dropped; N to that
// keeps them and waits again, and they are saved once the lock is gone.
TEST_F(StoreHeldElsewhere, ANewListKeepsItsItemsAndSavesThemOnceTheStoreIsFree) {
  Program program(directory_.Path());
  program.Enter("4");
  program.Enter("Corner\r");
  ASSERT_TRUE(program.Sees("The DataFile exists. Replace it? [Y/N]")) << program.Dump();
  program.Session().Type("y");
  ASSERT_TRUE(program.Sees("NEW FILE CREATION")) << program.Dump();
  HoldTheStoreAsAnotherUser();

  program.Session().Type("Tea\r2\rJam\r4\rSoap\r9\r\r");
  ASSERT_TRUE(program.Sees(kInUse)) << program.Dump();
  EXPECT_TRUE(program.Sees("the 3 items you typed")) << program.Dump();
  program.Session().Type("n");
  ASSERT_TRUE(program.Sees("Drop them? [Y/N]")) << program.Dump();
  EXPECT_EQ(Bytes(), StoreBytes({{"Milk", 3}, {"Bread", 1}}));
  program.Session().Type("n");
  ASSERT_TRUE(program.Session().WaitUntil(
      [](const VirtualTerminal& screen) { return screen.Shows(kWaiting) && !screen.Shows("Drop them?"); }))
      << "waiting again\n"
      << program.Dump();
  LetGo();
  EXPECT_TRUE(Holds(program, {{"Tea", 2}, {"Jam", 4}, {"Soap", 9}}));
  EXPECT_TRUE(main_menu::WaitUntilShown(program.Session())) << program.Dump();
  EXPECT_FALSE(program.Shows(kInUse)) << program.Dump();
  program.Session().Type("q");
  const auto status = program.Session().WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0);
}

}  // namespace
}  // namespace basket::e2e

// basketlist's reads and writes go through the program's own: a link that
// leads nowhere takes no import, a store another program holds locked is
// waited for a few seconds and then reported in use, and a redo copy that
// does not fit the store is kept aside with one line saying where.

#include <fcntl.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "basketlist/stores/store.h"
#include "basketlist/text/command_failure.h"
#include "basketlist_run.h"
#include "files/file_system.h"
#include "support/left_redo_copy.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::RunBasketlistOn;
using testing::StoreFolder;

// Another program writes the store between basketlist's read and its save:
// a change to another item is merged with this one and said on one line; a
// different change to the same item needs a choice, and nothing is written.
TEST(StoreSafetyTest, AChangeMadeMeanwhileIsMergedOrNothingIsWritten) {
  const StoreFolder folder({{"Corner.DAT", DataFileBytes({{"Milk", 3}, {"Bread", 1}})}});
  StoreFile file = FindStoreFile("Corner", folder.Path(), StoreFileUse::kReading);
  Store store = LoadStoreToChange(file, "Corner");
  store.items[2].Aisle = 4;
  folder.Add("Corner.DAT", DataFileBytes({{"Milk A", 3}, {"Bread", 1}, {"Tea", 2}}));
  std::ostringstream notes;
  SaveStore(file, store.items, store.count, notes);
  EXPECT_EQ(folder.Read("Corner.DAT"), DataFileBytes({{"Milk A", 3}, {"Bread", 4}, {"Tea", 2}}));
  EXPECT_EQ(notes.str(), "basketlist: " + folder.Path() +
                             "/Corner.DAT: another program changed it meanwhile; this change was added to its "
                             "version\n");

  Store again = LoadStoreToChange(file, "Corner");
  again.items[2].Aisle = 5;
  const std::string theirs = DataFileBytes({{"Milk A", 3}, {"Bread", 6}, {"Tea", 2}});
  folder.Add("Corner.DAT", theirs);
  EXPECT_THROW(SaveStore(file, again.items, again.count, notes), CommandFailure);
  EXPECT_EQ(folder.Read("Corner.DAT"), theirs);
}

TEST(StoreSafetyTest, AnImportThroughALinkThatLeadsNowhereCreatesNothing) {
  const StoreFolder folder;
  // The target is relative and never created, so a write that followed the link would make
  // elsewhere.txt inside this same folder, where the last check would see it.
  std::filesystem::create_symlink("elsewhere.txt", folder / "Corner.DAT");
  const Outcome byPath = folder.Run({"import", "--replace", (folder / "Corner.DAT").string(), "-"}, "Milk,3\n");
  EXPECT_EQ(byPath.status, 2);
  EXPECT_EQ(byPath.err, "basketlist: " + folder.Path() +
                            "/Corner.DAT: cannot be written: Link to no file (run-time error 3)\n");
  // The same link reached by store name instead of path is turned down with a different message,
  // before any talk of writing.
  const Outcome byName = folder.Run({"import", "--replace", "Corner", "-"}, "Milk,3\n");
  EXPECT_EQ(byName.err, "basketlist: Corner: its file in " + folder.Path() + " is no plain file\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Corner.DAT"});
}

// Another user made "stores" in a sticky shared folder a link to the user's
// own store folder: neither --dir nor a path through the link reaches it.
TEST(StoreSafetyTest, AFolderLinkAnotherUserPlantedInAStickySharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs the tests to run as root";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody on this machine";
  const std::string victimsList = DataFileBytes({{"Jam", 5}});
  const StoreFolder victim({{"Victim.DAT", victimsList}});
  const basket::testing::TempDirectory shared;
  ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
  const std::filesystem::path stores = shared / "stores";
  std::filesystem::create_directory_symlink(victim.Path(), stores);
  ASSERT_EQ(::lchown(stores.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

  EXPECT_EQ(RunBasketlistOn({"--dir", stores.string(), "add", "Victim", "Tea", "4"}),
            (Outcome{2, "", "basketlist: " + stores.string() + ": Another user's link\n"}));
  const std::string byPath = (stores / "Victim.DAT").string();
  EXPECT_EQ(RunBasketlistOn({"add", byPath, "Tea", "4"}),
            (Outcome{2, "", "basketlist: " + byPath + ": Another user's link\n"}));
  EXPECT_EQ(RunBasketlistOn({"import", "--replace", byPath, "-"}, "Tea,4\n").status, 2);
  EXPECT_EQ(victim.Read("Victim.DAT"), victimsList);
  EXPECT_EQ(victim.Entries(), std::vector<std::string>{"Victim.DAT"});
}

// Another program's save holds the store: basketlist waits its few seconds,
// then says so, and writes nothing.
class StoreHeldTest : public ::testing::Test {
 protected:
  // The file must exist before it can be locked, so the folder is filled in the initializer list
  // and the lock taken in the body.
  StoreHeldTest() : folder({{"Corner.DAT", DataFileBytes({{"Jam", 5}})}}) {
    holder_ = ::open((folder / "Corner.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    // An flock lock belongs to the open file description, so it also stands against another open
    // of the file within this same process. LOCK_NB makes a lock that cannot be had fail here at
    // once instead of hanging the test.
    EXPECT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
  }
  // Closing the descriptor gives up the lock. The folder member is destroyed only after this body.
  ~StoreHeldTest() override { ::close(holder_); }

  StoreFolder folder;

 private:
  int holder_;
};

TEST_F(StoreHeldTest, AnImportSaysTheStoreIsInUse) {
  EXPECT_EQ(folder.Run({"import", "--replace", "Corner", "-"}, "Milk,3\n"),
            (Outcome{2, "",
                     "basketlist: " + folder.Path() +
                         "/Corner.DAT: cannot be written: The store is in use (run-time error 32)\n"}));
  EXPECT_EQ(folder.Read("Corner.DAT"), DataFileBytes({{"Jam", 5}}));
}

// Reading is held up by the lock as well as writing, but the message differs: it carries no
// run-time error number.
TEST_F(StoreHeldTest, AListingSaysTheStoreIsInUse) {
  EXPECT_EQ(folder.Run({"show", "Corner"}),
            (Outcome{2, "",
                     "basketlist: " + folder.Path() +
                         "/Corner.DAT: in use: another program's save held it locked; try again\n"}));
}

TEST(StoreSafetyTest, ARedoCopyThatDoesNotFitIsKeptAsideWithOneLine) {
  const StoreFolder folder({{"Corner.DAT", DataFileBytes({{"Jam", 5}})}});
  basket::testing::TempDirectory stateHome;
  const char* previous = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> restore = previous ? std::optional<std::string>(previous) : std::nullopt;
  ASSERT_EQ(::setenv("XDG_STATE_HOME", stateHome.Path().c_str(), 1), 0);
  basket::testing::LeaveRedoCopy(DefaultFileSystem(), folder / "Corner.DAT", "not what the file holds", "nor this");
  std::ostringstream caught;
  std::streambuf* standardError = std::cerr.rdbuf(caught.rdbuf());
  const Outcome shown = folder.Run({"show", "Corner"});
  std::cerr.rdbuf(standardError);
  if (restore) {
    ::setenv("XDG_STATE_HOME", restore->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }

  EXPECT_EQ(shown.status, 0) << "the listing goes on";
  EXPECT_EQ(folder.Read("Corner.DAT"), DataFileBytes({{"Jam", 5}}));
  const std::string line = caught.str();
  const std::string start = "basketlist: " + folder.Path() +
                            "/Corner.DAT: its last save was cut short and cannot be finished; what it was saving is "
                            "kept in " +
                            (stateHome.Path() / "basketnavigator").string() + "/";
  EXPECT_TRUE(line.starts_with(start)) << line;
  EXPECT_TRUE(line.ends_with(".kept ; the file is as it was\n")) << line;
}

}  // namespace
}  // namespace basket::basketlist

// Reaching a store's file through its links as the kernel's rule for links in
// sticky shared folders would allow, whatever the machine's own setting: a
// link in a sticky world-writable folder, whether it stands for the file or
// for a folder on the way, is followed only when it is the user's or the
// folder owner's; one that leads nowhere and a loop are refused; and the file
// opened is the one that was checked.

#include "files/entry_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "files/file_error.h"
#include "support/case_label.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

// Who owns the shared folder and the link in it, against the user walking.
enum class Who { kTheUser, kAnother, kAThird };

// One combination of folder mode, folder owner and link owner, with whether the walk should go
// through the link. Owners are relative to the user running the test, and are turned into uids by
// UidOf() once SetUp() has looked them up.
struct LinkRuleCase {
  std::string label;
  mode_t folderMode;
  Who folderOwner;
  Who linkOwner;
  bool followed;
  friend void PrintTo(const LinkRuleCase& each, std::ostream* out) { *out << each.label; }
};

class LinkRuleTest : public ::testing::TestWithParam<LinkRuleCase> {
 protected:
  // Giving a link or folder to another user takes root, and the cases need two more accounts. A
  // skip here also keeps the test body from running, so the body can rely on both uids being set.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "links and folders of other owners need the tests to run as root";
    // getpwnam() answers in one buffer: each uid is taken before the next call.
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody on this machine";
    another_ = nobody->pw_uid;
    const passwd* daemon = ::getpwnam("daemon");
    if (daemon == nullptr) GTEST_SKIP() << "no user daemon on this machine";
    third_ = daemon->pw_uid;
  }
  // The user is root whenever a test body gets this far, since SetUp() skips otherwise; the other
  // two are nobody and daemon.
  [[nodiscard]] uid_t UidOf(Who who) const {
    return who == Who::kTheUser ? ::geteuid() : who == Who::kAnother ? another_ : third_;
  }

  uid_t another_ = 0;
  uid_t third_ = 0;
  TempDirectory directory;
};

// Each case twice: the link in the shared folder stands for the store's file
// itself ("shared/Corner.DAT", a link to the victim's notes), or for a folder
// on the way ("shared/stores", a link to the victim's folder, walked to
// "shared/stores/notes.txt").
TEST_P(LinkRuleTest, FollowsALinkOnlyWhereTheKernelsRuleWould) {
  const LinkRuleCase& c = GetParam();
  const std::filesystem::path victim = directory / "victim";
  std::filesystem::create_directory(victim);
  WriteBytes(victim / "notes.txt", "my notes");
  for (const bool folderLink : {false, true}) {
    SCOPED_TRACE(folderLink ? "a folder on the way" : "the store's file");
    const std::filesystem::path shared = directory / (folderLink ? "shared-folders" : "shared-files");
    std::filesystem::create_directory(shared);
    const std::filesystem::path link = shared / (folderLink ? "stores" : "Corner.DAT");
    std::filesystem::create_symlink(folderLink ? victim : victim / "notes.txt", link);
    ASSERT_EQ(::lchown(link.c_str(), UidOf(c.linkOwner), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chown(shared.c_str(), UidOf(c.folderOwner), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const std::filesystem::path walked = folderLink ? link / "notes.txt" : link;

    if (c.followed) {
      const WalkedEntry entry = WalkToEntry(DefaultFileSystem(), walked);
      ASSERT_TRUE(entry.status.has_value());
      EXPECT_EQ(entry.name, "notes.txt");
      EXPECT_TRUE(S_ISREG(entry.status->st_mode));
    } else {
      try {
        (void)WalkToEntry(DefaultFileSystem(), walked);
        FAIL() << "the link was followed";
      } catch (const WalkRefused& refused) {
        EXPECT_EQ(refused.Refusal(), WalkRefusal::kLinkNotFollowed);
        EXPECT_EQ(refused.Error(), EACCES);
        EXPECT_EQ(refused.Reason(), "Another user's link");
      }
      EXPECT_EQ(ExamineEntry(DefaultFileSystem(), walked), EntryKind::kUnusable);
    }
  }
  EXPECT_EQ(ReadBytes(victim / "notes.txt"), "my notes");
}

// Only the last case meets every condition for refusal. Mode 0777 lacks the sticky bit and 01775
// lacks write permission for others, so a third user's link is followed in both. In 01777 the link
// is followed if its owner is the user or the folder's owner, and daemon's link in nobody's folder
// is neither.
INSTANTIATE_TEST_SUITE_P(
    Folders, LinkRuleTest,
    ::testing::Values(
        LinkRuleCase{"AnotherUsersLinkInAPlainFolder", 0777, Who::kAnother, Who::kAThird, true},
        LinkRuleCase{"AnotherUsersLinkInAStickyFolderNotWorldWritable", 01775, Who::kAnother, Who::kAThird, true},
        LinkRuleCase{"TheUsersOwnLinkInAStickySharedFolder", 01777, Who::kAnother, Who::kTheUser, true},
        LinkRuleCase{"TheFolderOwnersLinkInAStickySharedFolder", 01777, Who::kAnother, Who::kAnother, true},
        LinkRuleCase{"AThirdUsersLinkInAStickySharedFolder", 01777, Who::kAnother, Who::kAThird, false}),
    testing::CaseLabel());

// GoogleTest makes a new fixture object for each test, so the scratch folder is not shared between
// them. Nothing here changes owners, so these tests run without root.
class EntryWalkTest : public ::testing::Test {
 protected:
  TempDirectory directory;
};

// A missing name that is no link is not an error: the status is empty and the name is kept. A link
// to a missing name is treated differently, as the Dangling case below shows.
TEST_F(EntryWalkTest, ANameWithoutAnEntryIsNothingYet) {
  const WalkedEntry entry = WalkToEntry(DefaultFileSystem(), directory / "New.DAT");
  EXPECT_FALSE(entry.status.has_value());
  EXPECT_EQ(entry.name, "New.DAT");
  EXPECT_TRUE(entry.folderReadable);
  EXPECT_EQ(ExamineEntry(DefaultFileSystem(), directory / "New.DAT"), EntryKind::kNothing);
}

TEST_F(EntryWalkTest, LinksAreFollowedThroughFoldersRelativeAndAbsolute) {
  std::filesystem::create_directories(directory / "a" / "b");
  WriteBytes(directory / "a" / "b" / "final", "x");
  std::filesystem::create_symlink("a", directory / "to-a");
  std::filesystem::create_symlink("../to-a/b/final", directory / "a" / "middle");  // a folder link on the way
  // The walk goes from Corner.DAT to a/middle, then to ../to-a/b/final. That path is relative to
  // the folder holding the link, a, so it leads up to the scratch folder, through to-a back into
  // a, and on to b/final.
  std::filesystem::create_symlink(directory / "a" / "middle", directory / "Corner.DAT");
  const WalkedEntry entry = WalkToEntry(DefaultFileSystem(), directory / "Corner.DAT");
  ASSERT_TRUE(entry.status.has_value());
  struct stat target {};
  // The file is looked up directly, without any of the links, to have an independent status to
  // compare the walk's result with.
  ASSERT_EQ(::stat((directory / "a" / "b" / "final").c_str(), &target), 0);
  EXPECT_TRUE(SameFile(*entry.status, target));
  EXPECT_EQ(ExamineEntry(DefaultFileSystem(), directory / "Corner.DAT"), EntryKind::kPlainFile);
}

struct RefusedCase {
  std::string label;
  std::function<void(const std::filesystem::path&)> make;
  WalkRefusal refusal;
  int error;
  friend void PrintTo(const RefusedCase& each, std::ostream* out) { *out << each.label; }
};

// EntryWalkTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusedLinkTest : public EntryWalkTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLinkTest, IsRefusedAndCreatesNothing) {
  GetParam().make(directory.Path());
  const auto before = directory.Entries();
  try {
    (void)WalkToEntry(DefaultFileSystem(), directory / "Corner.DAT");
    FAIL() << "walked";
  } catch (const WalkRefused& refused) {
    EXPECT_EQ(refused.Refusal(), GetParam().refusal);
    EXPECT_EQ(refused.Error(), GetParam().error);
  }
  EXPECT_EQ(ExamineEntry(DefaultFileSystem(), directory / "Corner.DAT"), EntryKind::kUnusable);
  EXPECT_EQ(directory.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Links, RefusedLinkTest,
    ::testing::Values(
        RefusedCase{"Dangling",
                    [](const std::filesystem::path& d) { std::filesystem::create_symlink("nowhere", d / "Corner.DAT"); },
                    WalkRefusal::kLinkToNoFile, ENOENT},
        RefusedCase{"IntoAMissingFolder",
                    [](const std::filesystem::path& d) {
                      std::filesystem::create_symlink("gone/Corner.DAT", d / "Corner.DAT");
                    },
                    WalkRefusal::kLinkToNoFile, ENOENT},
        RefusedCase{"Loop",
                    [](const std::filesystem::path& d) {
                      std::filesystem::create_symlink("Other.DAT", d / "Corner.DAT");
                      std::filesystem::create_symlink("Corner.DAT", d / "Other.DAT");
                    },
                    WalkRefusal::kTooManyLinks, ELOOP},
        RefusedCase{"ToItself",
                    [](const std::filesystem::path& d) {
                      std::filesystem::create_symlink("Corner.DAT", d / "Corner.DAT");
                    },
                    WalkRefusal::kTooManyLinks, ELOOP}),
    testing::CaseLabel());

// A step that fails for a reason of the system's, not of the rule, is no
// refusal: the save that follows says why.
TEST_F(EntryWalkTest, AStepThatFailsOutsideTheRuleIsLeftToTheSave) {
  WriteBytes(directory / "notes.txt", "my notes");
  std::filesystem::create_symlink("notes.txt/Corner.DAT", directory / "Through.DAT");
  const struct {
    std::filesystem::path path;
    int error;
  } cases[] = {{directory / "gone" / "Corner.DAT", ENOENT}, {directory / "Through.DAT", ENOTDIR}};
  for (const auto& each : cases) {
    try {
      (void)WalkToEntry(DefaultFileSystem(), each.path);
      ADD_FAILURE() << each.path << " walked";
    } catch (const WalkRefused& refused) {
      ADD_FAILURE() << each.path << " refused as " << refused.Reason();
    } catch (const FileError& error) {
      EXPECT_EQ(error.Error(), each.error) << each.path;
    }
    EXPECT_EQ(ExamineEntry(DefaultFileSystem(), each.path), EntryKind::kUnknown) << each.path;
  }
}

// A folder is reached without any error, yet it cannot serve as a store's file, so it counts as
// unusable and not as nothing.
TEST_F(EntryWalkTest, NoPlainFileIsUnusable) {
  std::filesystem::create_directory(directory / "Folder.DAT");
  EXPECT_EQ(ExamineEntry(DefaultFileSystem(), directory / "Folder.DAT"), EntryKind::kUnusable);
}

// The file opened is the one the walk checked: another put in its place (a
// rename over it, or a link) in between is not opened.
TEST_F(EntryWalkTest, AFileSwappedInAfterTheWalkIsNotOpened) {
  WriteBytes(directory / "Corner.DAT", "checked");
  const WalkedEntry entry = WalkToEntry(DefaultFileSystem(), directory / "Corner.DAT");
  // The second file is written while the first still exists, so the two cannot share an inode
  // number; removing and rewriting Corner.DAT could reuse it and hide the swap.
  WriteBytes(directory / "other", "swapped in");
  std::filesystem::rename(directory / "other", directory / "Corner.DAT");
  EXPECT_FALSE(OpenWalkedEntry(DefaultFileSystem(), entry, O_RDONLY).has_value());

  // The second round needs its own walk, since the first entry still describes the file that was
  // replaced. This time a link takes the checked file's place.
  const WalkedEntry again = WalkToEntry(DefaultFileSystem(), directory / "Corner.DAT");
  std::filesystem::remove(directory / "Corner.DAT");
  std::filesystem::create_symlink("elsewhere", directory / "Corner.DAT");
  EXPECT_FALSE(OpenWalkedEntry(DefaultFileSystem(), again, O_RDONLY).has_value());

  std::filesystem::remove(directory / "Corner.DAT");
  WriteBytes(directory / "Corner.DAT", "checked");
  // With no swap after the walk the open succeeds, which shows that the two refusals above come
  // from the swaps and not from the way the file is opened.
  const WalkedEntry fresh = WalkToEntry(DefaultFileSystem(), directory / "Corner.DAT");
  EXPECT_TRUE(OpenWalkedEntry(DefaultFileSystem(), fresh, O_RDONLY).has_value());
}

}  // namespace
}  // namespace basket

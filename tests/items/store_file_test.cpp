/*
 * Pins down which file in a folder a typed store name leads to, and when the answer is none. The
 * table cases put files into a fresh temporary folder, resolve one typed name for reading and for
 * creating, and compare the two choices by file name. The single tests after the table cover what
 * a list of plain files cannot express: links, pipes, devices, folders, a folder that cannot be
 * listed, and the default folder. Reading needs a file that is there, while creating may name one
 * that does not exist yet.
 */
#include "items/store_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::TempDirectory;
using testing::WriteBytes;

// One folder and one typed name, with the file expected for each use. The two expectations differ
// where nothing matches, or where several files match only by case: reading then gets none, while
// creating gets the name as typed.
struct ResolveCase {
  std::string label;
  std::vector<std::string> files;  // in the directory beforehand
  std::string typed;
  std::optional<std::string> forReading;   // the file chosen, or none
  std::optional<std::string> forCreating;
  friend void PrintTo(const ResolveCase& each, std::ostream* out) { *out << each.label; }
};

class ResolveStoreFileTest : public ::testing::TestWithParam<ResolveCase> {};

// Turns a result into something a table row can state: the bare file name, or none. The folder is
// checked here, so a file of the right name in the wrong folder still fails the test.
std::optional<std::string> ChosenName(const std::optional<StoreFile>& store, const TempDirectory& directory) {
  if (!store) return std::nullopt;
  EXPECT_EQ(store->Path().parent_path(), directory.Path());
  return store->Path().filename().string();
}

TEST_P(ResolveStoreFileTest, ChoosesTheStoresFile) {
  const ResolveCase& c = GetParam();
  TempDirectory directory;
  // The contents are the same for every file, since the choice rests on names alone. A case with
  // no files leaves the folder empty.
  for (const std::string& name : c.files) WriteBytes(directory / name, "0\r\n \r\n");

  const std::optional<StoreFile> reading = ResolveStoreFile(c.typed, StoreFileUse::kReading, directory.Path());
  const std::optional<StoreFile> creating = ResolveStoreFile(c.typed, StoreFileUse::kCreating, directory.Path());
  EXPECT_EQ(ChosenName(reading, directory), c.forReading);
  EXPECT_EQ(ChosenName(creating, directory), c.forCreating);
  // The store's own name stays in the bytes that were typed, cut to its length, whatever the file
  // is called: "Supermarket" gives "Supermar", and "Caf\x82" keeps its code page byte although its
  // new file is spelt in UTF-8.
  if (creating) {
    EXPECT_EQ(creating->FileName().str(), c.typed.substr(0, kStoreNameLength));
  }
}

// The rows fix an order of preference. An exact name beats a match by case, and a UTF-8 spelling
// beats the code page one even when it matches only by case: for "Caf\x82" the file
// "CAF\xC3\xA9.dat" is taken before "Caf\x82.DAT". Two matches by case without an exact one are a
// tie, so reading gets none.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveStoreFileTest,
    ::testing::Values(
        ResolveCase{"Exact", {"Sample.DAT"}, "Sample", "Sample.DAT", "Sample.DAT"},
        ResolveCase{"ExactWinsOverCaseMatches",
                    {"Sample.DAT", "SAMPLE.DAT", "sample.dat"}, "Sample", "Sample.DAT", "Sample.DAT"},
        ResolveCase{"SingleCaseMatchInCapitals", {"SAFEWAY.DAT", "Other.DAT"}, "safeway", "SAFEWAY.DAT",
                    "SAFEWAY.DAT"},
        ResolveCase{"SingleCaseMatchInSmallLetters", {"sample.dat"}, "Sample", "sample.dat", "sample.dat"},
        // The last letters of the alphabet fold as the first do.
        ResolveCase{"CaseMatchToTheLastLetter", {"ZIZZY.DAT"}, "zizzy", "ZIZZY.DAT", "ZIZZY.DAT"},
        ResolveCase{"SeveralCaseMatches", {"SAMPLE.DAT", "sample.dat"}, "Sample", std::nullopt, "Sample.DAT"},
        ResolveCase{"NoFile", {"Other.DAT"}, "Corner", std::nullopt, "Corner.DAT"},
        ResolveCase{"OtherNamesDoNotMatch", {"Sample.TXT", "Sample.DAT.bak", "Sample", "xSample.DAT"}, "Sample",
                    std::nullopt, "Sample.DAT"},
        // Typed names are code page 437 ("\x84" is a small a with two dots,
        // "\x8E" the capital); on disk they are spelt in UTF-8.
        ResolveCase{"OnlyAsciiLettersFoldCase", {"\xC3\x84PFEL.DAT"}, "\x84pfel", std::nullopt, "\xC3\xA4pfel.DAT"},
        ResolveCase{"NonAsciiNameInUtf8", {"Caf\xC3\xA9.DAT"}, "Caf\x82", "Caf\xC3\xA9.DAT", "Caf\xC3\xA9.DAT"},
        ResolveCase{"NonAsciiNameInTheCodePageFromBefore", {"Caf\x82.DAT"}, "Caf\x82", "Caf\x82.DAT", "Caf\x82.DAT"},
        ResolveCase{"Utf8BeforeTheCodePage", {"Caf\x82.DAT", "Caf\xC3\xA9.DAT"}, "Caf\x82", "Caf\xC3\xA9.DAT",
                    "Caf\xC3\xA9.DAT"},
        ResolveCase{"Utf8CaseMatchBeforeTheCodePage", {"Caf\x82.DAT", "CAF\xC3\xA9.dat"}, "Caf\x82",
                    "CAF\xC3\xA9.dat", "CAF\xC3\xA9.dat"},
        ResolveCase{"CodePageCaseMatch", {"CAF\x82.DAT"}, "caf\x82", "CAF\x82.DAT", "CAF\x82.DAT"},
        ResolveCase{"NewNonAsciiNameIsUtf8", {}, "Caf\x82", std::nullopt, "Caf\xC3\xA9.DAT"},
        // Control codes are spelt as the pictures the screen shows for them.
        ResolveCase{"ControlCodesAsTheirPictures", {}, "A\x01", std::nullopt, "A\xE2\x98\xBA.DAT"},
        ResolveCase{"FirstEightCharactersAreTheName", {"Supermar.DAT"}, "Supermarket", "Supermar.DAT",
                    "Supermar.DAT"},
        ResolveCase{"Slash", {"Sample.DAT"}, "../Sample", std::nullopt, std::nullopt},
        ResolveCase{"SlashAlone", {}, "/", std::nullopt, std::nullopt},
        ResolveCase{"Nul", {"ab.DAT"}, std::string("ab\0cd", 5), std::nullopt, std::nullopt},
        ResolveCase{"Empty", {".DAT"}, "", std::nullopt, std::nullopt},
        ResolveCase{"BlankName", {" .DAT"}, " ", " .DAT", " .DAT"}),
    testing::CaseLabel());

// The exact name is the store's entry even as a link that leads nowhere: the
// file of another spelling is not taken instead. A new list cannot go there.
TEST(ResolveStoreFileTest, AnExactLinkCountsEvenIfItPointsNowhere) {
  TempDirectory directory;
  // The target is never made, so a check that follows links would report this entry as missing and
  // go on to CORNER.DAT.
  std::filesystem::create_symlink("nowhere", directory / "Corner.DAT");
  WriteBytes(directory / "CORNER.DAT", "0\r\n \r\n");
  const std::optional<StoreFile> store = ResolveStoreFile("Corner", StoreFileUse::kReading, directory.Path());
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Path(), directory / "Corner.DAT");
  EXPECT_FALSE(ResolveStoreFile("Corner", StoreFileUse::kCreating, directory.Path()).has_value());
}

// A store's name whose file is (after links) no plain file cannot take a new
// list: refused for creating, as a name with "/" is; so is a link that leads
// nowhere (a save creates nothing where a link points) and a loop of links.
TEST(ResolveStoreFileTest, ANameWhoseFileIsNoPlainFileIsRefusedForCreating) {
  TempDirectory directory;
  std::filesystem::create_directory(directory / "Folder.DAT");
  // Opening a pipe that has no writer blocks, so the kind of file has to be found without a plain
  // open for reading, or this test would hang.
  ASSERT_EQ(::mkfifo((directory / "Pipe.DAT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", directory / "Device.DAT");
  std::filesystem::create_symlink("Folder.DAT", directory / "Link.DAT");
  std::filesystem::create_symlink("nowhere", directory / "Dangling.DAT");
  // A link to itself: following it ends in an error, not in a file type, and that must count as a
  // refusal too.
  std::filesystem::create_symlink("Loop.DAT", directory / "Loop.DAT");
  for (const char* name : {"Folder", "Pipe", "Device", "Link", "Dangling", "Loop"}) {
    EXPECT_FALSE(ResolveStoreFile(name, StoreFileUse::kCreating, directory.Path()).has_value()) << name;
  }
  WriteBytes(directory / "Plain.DAT", "0\r\n \r\n");
  std::filesystem::create_symlink("Plain.DAT", directory / "ToPlain.DAT");
  // The three names that are accepted: a plain file, a link that ends at one, and a name with no
  // entry at all.
  for (const char* name : {"Plain", "ToPlain", "New"}) {
    EXPECT_TRUE(ResolveStoreFile(name, StoreFileUse::kCreating, directory.Path()).has_value()) << name;
  }
}

TEST(HasDataFileTest, OnlyAPlainFileAfterLinksCounts) {
  TempDirectory directory;
  WriteBytes(directory / "Plain.DAT", "0\r\n \r\n");
  std::filesystem::create_symlink("Plain.DAT", directory / "ToPlain.DAT");
  std::filesystem::create_symlink("nowhere", directory / "Dangling.DAT");
  const auto has = [&directory](const char* fileName) {
    // The store's name is the same throughout and matches none of the files, so the answer can
    // come only from the path.
    return HasDataFile(StoreFile(StoreName("x"), directory / fileName));
  };
  EXPECT_TRUE(has("Plain.DAT"));
  EXPECT_TRUE(has("ToPlain.DAT"));
  EXPECT_FALSE(has("Dangling.DAT"));
  EXPECT_FALSE(has("Missing.DAT"));
}

// Failing to list the folder is no error of its own. Reading finds nothing, and creating still
// gets the path of the name as typed, so the trouble can surface later, when the file is written.
TEST(ResolveStoreFileTest, AFolderThatCannotBeListedHasNoCaseMatch) {
  EXPECT_FALSE(ResolveStoreFile("Sample", StoreFileUse::kReading, "/nonexistent-basket-folder").has_value());
  const std::optional<StoreFile> store =
      ResolveStoreFile("Sample", StoreFileUse::kCreating, "/nonexistent-basket-folder");
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Path(), std::filesystem::path("/nonexistent-basket-folder/Sample.DAT"));
}

TEST(ResolveStoreFileTest, TheCurrentFolderIsTheDefault) {
  // The name is an unlikely one because the tests' working folder is really searched: a zz9q.dat
  // lying there would be taken by case and change the path.
  const std::optional<StoreFile> store = ResolveStoreFile("Zz9q", StoreFileUse::kCreating);
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Path(), std::filesystem::path(".") / "Zz9q.DAT");
}

TEST(IsUsableStoreNameTest, RefusesNamesThatLeaveTheFolder) {
  EXPECT_TRUE(IsUsableStoreName("Sample"));
  EXPECT_TRUE(IsUsableStoreName(" "));
  // The slash is the ninth character, just past the part that is used.
  EXPECT_TRUE(IsUsableStoreName("abcdefgh/ignored"));  // only the first eight are used
  EXPECT_FALSE(IsUsableStoreName(""));
  EXPECT_FALSE(IsUsableStoreName("a/b"));
  EXPECT_FALSE(IsUsableStoreName("/"));
  // The length is given because a string built from the literal alone would end at the zero byte
  // and be the usable name "a".
  EXPECT_FALSE(IsUsableStoreName(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace basket

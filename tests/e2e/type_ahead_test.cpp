// Keys that reach the real program before a question that could lose work
// never answer it, whether the program had read them already or they still
// waited in the terminal; the keys pressed once the question is on the
// screen do, an extended key among them being one key and no letter.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "session_fixture.h"

namespace basket::e2e {
namespace {

class TypeAhead : public SessionTest {
 protected:
  void PutStore(const std::string& bytes) const { std::ofstream(Store(), std::ios::binary) << bytes; }
  [[nodiscard]] std::filesystem::path Store() const { return directory_.Path() / "Sample.DAT"; }
  [[nodiscard]] std::string StoreBytes() const { return FileBytes(Store()); }
  // Types the keys, waits until the screen shows the text, and then until the
  // program has dealt with everything: a question answered by a key typed
  // ahead would be gone by then.
  void TypeUntilShown(std::string_view typed, std::string_view text) {
    session_.Type(typed);
    ASSERT_TRUE(session_.WaitForText(text)) << Screen().Dump();
    ASSERT_TRUE(session_.Settle()) << Screen().Dump();
  }
  // Types the keys and waits until the text has left the screen, however
  // long the save they start takes.
  void TypeUntilGone(std::string_view typed, std::string_view text) {
    session_.Type(typed);
    ASSERT_TRUE(session_.WaitUntil([text](const VirtualTerminal& screen) { return !screen.Shows(text); }))
        << Screen().Dump();
    ASSERT_TRUE(session_.Settle()) << Screen().Dump();
  }
};

constexpr std::string_view kReplaceIt = "    The DataFile exists. Replace it? [Y/N]";
constexpr std::string_view kInUse = "Wait and try again? [Y/N]";
constexpr std::string_view kGone = "cannot be read as a list now: it is gone.";

const std::string kSample = "2\r\n \r\nMilk           3\r\nBread          1\r\n";

// The store's name and the first item typed in one go at Create a New List
// over an existing store: Y of Yogurt does not replace the store.
TEST_F(TypeAhead, TheNameAndTheFirstItemInOneWriteLeaveTheQuestionWaiting) {
  PutStore(kSample);
  Enter("4");
  TypeUntilShown("Sample\rYogurt\r", kReplaceIt);
  // Read once: the question has come and the program has dealt with all typed.
  EXPECT_TRUE(Screen().Shows(kReplaceIt)) << Screen().Dump();
  EXPECT_FALSE(Screen().Shows("ITEM  :")) << Screen().Dump();
  EXPECT_EQ(StoreBytes(), kSample);

  TypeUntilGone("n", kReplaceIt);
  // Window 3's text: columns 16 to 64.
  EXPECT_TRUE(TextReads(13, 16, 49, "    (Ex : Sample not Sample.Dat :")) << "nothing typed ahead is left";
  // Read once: N has been dealt with, and the name is asked for again.
  EXPECT_EQ(StoreBytes(), kSample);

  TypeUntilShown("Sample\rYogurt\r", kReplaceIt);
  TypeUntilGone("y", kReplaceIt);
  // Window 4's text: columns 22 to 58.
  EXPECT_TRUE(TextReads(12, 22, 37, "        ITEM  :")) << "no item begun by what was typed ahead";
  Enter("Yogurt\r2\r\r");
  ExpectQuitCleanly();
  EXPECT_TRUE(FileHolds(Store(), "1\r\n \r\nYogurt         2\r\n"));
}

// A key pressed while a save waits for the store, which another program
// holds, waits in the terminal, unread: it is dropped with the rest when the
// question comes, and the N that would give up the save answers nothing.
TEST_F(TypeAhead, AKeyPressedWhileASaveWaitsDoesNotAnswerStoreInUse) {
  PutStore(kSample);
  Enter("3Sample\r");
  // The store is loaded once the editing menu waits: only then is it locked.
  ASSERT_TRUE(AtTheEditingMenu());
  ASSERT_TRUE(Sees("Your Selection -->"));
  const int holder = ::open(Store().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  Enter("1Jam\r4\r\r");
  TypeUntilShown("n", kInUse);
  // Read once: the question has come and the program has dealt with all typed.
  EXPECT_TRUE(session_.Running()) << Screen().Dump();
  EXPECT_TRUE(Screen().Shows(kInUse)) << Screen().Dump();

  ::close(holder);
  TypeUntilGone("y", kInUse);
  ASSERT_TRUE(Sees(" EDITING MENU "));
  EXPECT_TRUE(FileHolds(Store(), "3\r\n \r\nMilk           3\r\nBread          1\r\nJam            4\r\n"));
  Enter("q");
  ExpectQuitCleanly();
}

// The store is gone when the editing menu saves: its choices offer R to
// write it again. An R typed ahead is dropped, and Insert, whose scan code
// is the code of R, is pressed at the question and chooses nothing.
TEST_F(TypeAhead, AnExtendedKeyAtTheQuestionIsNoLetter) {
  PutStore(kSample);
  Enter("3Sample\r");
  // The store is loaded once the editing menu waits: only then is it taken away.
  ASSERT_TRUE(AtTheEditingMenu());
  ASSERT_TRUE(Sees("Your Selection -->"));
  std::filesystem::remove(Store());
  TypeUntilShown("3Milk\r\rr", kGone);
  // Read once: the question has come and the program has dealt with all typed.
  EXPECT_TRUE(Screen().Shows(kGone)) << Screen().Dump();
  EXPECT_FALSE(std::filesystem::exists(Store())) << "the R typed ahead chose nothing";

  session_.Press(Key::kInsert);
  ASSERT_TRUE(session_.Settle());
  EXPECT_TRUE(Sees(kGone));
  // Read once: the program has read the key and stayed quiet; a key that
  // chooses nothing brings no screen of its own to wait for.
  EXPECT_FALSE(std::filesystem::exists(Store())) << "Insert chose nothing";

  TypeUntilGone("r", kGone);
  ASSERT_TRUE(Sees(" EDITING MENU "));
  EXPECT_TRUE(FileHolds(Store(), "1\r\n \r\nBread          1\r\n"));
  Enter("q");
  ExpectQuitCleanly();
}

}  // namespace
}  // namespace basket::e2e

// A terminal made too small in the middle of work (a pane split, a font
// change): the notice takes no key but Ctrl-C and says so, what is typed
// meanwhile is dropped, and the screen comes back as it was when the terminal
// grows. Before the main menu has first been shown, Q still quits there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

using SizeNotice = SessionTest;

TEST_F(SizeNotice, DuringANewListTypedKeysChangeNothingAndTheEntryGoesOn) {
  Enter("4");
  Enter("Corner\r");
  // The first item is dealt with, its aisle asked and taken, before the
  // terminal shrinks: what the program had read and not yet dealt with by
  // then would be dropped with the keys typed meanwhile.
  Enter("Milk\r");
  ASSERT_TRUE(Sees("AISLE :"));
  Enter("3\r");
  ASSERT_TRUE(NoLongerSees("AISLE :"));
  ASSERT_TRUE(Sees("ITEM  :"));
  ASSERT_TRUE(CursorIs({12, 38, true}));
  const ScreenImage before = Screen().Image();

  session_.Resize(24, 80);
  ASSERT_TRUE(session_.Settle());
  EXPECT_TRUE(RowReads(1, "This terminal is 80 x 24; Basketnavigator needs at least 80 x 25."));
  EXPECT_TRUE(RowReads(2, "Make the window larger to go on; keys typed meanwhile are dropped."));
  EXPECT_TRUE(RowReads(3, "Ctrl-C quits, and what was typed and not saved is then lost."));
  Enter("quinoa\rQ\r");
  // Read once: the program has read the keys and stayed quiet; dropped keys
  // bring no screen of their own to wait for.
  EXPECT_TRUE(session_.Running()) << "q is no way out once the user is at work";
  EXPECT_TRUE(Sees("Ctrl-C quits"));

  session_.Resize(25, 80);
  ASSERT_TRUE(session_.Settle());
  // Its text, its cursor and its colours where they show (a blank shows no
  // foreground, which a repaint need not keep).
  EXPECT_TRUE(Reads("the screen's lines", [this] { return Screen().Image().lines; }, before.lines))
      << "nothing typed meanwhile in it";
  EXPECT_TRUE(CursorIs(before.cursor));
  EXPECT_TRUE(ForegroundIs(12, 30, pc::kWhite)) << "the prompt";
  EXPECT_TRUE(ForegroundIs(10, 21, pc::kBlue)) << "the frame";
  EXPECT_TRUE(ForegroundIs(10, 32, pc::kYellow)) << "the title";
  Enter("Tea\r4\r\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  EXPECT_TRUE(FileHolds(directory_.Path() / "Corner.DAT", "2\r\n \r\nMilk           3\r\nTea            4\r\n"));
  ExpectQuitCleanly();
}

TEST_F(SizeNotice, CtrlCStillEndsTheProgram) {
  Enter("4");
  Enter("Corner\r");
  session_.Resize(24, 80);
  ASSERT_TRUE(session_.Settle());
  session_.Type("\x03");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 130);
  // Read once: the program has ended.
  EXPECT_FALSE(std::filesystem::exists(directory_.Path() / "Corner.DAT"));
}

TEST(SizeNoticeAtStartUp, QQuitsBeforeTheMainMenuWasShown) {
  ScratchDirectory directory;
  LaunchOptions options = ProgramIn(directory.Path());
  options.rows = 24;
  PtySession session(options);
  ASSERT_TRUE(session.Settle());
  EXPECT_TRUE(ComesToShow(session, "Make the window larger, or press Q to quit."));
  session.Type("q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 0);
}

}  // namespace
}  // namespace basket::e2e

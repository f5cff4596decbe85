#pragma once
// After the program has ended, whichever way: the terminal as the user had it
// before the start. Its modes all as they were (what `stty -g` shows: the mode
// flags, the control characters and the speeds), the main screen, and the
// cursor shown.

#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "pty_session.h"

namespace basket::e2e {

inline void ExpectTerminalGivenBack(const PtySession& session) {
  const termios now = session.Modes();
  const termios& before = session.ModesAtStart();
  EXPECT_NE(now.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(now.c_lflag & ICANON, 0U) << "line editing is off";
  EXPECT_NE(now.c_lflag & ISIG, 0U) << "signal keys are off";
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
  EXPECT_TRUE(std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before.c_cc)))
      << "the control characters changed";
  EXPECT_EQ(cfgetispeed(&now), cfgetispeed(&before));
  EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));

  EXPECT_FALSE(session.Screen().AlternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(session.Screen().Cursor().visible) << "the cursor is hidden";
}

// Ends the run as the user or another process would: the keys typed, or, when
// signal is not 0, that signal sent from outside (typed may then be null).
// Then waits for the exit.
inline std::optional<ExitStatus> EndTheRun(PtySession& session, const char* typed, int signal) {
  if (signal != 0) {
    session.Signal(signal);
  } else {
    session.Type(typed);
  }
  return session.WaitForExit();
}

}  // namespace basket::e2e

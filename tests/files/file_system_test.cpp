#include "files/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "base/ending_signal.h"

namespace basket {
namespace {

// A pipe, as a printer that may stop taking bytes.
class WaitUntilWritableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe2(ends_.data(), O_NONBLOCK | O_CLOEXEC), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
    ForgetEndingSignal();
  }
  void Fill() {
    const std::string filling(4096, 'x');
    while (write(ends_[1], filling.data(), filling.size()) > 0) {
    }
  }
  int Wait(std::chrono::milliseconds bound) { return files_.WaitUntilWritable(ends_[1], bound); }

  PosixFileSystem files_;
  std::array<int, 2> ends_{};
};

TEST_F(WaitUntilWritableTest, ARoomyPipeIsWritableAtOnce) { EXPECT_EQ(Wait(std::chrono::seconds{10}), 1); }

TEST_F(WaitUntilWritableTest, AFullPipeIsNotWritableWithinTheBound) {
  Fill();
  EXPECT_EQ(Wait(std::chrono::milliseconds{0}), 0);
}

// The signal came after the caller last looked and before the wait: the wait
// must not sleep through it (a wrong answer here comes after the whole bound).
TEST_F(WaitUntilWritableTest, AnEndingSignalThatCameBeforeTheWaitEndsIt) {
  Fill();
  RecordEndingSignal(SIGTERM);
  EXPECT_EQ(Wait(std::chrono::seconds{10}), -1);
  EXPECT_EQ(errno, EINTR);
}

}  // namespace
}  // namespace basket

#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace basket {

namespace {

constexpr std::array<int, 6> kWatchedSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};

// Shared with the handlers, so lock-free atomics only.
std::atomic<int> endingSignal{0};
std::atomic<bool> suspendRequested{false};
std::atomic<bool> resizeRequested{false};
std::atomic<int> wakeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

int wakeReadEnd = -1;
std::array<struct sigaction, kWatchedSignals.size()> previousActions{};

void RecordSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGTSTP) {
    suspendRequested.store(true);
  } else if (signal == SIGWINCH) {
    resizeRequested.store(true);
  } else {
    endingSignal.store(signal);
  }
  const char wake = 0;
  // A full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(wakeWriteEnd.load(), &wake, 1);
  errno = savedErrno;
}

void MakeWakePipe() {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "creating the signal pipe");
  }
  wakeReadEnd = ends[0];
  wakeWriteEnd.store(ends[1]);
}

void CloseWakePipe() {
  close(wakeReadEnd);
  close(wakeWriteEnd.exchange(-1));
  wakeReadEnd = -1;
}

void DrainWakePipe() {
  std::array<char, 64> bytes{};
  while (read(wakeReadEnd, bytes.data(), bytes.size()) > 0) {
  }
}

}  // namespace

int StartWatchingSignals() {
  if (wakeReadEnd >= 0) throw std::logic_error("the terminal signals are already watched");
  MakeWakePipe();
  endingSignal.store(0);
  suspendRequested.store(false);
  resizeRequested.store(false);
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep file writes whole; poll() is never restarted, and the
  // pipe wakes it in any case.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    sigaction(kWatchedSignals[i], &action, &previousActions[i]);
  }
  return wakeReadEnd;
}

void StopWatchingSignals() {
  if (wakeReadEnd < 0) return;
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    sigaction(kWatchedSignals[i], &previousActions[i], nullptr);
  }
  CloseWakePipe();
}

void StopLikeAJob() {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  struct sigaction watching {};
  sigaction(SIGTSTP, &defaultAction, &watching);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &watching, nullptr);
}

SignalEvents TakeSignalEvents() {
  DrainWakePipe();
  return SignalEvents{endingSignal.exchange(0), suspendRequested.exchange(false), resizeRequested.exchange(false)};
}

}  // namespace basket

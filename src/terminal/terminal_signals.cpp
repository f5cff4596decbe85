#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

#include "base/ending_signal.h"

namespace basket {

namespace {

// Ctrl-Z and resizes are taken at the key wait; a call they interrupt carries on.
constexpr std::array<int, 2> kKeyWaitSignals{SIGTSTP, SIGWINCH};
// A printer pipe whose reader has gone, or a file size limit reached: the write
// fails with EPIPE or EFBIG instead, and its error path reports it.
constexpr std::array<int, 2> kIgnoredSignals{SIGPIPE, SIGXFSZ};

constexpr std::size_t kChangedSignals = kEndingSignals.size() + kKeyWaitSignals.size() + kIgnoredSignals.size();

// Shared with the handlers, so lock-free atomics only.
std::atomic<bool> suspendRequested{false};
std::atomic<bool> resizeRequested{false};
std::atomic<int> wakeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

int wakeReadEnd = -1;

struct ChangedSignal {
  int signal = 0;
  struct sigaction previous {};
};
std::array<ChangedSignal, kChangedSignals> changedSignals{};
std::size_t changedCount = 0;

void RecordSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGTSTP) {
    suspendRequested.store(true);
  } else if (signal == SIGWINCH) {
    resizeRequested.store(true);
  } else {
    RecordEndingSignal(signal);
  }
  const char wake = 0;
  // A full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(wakeWriteEnd.load(), &wake, 1);
  errno = savedErrno;
}

void Change(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ChangedSignal& changed = changedSignals[changedCount];
  if (sigaction(signal, &action, &changed.previous) != 0) return;
  changed.signal = signal;
  ++changedCount;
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
  ForgetEndingSignal();
  suspendRequested.store(false);
  resizeRequested.store(false);
  // No SA_RESTART: a write or wait that an ending signal interrupts returns
  // EINTR, and the program ends there. poll() is never restarted in any case,
  // and the pipe wakes it.
  for (const int signal : kEndingSignals) Change(signal, RecordSignal, 0);
  for (const int signal : kKeyWaitSignals) Change(signal, RecordSignal, SA_RESTART);
  for (const int signal : kIgnoredSignals) Change(signal, SIG_IGN, 0);
  return wakeReadEnd;
}

void StopWatchingSignals() {
  if (wakeReadEnd < 0) return;
  while (changedCount > 0) {
    const ChangedSignal& changed = changedSignals[--changedCount];
    sigaction(changed.signal, &changed.previous, nullptr);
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
  return SignalEvents{PendingEndingSignal(), suspendRequested.exchange(false), resizeRequested.exchange(false)};
}

}  // namespace basket

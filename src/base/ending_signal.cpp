/*
 * A single atomic holds the last ending signal to arrive, with 0 for none; the handler stores into
 * it, and ordinary code polls it or turns it into an EndedBySignal exception.
 * EndingSignalsRecorded clears the record before it installs the handler, and puts the former
 * dispositions back when destroyed. PollUnlessEnding blocks the signals around its look at the
 * record and its wait.
 */
#include "base/ending_signal.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace basket {

namespace {

std::atomic<int> endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");

}  // namespace

EndedBySignal::EndedBySignal(int signal)
    : std::runtime_error("ended by signal " + std::to_string(signal)), signal_(signal) {}

void RecordEndingSignal(int signal) noexcept { endingSignal.store(signal); }

int PendingEndingSignal() noexcept { return endingSignal.load(); }

void ForgetEndingSignal() noexcept { endingSignal.store(0); }

void EndIfSignalled() {
  if (const int signal = PendingEndingSignal(); signal != 0) throw EndedBySignal(signal);
}

sigset_t EndingSignalSet() {
  sigset_t set{};
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

int PollUnlessEnding(std::span<pollfd> descriptors, std::chrono::milliseconds bound) {
  const sigset_t ending = EndingSignalSet();
  sigset_t previous{};
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  int result = -1;
  if (PendingEndingSignal() != 0) {
    // Looks like an interrupted wait, so a caller handles both cases in one place.
    errno = EINTR;
  } else {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(bound);
    // tv_nsec must stay below one second, so whole seconds are split off: 1500 ms gives 1 s and
    // 500000000 ns.
    const timespec timeout{.tv_sec = seconds.count(),
                           .tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(bound - seconds).count()};
    // Puts the caller's mask back in the same step as the wait starts; a signal held since the
    // block is delivered here and ends the wait.
    result = ::ppoll(descriptors.data(), descriptors.size(), &timeout, &previous);
  }
  // Restoring the mask can let a handler run, so the wait's errno is carried across it.
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

EndingSignalsRecorded::EndingSignalsRecorded() {
  ForgetEndingSignal();
  struct sigaction recording {};
  recording.sa_handler = RecordEndingSignal;
  sigemptyset(&recording.sa_mask);
  // No SA_RESTART: the call a signal interrupts returns EINTR, and the caller
  // looks at the record there.
  recording.sa_flags = 0;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &recording, &previous_[i]);
}

EndingSignalsRecorded::~EndingSignalsRecorded() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
}

}  // namespace basket

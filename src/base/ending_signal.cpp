#include "base/ending_signal.h"

#include <atomic>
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

}  // namespace basket

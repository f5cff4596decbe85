#pragma once
// The signals that end the program (Ctrl-C's SIGINT, SIGTERM, SIGHUP, Ctrl-\'s
// SIGQUIT). Their handler only records the signal here; the program acts on it
// wherever it next looks: at the key wait, or in a loop whose blocked call the
// signal interrupted (a write to the printer, a save). Their handlers are
// installed without restarting interrupted calls, so that a write to a
// printer that never answers returns instead of holding the program for ever.

#include <poll.h>

#include <array>
#include <chrono>
#include <csignal>
#include <span>
#include <stdexcept>

namespace basket {

inline constexpr std::array<int, 4> kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The program ends because of this signal. main gives the terminal back and
// exits with 128 + the signal, as a shell reports a death by signal.
class EndedBySignal : public std::runtime_error {
 public:
  explicit EndedBySignal(int signal);
  [[nodiscard]] int Signal() const { return signal_; }
  [[nodiscard]] int ExitCode() const { return 128 + signal_; }

 private:
  int signal_;
};

// For a signal handler: async-signal-safe.
void RecordEndingSignal(int signal) noexcept;
// The recorded signal, or 0. It stays recorded: the program is ending.
[[nodiscard]] int PendingEndingSignal() noexcept;
// A new watch starts with nothing recorded.
void ForgetEndingSignal() noexcept;

// Throws EndedBySignal when an ending signal has been recorded. Called where an
// interrupted call (EINTR) returns, so that the signal ends the program there.
void EndIfSignalled();

// The ending signals as a set, for blocking them around a check and a wait.
[[nodiscard]] sigset_t EndingSignalSet();

// poll() for at most `bound`: the number of descriptors ready, 0 when the time
// is up, -1 with EINTR when a signal came. An ending signal recorded before the
// wait began counts as one that came during it: the ending signals are held
// back from the look at the record to the wait, which lets them in again, so
// none is missed in between.
[[nodiscard]] int PollUnlessEnding(std::span<pollfd> descriptors, std::chrono::milliseconds bound);

// For a program that has no terminal watch of its own (basketlist): while this
// lives the ending signals are recorded as the terminal's watch records them,
// interrupting the call they come in, and their dispositions are given back
// when it ends. Nothing is recorded when it starts.
class EndingSignalsRecorded {
 public:
  EndingSignalsRecorded();
  ~EndingSignalsRecorded();
  EndingSignalsRecorded(const EndingSignalsRecorded&) = delete;
  EndingSignalsRecorded& operator=(const EndingSignalsRecorded&) = delete;

 private:
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

}  // namespace basket

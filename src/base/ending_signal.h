#pragma once
// The signals that end the program (Ctrl-C's SIGINT, SIGTERM, SIGHUP, Ctrl-\'s
// SIGQUIT). Their handler only records the signal here; the program acts on it
// wherever it next looks: at the key wait, or in a loop whose blocked call the
// signal interrupted (a write to the printer, a save). Their handlers are
// installed without restarting interrupted calls, so that a write to a
// printer that never answers returns instead of holding the program for ever.

#include <array>
#include <csignal>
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

}  // namespace basket

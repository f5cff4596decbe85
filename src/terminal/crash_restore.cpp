#include "terminal/crash_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "terminal/signals_held.h"

namespace basket {

namespace {

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Enough for every terminal's reset, clear and cursor strings.
constexpr std::size_t kMostBytes = 512;
// A stack overflow leaves no stack for the handler: it runs on its own.
constexpr std::size_t kHandlerStackSize = 64 * 1024;

std::array<char, kMostBytes> restoringBytes{};
std::size_t restoringLength = 0;
termios savedModes{};
int terminalFd = -1;
// Set while the handlers are installed; the first crash takes it, so a crash
// inside the handler (or a second thread's) does not restore twice.
std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<struct sigaction, kCrashSignals.size()> previousActions{};
alignas(16) std::array<char, kHandlerStackSize> handlerStack{};
stack_t previousStack{};

void WriteRestoringBytes() {
  std::size_t sent = 0;
  while (sent < restoringLength) {
    const ssize_t written = write(terminalFd, restoringBytes.data() + sent, restoringLength - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

void RestoreAfterCrash(int signal) {
  if (armed.exchange(false)) {
    WriteRestoringBytes();
    tcsetattr(terminalFd, TCSANOW, &savedModes);
  }
  // SA_RESETHAND has put the default action back. The signal raised again is
  // held until this handler returns, then takes that action.
  raise(signal);
}

}  // namespace

void ChangeCrashRestoreBytes(std::string_view bytes) {
  // Cut short, an escape sequence would do harm; the modes are set back anyway.
  if (bytes.size() > kMostBytes) bytes = {};
  // The crash signals are held off while the bytes change, so a handler never
  // reads them half-written.
  const SignalsHeld held{kCrashSignals};
  std::copy(bytes.begin(), bytes.end(), restoringBytes.begin());
  restoringLength = bytes.size();
}

void ArmCrashRestore(int terminal, const termios& modes, std::string_view bytes) {
  if (armed.load()) throw std::logic_error("the crash restore is already armed");
  ChangeCrashRestoreBytes(bytes);
  terminalFd = terminal;
  savedModes = modes;

  stack_t stack{};
  stack.ss_sp = handlerStack.data();
  stack.ss_size = handlerStack.size();
  sigaltstack(&stack, &previousStack);
  struct sigaction action {};
  action.sa_handler = RestoreAfterCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_ONSTACK);
  armed.store(true);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &action, &previousActions[i]);
}

void DisarmCrashRestore() {
  if (!armed.exchange(false)) return;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &previousActions[i], nullptr);
  sigaltstack(&previousStack, nullptr);
}

}  // namespace basket

#pragma once
// A piece of a test run in a child process of its own: a second program on
// the same files, or a user the test becomes.
//
// The child ends with _exit() whatever its piece does, throw included: it
// never returns into the test runner, which would run the tests after this
// one a second time, into the same log, and it runs none of the parent's
// destructors (a fixture's folder removed under the parent's feet) nor
// flushes the parent's buffered output again. The parent's object ends and
// reaps a child that is still running when the test leaves, passing or
// failing, so that no child outlives its test or works on a folder that is
// being removed.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>

namespace basket::testing {

class ForkedChild {
 public:
  // The exit status of a child whose piece threw; the piece's own are 0 to 254.
  static constexpr int kThrew = 255;

  // Starts the child, which runs the piece and exits with what it returned.
  explicit ForkedChild(const std::function<int()>& piece) : pid_(::fork()) {
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) ::_exit(RunPiece(piece));
  }
  ~ForkedChild() { End(); }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  // Whether the child has ended (and is reaped), without waiting for it.
  [[nodiscard]] bool Ended() { return Reap(WNOHANG); }
  // Waits for the child to end: its exit status, or -1 where a signal ended it.
  int Wait() {
    Reap(0);
    return *status_;
  }
  // Ends the child at once, if it is still running, and reaps it.
  void End() {
    if (Ended()) return;
    ::kill(pid_, SIGKILL);
    Reap(0);
  }

 private:
  static int RunPiece(const std::function<int()>& piece) noexcept {
    try {
      return piece();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "The forked child's piece threw: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "The forked child's piece threw\n");
    }
    return kThrew;
  }

  // True once the child's status is known. A child that cannot be waited for
  // (reaped elsewhere) counts as ended by a signal.
  bool Reap(int options) {
    if (status_) return true;
    int status = 0;
    pid_t result = 0;
    do {
      result = ::waitpid(pid_, &status, options);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return false;
    status_ = result == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  pid_t pid_;
  std::optional<int> status_;
};

}  // namespace basket::testing

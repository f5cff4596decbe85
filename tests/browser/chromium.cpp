/*
 * Starts a headless Chromium and talks to it in JSON messages over two pipes, one for commands and
 * one for answers. Send and Receive move single messages, each ended by a zero byte. Call matches
 * an answer to its command by id, and puts events that arrive meanwhile into events_, where
 * AwaitEvent and TakeEvents look for them. Reading happens only inside Call and AwaitEvent, on the
 * caller's thread. Close asks the browser to end, and the destructor kills whatever is left.
 */
#include "browser/chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace basket::browser {

namespace {

// Descriptors above the two the browser is given, so that moving the pipes'
// ends to 3 and 4 in the child never overwrites one of them.
constexpr int kFirstFreeDescriptor = 10;
// The numbers on which --remote-debugging-pipe expects its pipes: it reads commands from 3 and
// writes answers to 4.
constexpr int kCommandDescriptor = 3;
constexpr int kAnswerDescriptor = 4;
constexpr std::chrono::seconds kClosingTime{10};

// Adds the system's reason only where errno is set, so a caller whose failure is no system error
// sets errno to 0 first.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
}

struct Pipe {
  int read = -1;
  int write = -1;
};

// Takes over the descriptor: the original is closed and the copy, numbered 10 or higher, is
// returned. The copy is close-on-exec, like the one it replaces.
int Raised(int descriptor) {
  const int raised = ::fcntl(descriptor, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
  ::close(descriptor);
  if (raised < 0) Fail("moving a pipe's descriptor");
  return raised;
}

Pipe MakePipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) Fail("making a pipe");
  return {Raised(ends[0]), Raised(ends[1])};
}

// The switches every run takes: a headless browser that fetches nothing of
// its own (no updates, no sync, no background requests) on a profile of the
// test's own. The sandbox cannot run as root, and is left on for anyone else.
std::vector<std::string> Switches(const std::filesystem::path& profile) {
  // The first word is the program's path, which the constructor uses both as the file to start and
  // as argv[0].
  std::vector<std::string> switches = {
      BASKET_CHROMIUM,
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--user-data-dir=" + profile.string(),
      "--remote-debugging-pipe",
  };
  if (::geteuid() == 0) switches.emplace_back("--no-sandbox");
  switches.emplace_back("about:blank");
  return switches;
}

}  // namespace

Chromium::Chromium(const std::filesystem::path& profile, const std::filesystem::path& log) {
  // A browser that has gone must fail the test, not end it.
  ::signal(SIGPIPE, SIG_IGN);
  const Pipe commands = MakePipe();
  const Pipe answers = MakePipe();

  // The actions run in the child in the order they are added, so standard output must be the log
  // before standard error is made a copy of it. The copies made on 3 and 4 are not close-on-exec,
  // while the pipes' raised ends are, so the browser inherits just the two ends it needs.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, commands.read, kCommandDescriptor);
  posix_spawn_file_actions_adddup2(&actions, answers.write, kAnswerDescriptor);
  // Its own process group, so that its helpers end with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered like the child itself, which is what lets -pid_ name the
  // whole group in the kills below.
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<std::string> switches = Switches(profile);
  std::vector<char*> argv;
  // argv points into the strings of `switches`, so the vector must live, and stay unchanged, until
  // the spawn has returned.
  for (std::string& word : switches) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(commands.read);
  ::close(answers.write);
  // The child's two ends are closed in this process by now. If the write end for answers stayed
  // open here, reading would never report the end of the pipe after the browser has gone.
  commands_ = commands.write;
  answers_ = answers.read;
  if (spawned != 0) {
    // posix_spawn returns its error number instead of setting errno, and Fail reads errno.
    errno = spawned;
    pid_ = -1;
    Fail(std::string("starting ") + BASKET_CHROMIUM);
  }
}

Chromium::~Chromium() {
  try {
    Close();
  } catch (const std::exception&) {
    // Killed below all the same.
  }
  // Still positive if Close threw, or if it found the browser already ended and returned without
  // reaping it. After a complete Close it is -1, and nothing is killed.
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(commands_);
  ::close(answers_);
}

// Sends a command and reads until the answer with its id arrives. The deadline is set once, so a
// stream of events does not extend it. An empty session addresses the browser itself rather than a
// tab.
Json Chromium::Call(std::string_view method, const Json& params, const std::string& session) {
  const long id = nextId_++;
  Json message = {{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) message["sessionId"] = session;
  Send(message);
  const auto deadline = std::chrono::steady_clock::now() + kBrowserPatience;
  for (;;) {
    Json answer = Receive(deadline);
    if (!answer.contains("id")) {
      events_.push_back(std::move(answer));
      continue;
    }
    // An answer to some other command, such as one whose Call gave up waiting earlier; it is
    // dropped.
    if (answer["id"] != id) continue;
    if (answer.contains("error")) throw std::runtime_error(std::string(method) + ": " + answer["error"].dump());
    return answer.value("result", Json::object());
  }
}

Json Chromium::AwaitEvent(std::string_view method, const std::string& session) {
  const auto matches = [&](const Json& event) {
    return event.value("method", "") == method && event.value("sessionId", "") == session;
  };
  // The event may have come in while an earlier Call was reading, so the kept ones are searched
  // first, oldest first. The one returned is removed, so the next wait needs a new event.
  for (auto kept = events_.begin(); kept != events_.end(); ++kept) {
    if (matches(*kept)) {
      Json event = std::move(*kept);
      events_.erase(kept);
      return event;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + kBrowserPatience;
  for (;;) {
    Json event = Receive(deadline);
    if (matches(event)) return event;
    // Other events are kept for later calls; answers to commands are dropped.
    if (!event.contains("id")) events_.push_back(std::move(event));
  }
}

// Takes the matching events out in the order they arrived and leaves the rest in theirs. It
// neither reads from the pipe nor waits, so the result may be empty.
std::vector<Json> Chromium::TakeEvents(std::string_view method, const std::string& session) {
  std::vector<Json> taken;
  std::deque<Json> others;
  for (Json& event : events_) {
    if (event.value("method", "") == method && event.value("sessionId", "") == session) {
      taken.push_back(std::move(event));
    } else {
      others.push_back(std::move(event));
    }
  }
  events_ = std::move(others);
  return taken;
}

void Chromium::Close() {
  // Without a running browser there is nobody to write to. One that ended by itself is left
  // unreaped, for the destructor to deal with.
  if (pid_ <= 0 || Ended()) return;
  // The browser may end before it answers.
  Send({{"id", nextId_++}, {"method", "Browser.close"}, {"params", Json::object()}});
  const auto deadline = std::chrono::steady_clock::now() + kClosingTime;
  // Ended only looks and does not reap, so the process number stays reserved until the waitpid
  // below.
  while (!Ended()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the browser did not close");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // What its helpers may have left of the group, while the ended browser is
  // not yet reaped and so its number is the group's still.
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Marks the browser as gone, so that a second Close or the destructor does not signal a number
  // the system may have given to another process.
  pid_ = -1;
}

void Chromium::Send(const Json& message) {
  std::string bytes = message.dump();
  // JSON writes a zero character inside a string as an escape, so a raw zero byte can only be the
  // end of a message.
  bytes.push_back('\0');
  std::string_view rest = bytes;
  // A pipe may take only part of a long message, so the loop goes on with the rest.
  while (!rest.empty()) {
    const ssize_t written = ::write(commands_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("writing to the browser");
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

Json Chromium::Receive(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // pending_ may hold several messages or part of one. If a read brings one whole message and
    // half of the next, the first is returned and the half stays until later reads complete it.
    const std::size_t end = pending_.find('\0');
    if (end != std::string::npos) {
      Json message = Json::parse(pending_.substr(0, end));
      pending_.erase(0, end + 1);
      return message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Checked only when no complete message is pending, so one that has already been read is still
    // handed out after the deadline. Less than a millisecond left rounds down to 0 and counts as
    // too late.
    if (left.count() <= 0) throw std::runtime_error("the browser did not answer in time");
    pollfd ready{answers_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    // Nothing came in the time left; the next round finds the deadline passed and throws.
    if (polled <= 0) continue;
    std::array<char, 65536> chunk{};
    const ssize_t got = ::read(answers_, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The end of the pipe is no system error, so errno is cleared to keep a stale reason out of
      // the message.
      errno = 0;
      Fail("the browser closed its end of the pipe");
    }
    pending_.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

// Whether the browser has ended, leaving it to be reaped.
bool Chromium::Ended() {
  // Zeroed because waitid with WNOHANG succeeds even when the child is still running; si_pid then
  // stays 0 and does not equal pid_. WNOWAIT leaves the ended child to be reaped later.
  siginfo_t info{};
  // A failing call, as when there is no such child any more, counts as ended, so that Close does
  // not wait for it.
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid == pid_;
}

}  // namespace basket::browser

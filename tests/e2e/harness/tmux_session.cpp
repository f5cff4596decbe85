#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "launch_environment.h"
#include "process_usage.h"
#include "run_without_terminal.h"
#include "tmux_capture.h"

namespace basket::e2e {

namespace {

// The one session of the server, and its one pane.
constexpr std::string_view kSession = "basket";
constexpr std::string_view kPane = "basket:";
constexpr milliseconds kPollStep{20};
// How long the server and the program may take to end once the server is told
// to go, before they are killed.
constexpr milliseconds kEndingPatience{5000};

std::filesystem::path FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(directory.empty() ? "." : directory) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  throw std::runtime_error("there is no " + std::string(name) + " on PATH: install it (./test does)");
}

// tmux takes a word that ends in ';' as the end of a command, and one that ends
// in "\;" as ending in a plain ';'.
std::string AsTmuxWord(const std::string& word) {
  if (word == ";" || !word.ends_with(';')) return word;
  return word.substr(0, word.size() - 1) + "\\;";
}

std::string KeyNameOf(char control) {
  switch (control) {
    case '\r': return "Enter";
    case '\t': return "Tab";
    case '\x1b': return "Escape";
    case '\x7f': return "BSpace";
    default:
      if (control >= 1 && control <= 26) return std::string("C-") + static_cast<char>('a' + control - 1);
  }
  throw std::invalid_argument("no tmux key sends character " + std::to_string(static_cast<unsigned char>(control)));
}

std::string KeyNameOf(Key key) {
  switch (key) {
    case Key::kEnter: return "Enter";
    case Key::kTab: return "Tab";
    case Key::kBackspace: return "BSpace";
    case Key::kEscape: return "Escape";
    case Key::kUp: return "Up";
    case Key::kDown: return "Down";
    case Key::kLeft: return "Left";
    case Key::kRight: return "Right";
    case Key::kInsert: return "IC";
    case Key::kDelete: return "DC";
    case Key::kHome: return "Home";
    case Key::kEnd: return "End";
    case Key::kPageUp: return "PPage";
    case Key::kPageDown: return "NPage";
    default: return "F" + std::to_string(static_cast<int>(key) - static_cast<int>(Key::kF1) + 1);
  }
}

bool IsControl(char c) { return (c >= 0 && c < 0x20) || c == '\x7f'; }

// A send-keys command for each run of literal text and for each control key.
std::vector<std::string> SendKeysWords(std::string_view text) {
  std::vector<std::string> words;
  const auto command = [&words](std::vector<std::string> arguments) {
    if (!words.empty()) words.emplace_back(";");
    words.insert(words.end(), {"send-keys", "-t", std::string(kPane)});
    words.insert(words.end(), arguments.begin(), arguments.end());
  };
  while (!text.empty()) {
    if (IsControl(text.front())) {
      command({KeyNameOf(text.front())});
      text.remove_prefix(1);
      continue;
    }
    std::size_t length = 0;
    while (length < text.size() && !IsControl(text[length])) ++length;
    command({"-l", "--", std::string(text.substr(0, length))});
    text.remove_prefix(length);
  }
  return words;
}

// The server in the foreground (-D), as a child of this process that is killed
// when this process ends, however it ends: the program in the pane then loses
// its terminal and ends too, so that a test killed half-way leaves nothing behind.
pid_t StartServer(const std::filesystem::path& tmux, const std::filesystem::path& socket,
                  std::vector<std::string> environment) {
  std::vector<std::string> words = {tmux.string(), "-D", "-S", socket.string(), "-f", "/dev/null"};
  const std::vector<char*> argv = PointersTo(words);
  const std::vector<char*> envp = PointersTo(environment);
  const pid_t parent = getpid();
  const pid_t server = fork();
  if (server < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (server == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(126);
    const int nothing = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(nothing, fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return server;
}

// "dead:status:signal": tmux may know that the pane's program has gone before it
// knows how; until it does, the program counts as running.
void ReadEnding(const std::string& ending, TmuxReading& reading) {
  const std::size_t first = ending.find(':');
  const std::size_t second = ending.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos) {
    throw std::runtime_error("tmux gave no state of its pane: \"" + ending + "\"");
  }
  const std::string status = ending.substr(first + 1, second - first - 1);
  const std::string signal = ending.substr(second + 1);
  reading.programEnded = ending.substr(0, first) == "1" && (!status.empty() || !signal.empty());
  if (reading.programEnded) reading.exitStatus = !status.empty() ? std::stoi(status) : 128 + std::stoi(signal);
}

bool Gone(pid_t pid) {
  const std::optional<char> state = ReadProcessState(pid);
  return !state || *state == 'Z';
}

// Waits for a process to end, and for this process's child, reaps it; kills
// it, by its id, if it has not ended in time.
void SeeEnded(pid_t pid, bool child) {
  if (pid <= 0) return;
  const auto ended = [pid, child] { return child ? waitpid(pid, nullptr, WNOHANG) != 0 : Gone(pid); };
  const auto deadline = Clock::now() + kEndingPatience;
  while (!ended()) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      if (child) waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(milliseconds{5});
  }
}

}  // namespace

TmuxSession::TmuxSession(const LaunchOptions& options)
    : socket_(socketDirectory_.Path() / "socket"),
      tmux_(FindOnPath("tmux")),
      clientEnvironment_(ProgramEnvironment(options)),
      rows_(options.rows),
      columns_(options.columns) {
  const auto term = options.environment.find("TERM");
  if (term == options.environment.end()) throw std::invalid_argument("a tmux session is started with a TERM");
  server_ = StartServer(tmux_, socket_, clientEnvironment_);
  try {
    // No status line, so the pane is the whole window; a pane whose program has
    // ended stays, so that its last screen and exit status can be read.
    SetUpServer({"set", "-g", "default-terminal", term->second, ";", "set", "-g", "remain-on-exit", "on", ";", "set",
                 "-g", "status", "off"});
    StartProgram(options);
    std::istringstream ids(Run({"display", "-p", "-t", std::string(kPane), "#{pane_pid} #{pane_tty}"}));
    std::string paneTerminal;
    if (!(ids >> program_ >> paneTerminal)) throw std::runtime_error("tmux did not name its pane's program");
    paneTerminal_ = open(paneTerminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    // A program that has ended already, its terminal with it, has no input to
    // wait for; tmux may take a moment to know how it ended.
    if (paneTerminal_ < 0) {
      const auto ended = [](const TmuxReading& reading) { return reading.programEnded; };
      const std::optional<TmuxReading> reading = Settle(ended, kPatience);
      if (!reading || !reading->programEnded) {
        throw std::system_error(openError, std::generic_category(), "open " + paneTerminal);
      }
    }
  } catch (...) {
    KillServer();
    throw;
  }
}

// The first command that reaches the server; until it listens, the command
// finds no server (and, unlike new-session, starts none of its own).
void TmuxSession::SetUpServer(const std::vector<std::string>& words) const {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    try {
      Run(words);
      return;
    } catch (const std::runtime_error&) {
      if (waitpid(server_, nullptr, WNOHANG) != 0) throw std::runtime_error("the tmux server ended at its start");
      if (Clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(milliseconds{5});
  }
}

void TmuxSession::StartProgram(const LaunchOptions& options) const {
  std::vector<std::string> words = {"new-session", "-d", "-s", std::string(kSession),
                                    "-x", std::to_string(columns_), "-y", std::to_string(rows_)};
  if (!options.workingDirectory.empty()) {
    words.insert(words.end(), {"-c", std::filesystem::absolute(options.workingDirectory).string()});
  }
  for (const auto& [name, value] : options.environment) {
    if (name != "TERM") words.insert(words.end(), {"-e", name + "=" + value});
  }
  // A pane's command of one word is run by the shell; through env it is started
  // directly whatever its path, and keeps the process id tmux reports.
  words.insert(words.end(), {"--", "/usr/bin/env", "--", std::filesystem::absolute(options.program).string()});
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  Run(words);
}

TmuxSession::~TmuxSession() { KillServer(); }

void TmuxSession::KillServer() {
  if (paneTerminal_ >= 0) close(paneTerminal_);
  paneTerminal_ = -1;
  try {
    Run({"kill-server"});
  } catch (const std::exception&) {
    // The server has gone already, or cannot be reached: what is left is killed below.
  }
  SeeEnded(server_, true);
  SeeEnded(program_, false);
}

std::string TmuxSession::Run(const std::vector<std::string>& words) const {
  PlainLaunch launch{tmux_, {"-S", socket_.string(), "-f", "/dev/null"}, {}, std::nullopt};
  for (const std::string& word : words) launch.arguments.push_back(AsTmuxWord(word));
  const PlainRun run = RunWithoutTerminal(launch, clientEnvironment_);
  if (run.status.ShellStatus() != 0) {
    std::string command = "tmux";
    for (const std::string& word : launch.arguments) command += " " + word;
    throw std::runtime_error(command + ": " + run.status.Describe() + ": " + run.standardError + run.standardOutput);
  }
  return run.standardOutput;
}

void TmuxSession::Type(std::string_view text) const {
  if (!text.empty()) Run(SendKeysWords(text));
}

void TmuxSession::Press(Key key) const { Run({"send-keys", "-t", std::string(kPane), KeyNameOf(key)}); }

TmuxReading TmuxSession::Read() const {
  // Both in one command list, which the server runs without reading the pane
  // in between: the screen and the cursor of the same moment.
  const std::string output =
      Run({"capture-pane", "-p", "-e", "-N", "-t", std::string(kPane), ";", "display", "-p", "-t", std::string(kPane),
           "#{cursor_x} #{cursor_y} #{cursor_flag} #{alternate_on} #{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"});
  const std::size_t statusStart = output.size() < 2 ? std::string::npos : output.rfind('\n', output.size() - 2);
  if (statusStart == std::string::npos || output.back() != '\n') {
    throw std::runtime_error("tmux gave no screen and cursor:\n" + output);
  }
  const std::string status = output.substr(statusStart + 1, output.size() - statusStart - 2);
  TmuxReading reading;
  reading.image = ParseCapture(std::string_view(output).substr(0, statusStart + 1), rows_, columns_);
  reading.image.cursor = ParseCursor(status);
  std::istringstream fields(status);
  int skipped = 0;
  std::string ending;
  fields >> skipped >> skipped >> skipped >> reading.alternateScreen >> ending;
  ReadEnding(ending, reading);
  return reading;
}

bool TmuxSession::InputWaiting() const {
  int unread = 0;
  return paneTerminal_ >= 0 && ioctl(paneTerminal_, FIONREAD, &unread) == 0 && unread > 0;
}

std::optional<TmuxReading> TmuxSession::Settle(const std::function<bool(const TmuxReading&)>& wanted,
                                               milliseconds quiet, milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  std::optional<TmuxReading> last;
  auto sameSince = Clock::now();
  while (Clock::now() < deadline) {
    if (InputWaiting()) {
      last.reset();
    } else {
      TmuxReading reading = Read();
      if (last && reading == *last) {
        if (reading.programEnded || wanted(reading) || Clock::now() - sameSince >= quiet) return reading;
      } else {
        sameSince = Clock::now();
        last = std::move(reading);
      }
    }
    std::this_thread::sleep_for(kPollStep);
  }
  return std::nullopt;
}

}  // namespace basket::e2e

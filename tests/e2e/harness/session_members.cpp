#include "session_members.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace basket::e2e {

namespace {

struct ProcessState {
  char state = '?';
  pid_t session = -1;
};

// State and session are fields 3 and 6 of /proc/<pid>/stat; the name in field
// 2 may hold blanks and parentheses, so counting starts after its last ')'.
bool ReadState(const std::filesystem::path& stat, ProcessState& process) {
  std::ifstream file(stat);
  std::string line;
  if (!std::getline(file, line)) return false;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  pid_t parent = 0;
  pid_t group = 0;
  return static_cast<bool>(fields >> process.state >> parent >> group >> process.session);
}

}  // namespace

std::vector<pid_t> LiveProcessesInSession(pid_t session) {
  std::vector<pid_t> members;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size()) continue;
    ProcessState process;
    // A process may end between the listing and the read: it is gone.
    if (!ReadState(entry.path() / "stat", process)) continue;
    if (process.session == session && process.state != 'Z' && process.state != 'X') members.push_back(pid);
  }
  return members;
}

std::vector<pid_t> ProcessesOutlivingAKill(pid_t session, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  std::vector<pid_t> members = LiveProcessesInSession(session);
  while (!members.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    members = LiveProcessesInSession(session);
  }
  return members;
}

}  // namespace basket::e2e

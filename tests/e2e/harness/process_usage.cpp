/*
 * Picks single fields out of three text files under /proc for one process and gives nullopt when a
 * file cannot be opened or an expected field is missing. The CPU time and the state letter both
 * come from the same cut of the stat line. The three counters are read one after another, so one
 * result is not a single instant's snapshot.
 */
#include "process_usage.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace basket::e2e {

namespace {

// The fields of /proc/<pid>/stat from the third on: the name in field 2 may hold
// blanks and parentheses, so they start after its last ')'.
std::optional<std::string> StatFieldsAfterName(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  // From "7 (a) b) S 1" this keeps " S 1"; the stream reads that follow skip the leading blank.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  return line.substr(close + 1);
}

// utime and stime are fields 14 and 15.
std::optional<long> ReadCpuTicks(pid_t pid) {
  const std::optional<std::string> stat = StatFieldsAfterName(pid);
  if (!stat) return std::nullopt;
  std::istringstream fields(*stat);
  std::string field;
  // The text begins at field 3, so eleven words are dropped and the next number read is field 14.
  for (int number = 3; number <= 13; ++number) fields >> field;
  long user = 0;
  long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return user + system;
}

std::optional<long> ReadContextSwitches(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  int found = 0;
  for (std::string line; std::getline(file, line);) {
    for (const char* name : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      // Only a match at the start counts, so the "nonvoluntary" line is not also taken for the
      // "voluntary" one it contains.
      if (line.starts_with(name)) {
        total += std::stol(line.substr(std::string(name).size()));
        ++found;
      }
    }
  }
  if (found != 2) return std::nullopt;
  return total;
}

std::optional<long> ReadWriteCalls(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/io");
  constexpr std::string_view kName = "syscw:";
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(kName)) return std::stol(line.substr(kName.size()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProcessUsage> ReadProcessUsage(pid_t pid) {
  const auto ticks = ReadCpuTicks(pid);
  const auto switches = ReadContextSwitches(pid);
  const auto writes = ReadWriteCalls(pid);
  if (!ticks || !switches || !writes) return std::nullopt;
  return ProcessUsage{.cpuTicks = *ticks, .wakeUps = *switches, .writeCalls = *writes};
}

std::optional<char> ReadProcessState(pid_t pid) {
  const std::optional<std::string> stat = StatFieldsAfterName(pid);
  char state = 0;
  if (!stat || !(std::istringstream(*stat) >> state)) return std::nullopt;
  return state;
}

}  // namespace basket::e2e

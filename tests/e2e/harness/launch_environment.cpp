/*
 * Builds the program's environment and argument arrays: inherited entries pass through a filter,
 * the launch's own are appended, and the strings are then exposed as raw pointers.
 */
#include "launch_environment.h"

#include <string_view>

extern char** environ;

namespace basket::e2e {

namespace {

bool InheritedVariableClashes(std::string_view entry, const std::map<std::string, std::string>& chosen) {
  const std::string_view name = entry.substr(0, entry.find('='));
  static constexpr std::string_view kTerminalVariables[] = {"LINES",   "COLUMNS", "TERMINFO", "TERMINFO_DIRS",
                                                            "TERMCAP", "TMUX",    "TMUX_PANE"};
  for (const std::string_view variable : kTerminalVariables) {
    if (name == variable) return true;
  }
  // An inherited name the launch also sets is dropped, so it appears once, with the launch's
  // value.
  return name.starts_with("LC_") || chosen.contains(std::string(name));
}

}  // namespace

std::vector<std::string> ProgramEnvironment(const LaunchOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!InheritedVariableClashes(*entry, options.environment)) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers aim into the strings' own buffers, so the vector must stay alive and unchanged
  // while they are used.
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace basket::e2e

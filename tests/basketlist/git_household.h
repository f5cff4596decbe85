#pragma once
// A household's stores shared through git, in a scratch folder: a bare
// repository and clones of it, as machines of the house would have, with git,
// basketlist and a shell run in them as processes. Every process gets an
// environment of the test's own: HOME in the scratch folder and
// GIT_CONFIG_NOSYSTEM and GIT_CONFIG_GLOBAL set, so that the machine's own git
// configuration is neither read nor written, GIT_CEILING_DIRECTORIES at the
// scratch folder, so that no repository around it is found, and the build's
// basketlist first on the PATH, as an installed one would be. Each clone has a
// user of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_without_terminal.h"
#include "support/temp_directory.h"

namespace basket::basketlist::testing {

using Words = std::vector<std::string>;

// git on the PATH of the test itself.
inline std::filesystem::path GitProgram() {
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(path, folder, ':')) {
    const std::filesystem::path git = std::filesystem::path(folder) / "git";
    if (!folder.empty() && std::filesystem::exists(git)) return git;
  }
  ADD_FAILURE() << "no git on the PATH: the tests of sharing stores need it (Debian's package git)";
  return "/usr/bin/git";
}

// What the manual's section on git gives to type, its lines as a shell reads
// them: those of its examples that begin with `start`.
inline std::vector<std::string> ManualLines(std::string_view start) {
  std::ifstream page(std::filesystem::path(BASKET_SOURCE_DIR) / "man/basketlist.1");
  std::string line;
  bool inSection = false;
  bool inExample = false;
  std::vector<std::string> lines;
  while (std::getline(page, line)) {
    if (line.starts_with(".SH")) inSection = line == ".SH SHARING STORES THROUGH GIT";
    if (line == ".EX" || line == ".EE") inExample = line == ".EX";
    if (!inSection || !inExample || !line.starts_with(start)) continue;
    for (const auto& [escape, character] : std::vector<std::pair<std::string, std::string>>{
             {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}}) {
      for (std::size_t at = line.find(escape); at != std::string::npos; at = line.find(escape, at + 1)) {
        line.replace(at, escape.size(), character);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

class GitHousehold {
 public:
  GitHousehold() {
    std::filesystem::create_directories(scratch_ / "home");
    EXPECT_EQ(
        Git(scratch_.Path(), {"init", "--quiet", "--bare", "--initial-branch=main", "shared.git"}).status.ShellStatus(),
        0);
  }

  [[nodiscard]] std::filesystem::path Scratch() const { return scratch_.Path(); }
  [[nodiscard]] std::filesystem::path GlobalConfiguration() const { return scratch_ / "home/gitconfig"; }

  // A clone of the shared repository in the scratch folder, with a user of
  // its own and a folder for its stores.
  std::filesystem::path Clone(const std::string& name) {
    const std::filesystem::path top = scratch_ / name;
    ExpectDone(Git(scratch_.Path(), {"clone", "--quiet", "shared.git", name}), "git clone");
    ExpectDone(Git(top, {"config", "user.name", "Machine " + name}), "git config user.name");
    ExpectDone(Git(top, {"config", "user.email", name + "@house.example"}), "git config user.email");
    // git pull names the way it joins two lines of work, or asks.
    ExpectDone(Git(top, {"config", "pull.rebase", "false"}), "git config pull.rebase");
    std::filesystem::create_directories(top / "stores");
    return top;
  }

  [[nodiscard]] e2e::PlainRun Git(const std::filesystem::path& where, const Words& words) const {
    return Run(GitProgram(), words, where);
  }
  [[nodiscard]] e2e::PlainRun Basketlist(const std::filesystem::path& where, const Words& words) const {
    return Run(BASKETLIST_PATH, words, where);
  }
  [[nodiscard]] e2e::PlainRun Shell(const std::filesystem::path& where, const std::string& line) const {
    return Run("/bin/sh", {"-c", line}, where);
  }
  [[nodiscard]] e2e::PlainRun Run(const std::filesystem::path& program, const Words& words,
                                  const std::filesystem::path& where) const {
    return e2e::RunWithoutTerminal({program, words, where, std::nullopt}, Environment());
  }

  // The step went well; else the test fails with what it said.
  static void ExpectDone(const e2e::PlainRun& run, const std::string& step) {
    EXPECT_EQ(run.status.ShellStatus(), 0) << step << "\n--- out\n"
                                           << run.standardOutput << "--- err\n"
                                           << run.standardError;
  }

  // Every change of the clone's stores committed.
  void Commit(const std::filesystem::path& top, const std::string& message) const {
    ExpectDone(Git(top, {"add", "--all", "."}), "git add");
    ExpectDone(Git(top, {"commit", "--quiet", "-m", message}), "git commit");
  }

 private:
  [[nodiscard]] std::vector<std::string> Environment() const {
    const std::string bin = std::filesystem::path(BASKETLIST_PATH).parent_path().string();
    return {"HOME=" + (scratch_ / "home").string(),
            "GIT_CONFIG_NOSYSTEM=1",
            "GIT_CONFIG_GLOBAL=" + GlobalConfiguration().string(),
            "GIT_CEILING_DIRECTORIES=" + scratch_.Path().string(),
            "PATH=" + bin + ":/usr/bin:/bin",
            "LC_ALL=C",
            "GIT_EDITOR=true",
            "GIT_TERMINAL_PROMPT=0"};
  }

  basket::testing::TempDirectory scratch_;
};

}  // namespace basket::basketlist::testing

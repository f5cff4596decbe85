/*
 * Runs a CUPS daemon for one test through a script called with "start" and later "stop", both on
 * the same scratch folder. That folder also holds the socket lpstat is asked over and the captured
 * jobs, so a job number from lpstat leads to its file.
 */
#include "private_spooler.h"

#include <sstream>
#include <stdexcept>
#include <thread>

#include "pty_session.h"
#include "run_without_terminal.h"

namespace basket::e2e {

namespace {

const std::filesystem::path kDaemonScript = BASKET_SOURCE_DIR "/tests/e2e/spooler/private-cupsd";

PlainRun RunScript(const char* action, const std::filesystem::path& folder) {
  return RunWithoutTerminal({kDaemonScript, {action, folder.string()}, folder, std::nullopt});
}

// The number of the queue's first completed job, from lpstat's lines
// ("basket-text-1  root  1024  date").
std::optional<std::string> FirstCompletedJob(std::string_view queue, const std::string& server) {
  const PlainRun run = RunWithoutTerminal(
      {"/usr/bin/lpstat", {"-h", server, "-W", "completed", "-o", std::string(queue)}, "/", std::nullopt});
  std::istringstream lines(run.standardOutput);
  const std::string prefix = std::string(queue) + "-";
  for (std::string word; lines >> word;) {
    // The dash belongs to the prefix, so "basket-text-1" in queue "basket-text" leaves "1".
    if (word.starts_with(prefix)) return word.substr(prefix.size());
    // Only a line's first word can name a job; the user, size and date after it are skipped.
    lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

}  // namespace

PrivateSpooler::PrivateSpooler() {
  const PlainRun run = RunScript("start", folder_.Path());
  if (run.status.ShellStatus() != 0) {
    throw std::runtime_error("the private CUPS daemon did not start (" + run.status.Describe() + "):\n" +
                             run.standardOutput + run.standardError);
  }
}

// The body runs before folder_ is destroyed, so the script still finds its folder.
PrivateSpooler::~PrivateSpooler() { (void)RunScript("stop", folder_.Path()); }

std::string PrivateSpooler::Server() const { return (folder_.Path() / "cups.sock").string(); }

std::optional<std::filesystem::path> PrivateSpooler::CompletedJob(std::string_view queue,
                                                                  std::chrono::milliseconds timeout) const {
  const Clock::time_point giveUp = Clock::now() + timeout;
  // Looks at least once, even with a zero timeout.
  do {
    if (const std::optional<std::string> job = FirstCompletedJob(queue, Server())) {
      const std::filesystem::path captured = folder_.Path() / "jobs" / ("job-" + *job);
      // A job listed as completed whose file is not there yet is looked for again next round.
      if (std::filesystem::exists(captured)) return captured;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < giveUp);
  return std::nullopt;
}

}  // namespace basket::e2e

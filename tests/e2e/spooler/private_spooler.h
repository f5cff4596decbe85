#pragma once
// A print spooler of one test's own: the CUPS daemon that private-cupsd starts
// in a scratch folder, with its queues basket-text (raw) and basket-pdf (the
// text made a PDF by the spooler's filters), each job captured into the
// folder. It is stopped when the object goes. A daemon that cannot start is a
// failure of the test, with the daemon's log, never a test passed over.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scratch_directory.h"

namespace basket::e2e {

class PrivateSpooler {
 public:
  // Throws std::runtime_error, with what the daemon said, when it cannot start.
  PrivateSpooler();
  ~PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;

  // Where its clients reach it: the value of CUPS_SERVER.
  [[nodiscard]] std::string Server() const;

  // The captured file of the queue's first job that the daemon has completed;
  // none when none is completed within the timeout.
  [[nodiscard]] std::optional<std::filesystem::path> CompletedJob(std::string_view queue,
                                                                  std::chrono::milliseconds timeout) const;

 private:
  ScratchDirectory folder_;
};

}  // namespace basket::e2e

#pragma once
// The printer as a command the user names (`lp`, `lp -d Kitchen`, `lpr -P
// office`): each printout is given to a new run of it on its standard input,
// as the system's print spooler takes text, and the command's own exit says
// whether it printed. The command runs apart from the program (see
// printer/print_command_process.h), so nothing it does reaches the screen.
//
// A printout goes out in UTF-8, the form the spooler's text filters read, and
// without the form feed before its first page (printer/printout.h).
//
// Every way a command can fail is a printer fault with a reason, and the
// program goes on: it cannot be started, it exits with another status than 0
// or is ended by a signal (the reason is then the first line it wrote to its
// standard error), it takes nothing for the longest silence, or it has not
// exited that long after its input ended. A command that has failed, or that
// is still running when an ending signal ends the program, is killed with its
// whole process group. What a failed command did with the part it was given
// is its own: a spooler takes a job whole or not at all, so a fault says the
// list was not printed.

#include <chrono>
#include <filesystem>
#include <string>

#include "printer/printer_channel.h"
#include "printer/printout.h"

namespace basket {

struct PrintCommandLimits {
  // For the command to take the next bytes of the printout.
  std::chrono::milliseconds longestSilence = kPrinterPatience;
  // For it to exit once the printout has ended.
  std::chrono::milliseconds longestExit = kPrinterPatience;
};

class PrintCommand : public PrinterChannel {
 public:
  static constexpr const char* kShell = "/bin/sh";

  explicit PrintCommand(std::string command, PrintCommandLimits limits = {}, std::filesystem::path shell = kShell)
      : command_(std::move(command)), limits_(limits), shell_(std::move(shell)) {}

  [[nodiscard]] bool Print(const Printout& printout, PrinterFault& fault) override;

 private:
  std::string command_;
  PrintCommandLimits limits_;
  std::filesystem::path shell_;
};

}  // namespace basket

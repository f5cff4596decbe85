#pragma once
// Where the program's printouts go: the printer file LPT1 (printer/printer.h) or
// a print command that hands them to the system's print spooler
// (printer/print_command.h). The listing screens print through this, whichever
// the user chose.

#include <chrono>
#include <string>

#include "printer/printout.h"

namespace basket {

// Why a printout did not reach the printer: a code in the printer's range
// (150 + the device's error number: 159 out of paper, 160 write fault) and the
// reason in the system's or the print command's own words, in UTF-8.
struct PrinterFault {
  int code = 0;
  std::string reason;
  // Part of the printout may have reached the printer. A failed printout is
  // cut away from a printer file, which then holds what it held before; a
  // device, a pipe or a print command cannot take back what it was given.
  bool partlyPrinted = false;
};

inline constexpr int kPrinterErrorBase = 150;
inline constexpr int kPrinterOutOfPaper = kPrinterErrorBase + 9;
inline constexpr int kPrinterWriteFault = kPrinterErrorBase + 10;

// How long a printer may take nothing before the printout has failed.
inline constexpr std::chrono::milliseconds kPrinterPatience{30000};

// The reason of a printer that took nothing for that long.
[[nodiscard]] std::string NoAnswerFor(std::chrono::milliseconds patience);

// Whole seconds, as the reasons give them.
[[nodiscard]] std::string SecondsOf(std::chrono::milliseconds duration);

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Prints the whole printout; false, with the fault, when it did not reach
  // the printer. A printout that is empty prints nothing and opens nothing.
  // Throws EndedBySignal when an ending signal comes first.
  [[nodiscard]] virtual bool Print(const Printout& printout, PrinterFault& fault) = 0;
};

}  // namespace basket

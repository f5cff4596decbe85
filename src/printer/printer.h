#pragma once
// The printer channel: the file LPT1 in the stores' folder, which a user may
// make a link to a printer device or a named pipe, or hand to the print
// system. It is opened at each printout and closed when the printout ends, so
// a LPT1 that was deleted or moved meanwhile is made afresh, and no file
// appears unless the user prints. It is opened for appending, so a printout
// never truncates an earlier one, of this run or of another. A printout's
// bytes are sent exactly as given (CP437, CR LF, form feeds).
//
// Nothing a printer does can hold the program: the open does not wait for a
// pipe's reader or a device (none is a fault), and a printer that takes
// nothing for a while is at fault too. An ending signal (Ctrl-C) ends the
// program in the middle of a printout.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "printer/printer_channel.h"
#include "printer/printout.h"

namespace basket {

class Printer : public PrinterChannel {
 public:
  static constexpr std::string_view kDeviceName = "LPT1";
  // A printer that takes no byte for this long has failed the printout.
  static constexpr std::chrono::milliseconds kLongestSilence = kPrinterPatience;

  Printer(FileSystem& files, std::filesystem::path device, std::chrono::milliseconds longestSilence = kLongestSilence)
      : files_(files), device_(std::move(device)), longestSilence_(longestSilence) {}

  // The printout's code-page bytes, sent and ended.
  [[nodiscard]] bool Print(const Printout& printout, PrinterFault& fault) override;

  void Send(std::string_view bytes) { pending_ += bytes; }
  // Ends the printout: everything sent since the last end reaches the device.
  // On failure the printout is dropped and the fault returned; the next
  // printout starts afresh. Throws EndedBySignal when an ending signal comes
  // first; a printer file then holds what it held before, too.
  [[nodiscard]] bool EndPrintout(PrinterFault& fault);

 private:
  // 0 once the bytes are all written, else the errno of the failure
  // (ETIMEDOUT for a printer that took nothing for too long). `delivered`
  // counts the bytes that went out.
  int WriteWhole(int fd, std::string_view bytes, std::size_t& delivered);
  [[nodiscard]] PrinterFault FaultFromErrno(int error) const;

  FileSystem& files_;
  std::filesystem::path device_;
  std::chrono::milliseconds longestSilence_;
  std::string pending_;
};

}  // namespace basket

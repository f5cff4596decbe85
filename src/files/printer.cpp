#include "files/printer.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace basket {

namespace {

constexpr int kPrinterErrorBase = 150;
constexpr int kOutOfPaper = 9;
constexpr int kWriteFault = 10;

PrinterFault FaultFromErrno(int error) {
  // A device or disk with no room left is the printer's "out of paper"; every
  // other failure is a write fault.
  const bool noRoom = error == ENOSPC || error == EDQUOT || error == EFBIG;
  return PrinterFault{kPrinterErrorBase + (noRoom ? kOutOfPaper : kWriteFault), std::strerror(error)};
}

}  // namespace

void Printer::CloseDevice() {
  if (descriptor_.IsOpen()) (void)descriptor_.Close();
}

bool Printer::Open(PrinterFault& fault) {
  if (descriptor_.IsOpen()) return true;
  descriptor_.Adopt(files_.Open(device_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666));
  if (!descriptor_.IsOpen()) {
    fault = FaultFromErrno(errno);
    return false;
  }
  return true;
}

bool Printer::EndPrintout(PrinterFault& fault) {
  std::string printout;
  printout.swap(pending_);
  if (printout.empty()) return true;  // nothing to print opens no device
  if (!Open(fault)) return false;
  std::string_view rest = printout;
  while (!rest.empty()) {
    const ssize_t written = files_.Write(descriptor_.Get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      fault = FaultFromErrno(written < 0 ? errno : ENOSPC);
      // The device may have been replaced or fixed before the next printout.
      CloseDevice();
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace basket

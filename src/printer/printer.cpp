#include "printer/printer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/ending_signal.h"
#include "files/scoped_descriptor.h"

namespace basket {

namespace {

// Without O_NONBLOCK, opening a pipe that has no reader, or a device that waits
// for its line, blocks until one comes. With it, the first fails with ENXIO
// and the second returns at once; a write that would block then fails with
// EAGAIN, and the wait for the printer is ours, bounded and interruptible.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

using Clock = std::chrono::steady_clock;

// The length of a printer file before the printout; none for a device or pipe.
std::optional<off_t> PrinterFileLength(FileSystem& files, int fd) {
  struct stat status {};
  if (files.Fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_size;
}

// Takes a failed printout off the printer: true when nothing of it stays.
bool TakeBack(FileSystem& files, int fd, std::optional<off_t> startLength, std::size_t delivered) {
  if (delivered == 0) return true;
  return startLength && files.Ftruncate(fd, *startLength) == 0;
}

}  // namespace

PrinterFault Printer::FaultFromErrno(int error) const {
  if (error == ETIMEDOUT) return PrinterFault{kPrinterWriteFault, NoAnswerFor(longestSilence_)};
  // A device or disk with no room left is the printer's "out of paper"; every
  // other failure is a write fault.
  const bool noRoom = error == ENOSPC || error == EDQUOT || error == EFBIG;
  return PrinterFault{noRoom ? kPrinterOutOfPaper : kPrinterWriteFault, std::strerror(error)};
}

bool Printer::Print(const Printout& printout, PrinterFault& fault) {
  Send(printout.CodePageBytes());
  return EndPrintout(fault);
}

bool Printer::EndPrintout(PrinterFault& fault) {
  std::string printout;
  printout.swap(pending_);
  if (printout.empty()) return true;  // nothing to print opens no device
  ScopedDescriptor device(files_, files_.Open(device_, kOpenFlags, 0666));
  if (!device.IsOpen()) {
    fault = FaultFromErrno(errno);
    return false;
  }
  const std::optional<off_t> startLength = PrinterFileLength(files_, device.Get());
  std::size_t delivered = 0;
  int error = 0;
  try {
    error = WriteWhole(device.Get(), printout, delivered);
  } catch (const EndedBySignal&) {
    (void)TakeBack(files_, device.Get(), startLength, delivered);
    throw;
  }
  if (error != 0) {
    fault = FaultFromErrno(error);
    fault.partlyPrinted = !TakeBack(files_, device.Get(), startLength, delivered);
    return false;
  }
  // A close that fails (a network disk reporting a lost write) may have lost
  // what the writes took; an interrupted one has still closed.
  if (device.Close() != 0) {
    if (errno == EINTR) {
      EndIfSignalled();
      return true;
    }
    fault = FaultFromErrno(errno);
    fault.partlyPrinted = true;
    return false;
  }
  return true;
}

int Printer::WriteWhole(int fd, std::string_view bytes, std::size_t& delivered) {
  Clock::time_point giveUp = Clock::now() + longestSilence_;
  while (delivered < bytes.size()) {
    EndIfSignalled();
    const ssize_t written = files_.Write(fd, bytes.data() + delivered, bytes.size() - delivered);
    if (written > 0) {
      delivered += static_cast<std::size_t>(written);
      giveUp = Clock::now() + longestSilence_;
      continue;
    }
    // A write that takes nothing means the device can hold no more.
    if (written == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    if (files_.WaitUntilWritable(fd, left) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace basket

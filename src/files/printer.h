#pragma once
// The printer channel: the file LPT1 in the stores' folder, which a user may
// make a link to a printer device or hand to the print system. It is opened on
// the first printout of a run, so no file appears unless the user prints, and
// opened for appending, so a printout never truncates an earlier one, of this
// run or of another. A printout's bytes are sent exactly as given (CP437,
// CR LF, form feeds) and flushed when the printout ends.

#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket {

// Why a printout did not reach the printer: a code in the printer's range
// (150 + the device's error number: 159 out of paper, 160 write fault) and the
// system's own words.
struct PrinterFault {
  int code = 0;
  std::string reason;
};

class Printer {
 public:
  static constexpr std::string_view kDeviceName = "LPT1";

  Printer(FileSystem& files, std::filesystem::path device)
      : files_(files), device_(std::move(device)), descriptor_(files, -1) {}

  void Send(std::string_view bytes) { pending_ += bytes; }
  // Ends the printout: everything sent since the last end reaches the device.
  // On failure the printout is dropped and the fault returned; the channel
  // stays usable for the next printout.
  [[nodiscard]] bool EndPrintout(PrinterFault& fault);

 private:
  bool Open(PrinterFault& fault);
  void CloseDevice();

  FileSystem& files_;
  std::filesystem::path device_;
  std::string pending_;
  ScopedDescriptor descriptor_;
};

}  // namespace basket

#pragma once
// The printer the user chose, for both programs: a print command named on the
// command line (which wins) or in the environment, or else the printer file
// LPT1; and how long a printer may take nothing before it has failed.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "printer/printer_channel.h"

namespace basket {

inline constexpr std::string_view kPrintCommandVariable = "BASKETNAVIGATOR_PRINT_COMMAND";
inline constexpr std::string_view kPrinterTimeoutVariable = "BASKETNAVIGATOR_PRINTER_TIMEOUT";

struct PrinterSetting {
  std::optional<std::string> command;  // none: the printer file
  std::chrono::milliseconds patience = kPrinterPatience;
};

// Whether the text gives the shell a command to run. An empty one, or one of
// blanks and line ends only, runs nothing and would report every printout
// printed: it names no print command.
[[nodiscard]] bool NamesACommand(std::string_view command);

// getenv, or a test's stand-in for it.
using EnvironmentLookUp = std::function<const char*(const char*)>;

// What the environment sets: the print command (one that names none, see
// NamesACommand, is none) and the printer timeout in whole seconds. Throws
// std::invalid_argument, saying why, when the timeout is not a number of
// seconds.
[[nodiscard]] PrinterSetting PrinterSettingFromEnvironment(const EnvironmentLookUp& lookUp);

// The print command the setting names, or the printer file LPT1 in the folder.
[[nodiscard]] std::unique_ptr<PrinterChannel> OpenPrinterChannel(const PrinterSetting& setting, FileSystem& files,
                                                                 const std::filesystem::path& folder);

}  // namespace basket

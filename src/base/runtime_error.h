#pragma once
// The fatal run-time error: an input/output failure or a bad number ends the
// program at once. It is thrown as this one exception and caught in main, which
// gives the terminal back before printing the message and exiting with the code.

#include <stdexcept>
#include <string>

namespace basket {

// Codes the program raises itself; file errors carry the system's code.
inline constexpr int kInvalidNumericFormat = 106;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
// Another program holds the file locked (a sharing violation).
inline constexpr int kFileInUse = 32;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kHeapOverflow = 203;

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string location);

  [[nodiscard]] int Code() const { return code_; }
  [[nodiscard]] const std::string& Location() const { return location_; }
  // "Runtime error 106 at ReadInteger."
  [[nodiscard]] std::string Message() const;

 private:
  int code_;
  std::string location_;
};

// The run-time code for a failed file operation, from the system's errno.
// Writing: a full disk is 101; reading: a failing disk is 100.
enum class FileOperation { kOpen, kRead, kWrite };
[[nodiscard]] int RuntimeCodeForErrno(int error, FileOperation operation);

}  // namespace basket

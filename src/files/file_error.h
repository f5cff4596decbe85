#pragma once
// A file operation that failed, as the files layer reports it to the layers
// above: the system's error number and the reason in words for the screen.

#include <sys/types.h>

#include <stdexcept>
#include <string>

namespace basket {

class FileError : public std::runtime_error {
 public:
  FileError(int error, std::string reason)
      : std::runtime_error(reason), error_(error), reason_(std::move(reason)) {}
  [[nodiscard]] int Error() const { return error_; }
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  int error_;
  std::string reason_;
};

// What a store's name leads to is no plain file: a folder (EISDIR), a device,
// a pipe or a socket (EACCES, "Not a plain file"). A save never puts a plain
// file in its place, nor a load reads from it.
class NotPlainFile : public FileError {
 public:
  explicit NotPlainFile(mode_t mode);
};

// A read that failed once the file was open (a failing disk), as opposed to a
// file that could not be reached or opened.
class ReadFailure : public FileError {
 public:
  explicit ReadFailure(const FileError& cause) : FileError(cause) {}
};

// The system's words for an error, untranslated: a screen cell holds a code
// page 437 character, not the locale's text.
[[nodiscard]] std::string SystemReason(int error);

// Throws FileError for the error, in the system's words. A call that an
// ending signal interrupted (EINTR) ends the program by that signal instead.
[[noreturn]] void ThrowFileError(int error);

}  // namespace basket

#pragma once
// What ends a basketlist run with exit status 2: a command line that makes no
// sense, or a file that cannot be read or written. It is thrown where the
// fault is found and said once, as one line on standard error, by the runner.

#include <stdexcept>
#include <string>

namespace basket::basketlist {

class CommandFailure : public std::runtime_error {
 public:
  // "basketlist: FILE: reason"
  CommandFailure(const std::string& file, const std::string& reason)
      : std::runtime_error("basketlist: " + file + ": " + reason), file_(file), reason_(reason) {}
  // "basketlist: reason", for the command line itself.
  explicit CommandFailure(const std::string& reason) : std::runtime_error("basketlist: " + reason), reason_(reason) {}

  [[nodiscard]] const std::string& File() const { return file_; }
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace basket::basketlist

/*
 * Gathers a subcommand's input into one string, taking it from the given stream when the operand
 * is "-" and from a file otherwise. Both ways append chunks of up to 65536 bytes until the input
 * ends, and turn a failed read into a CommandFailure rather than return a text cut short.
 */
#include "basketlist/commands/input_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "basketlist/commands/descriptor_streams.h"
#include "basketlist/text/command_failure.h"
#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket::basketlist {

namespace {

[[noreturn]] void FailReading(const std::string& operand, int error) {
  throw CommandFailure(operand, std::strerror(error));
}

std::string ReadFile(const std::string& operand) {
  FileSystem& files = DefaultFileSystem();
  ScopedDescriptor file(files, files.Open(operand, O_RDONLY | O_CLOEXEC, 0));
  if (!file.IsOpen()) FailReading(operand, errno);
  std::string text;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t got = files.Read(file.Get(), chunk.data(), chunk.size());
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      FailReading(operand, errno);
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string InputLabel(const std::string& operand) {
  return operand == kStandardInputOperand ? std::string("standard input") : operand;
}

std::string ReadInputText(const std::string& operand, std::istream& standardInput) {
  if (operand != kStandardInputOperand) return ReadFile(operand);
  std::string text;
  std::array<char, 65536> chunk{};
  // The last read falls short and leaves the stream failed, so gcount() decides: 70000 bytes
  // arrive as 65536, then as 4464 from a failed read, then as 0, which ends the loop.
  while (standardInput.read(chunk.data(), chunk.size()) || standardInput.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(standardInput.gcount()));
  }
  // The loop ends alike at the end of the input and on an error, so the two are told apart here.
  const std::string reason = StreamFailureReason(standardInput);
  if (standardInput.bad() || !reason.empty()) {
    throw CommandFailure(InputLabel(operand), "cannot be read" + (reason.empty() ? "" : ": " + reason));
  }
  return text;
}

}  // namespace basket::basketlist

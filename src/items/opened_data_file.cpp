#include "items/opened_data_file.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "base/runtime_error.h"
#include "files/scoped_descriptor.h"
#include "items/data_file_parser.h"
#include "items/data_file_reader.h"

namespace basket {

namespace {

[[noreturn]] void FailRead(int error) {
  throw RuntimeError(RuntimeCodeForErrno(error, FileOperation::kRead), std::string(kLoadLocation));
}

// The file's status, if it is a plain file.
std::optional<struct stat> PlainFileStatus(FileSystem& files, int fd) {
  struct stat status {};
  if (files.Fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status;
}

// Everything up to the end of the file, or none once it holds more than
// `most` bytes (a file that grew after its size was taken).
std::optional<std::string> ReadAtMost(FileSystem& files, int fd, std::size_t most) {
  std::string bytes;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = files.Read(fd, chunk.data(), chunk.size());
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      FailRead(errno);
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    if (bytes.size() > most) return std::nullopt;
  }
}

}  // namespace

std::optional<OpenedDataFile> TryOpenDataFile(const StoreFile& store, FileSystem& files, OpenFailure* failure) {
  // Non-blocking, so that a pipe in the file's place cannot hang the prompt
  // before it is refused as no plain file; it changes nothing for plain files.
  ScopedDescriptor file(files, files.Open(store.Path(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  const std::optional<struct stat> status =
      file.IsOpen() ? PlainFileStatus(files, file.Get()) : std::optional<struct stat>();
  if (!status) {
    if (failure != nullptr) failure->error = file.IsOpen() ? 0 : errno;
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(status->st_size) > kLargestDataFile) return OpenedDataFile::TooLarge();
  std::optional<std::string> bytes = ReadAtMost(files, file.Get(), kLargestDataFile);
  (void)file.Close();  // nothing was written: a failing close loses nothing
  if (!bytes) return OpenedDataFile::TooLarge();
  return OpenedDataFile(std::move(*bytes));
}

LoadRefusal RefusalOf(const OpenedDataFile& file) {
  if (file.IsTooLarge()) return LoadRefusal::kTooLarge;
  const std::int32_t count = ParseItemCount(file.Bytes());
  if (count > MaxItems) return LoadRefusal::kTooManyItems;
  if (count < 0) return LoadRefusal::kBadItemCount;
  return LoadRefusal::kNone;
}

}  // namespace basket

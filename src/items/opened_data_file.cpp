#include "items/opened_data_file.h"

#include <fcntl.h>

#include <array>
#include <cerrno>

#include "base/runtime_error.h"
#include "files/scoped_descriptor.h"
#include "items/data_file_parser.h"
#include "items/data_file_reader.h"

namespace basket {

namespace {

[[noreturn]] void FailRead(int error) {
  throw RuntimeError(RuntimeCodeForErrno(error, FileOperation::kRead), std::string(kLoadLocation));
}

bool IsPlainFile(FileSystem& files, int fd) {
  struct stat status {};
  return files.Fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

std::string ReadToEnd(FileSystem& files, int fd) {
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
  }
}

}  // namespace

std::optional<OpenedDataFile> TryOpenDataFile(const StoreFile& store, FileSystem& files, OpenFailure* failure) {
  // Non-blocking, so that a pipe in the file's place cannot hang the prompt
  // before it is refused as no plain file; it changes nothing for plain files.
  ScopedDescriptor file(files, files.Open(store.Path(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  if (!file.IsOpen() || !IsPlainFile(files, file.Get())) {
    if (failure != nullptr) failure->error = file.IsOpen() ? 0 : errno;
    return std::nullopt;
  }
  std::string bytes = ReadToEnd(files, file.Get());
  (void)file.Close();  // nothing was written: a failing close loses nothing
  return OpenedDataFile(std::move(bytes));
}

std::int16_t PeekItemCount(const OpenedDataFile& file) { return ParseItemCount(file.Bytes()); }

}  // namespace basket

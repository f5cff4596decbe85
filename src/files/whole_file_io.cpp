/*
 * Loops over positioned reads and writes, each taking its offset from the bytes already moved, not
 * from the descriptor's own position.
 */
#include "files/whole_file_io.h"

#include <array>
#include <cerrno>

#include "base/ending_signal.h"
#include "files/file_error.h"

namespace basket {

std::optional<std::string> ReadWholeFile(FileSystem& files, int fd, std::size_t most) {
  std::string bytes;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = files.Pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(bytes.size()));
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) {
        EndIfSignalled();
        continue;
      }
      ThrowFileError(errno);
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    // Checked after the append and only for more than `most`, so a file of exactly `most` bytes is
    // still returned.
    if (bytes.size() > most) return std::nullopt;
  }
}

void WriteAllAt(FileSystem& files, int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = files.Pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (written < 0) ThrowFileError(errno);
    // A write of nothing sets no errno to report, and going round again with the same bytes might
    // never end.
    if (written == 0) ThrowFileError(ENOSPC);
    // Of 10 bytes at offset 0, a write that takes 4 leaves 6 for offset 4.
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
}

struct stat StatusOf(FileSystem& files, int fd) {
  struct stat status {};
  if (files.Fstat(fd, &status) != 0) ThrowFileError(errno);
  return status;
}

}  // namespace basket

#pragma once
// Reading a whole file and writing all of a text, through short and
// interrupted calls, on a descriptor that may be shared with a lock; and the
// open file's status, for the steps that cannot go on without it.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace basket {

// The file's bytes from its start, or none once it holds more than `most`.
// Throws FileError.
[[nodiscard]] std::optional<std::string> ReadWholeFile(FileSystem& files, int fd, std::size_t most);

// Writes all of `bytes` from the offset on. A write that takes nothing means
// the disk can hold no more (ENOSPC). Throws FileError; an ending signal that
// interrupts a write ends the program (EndedBySignal).
void WriteAllAt(FileSystem& files, int fd, std::string_view bytes, off_t offset);

// What fstat says of the open file. Throws FileError.
[[nodiscard]] struct stat StatusOf(FileSystem& files, int fd);

}  // namespace basket

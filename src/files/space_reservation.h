#pragma once
// The space of a file reserved before it is rewritten in place, so that a
// full disk, a quota or a file-size limit stops the rewrite before a byte of
// it changes. Used by the rewrite and by the finish of one cut short
// (redo_copy.h), which must be as careful as the rewrite itself.

#include <sys/types.h>

#include "files/file_system.h"

namespace basket {

// Reserves the file's blocks up to `length` (posix_fallocate; the file grows
// to it where it is shorter). A reservation that fails may have grown the file
// part of the way (or the system's emulation of it, which writes zeros, may
// have): it is cut back to the length it had. 0, or the reservation's error.
[[nodiscard]] int ReserveSpace(FileSystem& files, int fd, off_t length);

}  // namespace basket

#pragma once
// Replacing a file's contents so that a failure at any step leaves either the
// old file or the new one, whole, and no stray temporary file.
//
// The new bytes go to a temporary file in the directory of the real target;
// it is synced and renamed over the target, then the directory is synced so
// that the rename itself survives a crash. The target keeps its permission
// bits. When the path is a symbolic link (or a chain of them) the link stays
// and the file it finally points to is what gets replaced.

#include <filesystem>
#include <string_view>

#include "files/file_system.h"

namespace basket {

// Throws RuntimeError at `location` with the system's code for the first step
// that fails (101 for a full disk, 5 access denied, 3 path not found); the old
// file is then unchanged and the temporary file is gone.
void ReplaceFileSafely(const std::filesystem::path& path, std::string_view bytes, FileSystem& files,
                       std::string_view location);

}  // namespace basket

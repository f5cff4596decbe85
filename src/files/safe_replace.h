#pragma once
// Replacing a file's contents so that a failure at any step leaves either the
// old file or the new one, whole, and no stray temporary file.
//
// The new bytes go to a temporary file in the directory of the real target;
// it is synced and renamed over the target, then the directory is synced so
// that the rename itself survives a crash. When the path is a symbolic link
// (or a chain of them) the link stays and the file it finally points to is
// what gets replaced.
//
// The replacement respects what the old file was, as a plain rewrite would:
// - only a plain file is replaced, never a directory, device, pipe or socket;
// - a file the user may not write (as the effective user) is refused, even
//   where the folder would allow the rename; root may, as with a rewrite;
// - the new file keeps the old one's owner and group where the user may give
//   them, and its permission bits less set-user-ID and set-group-ID.
// Where the folder takes no new file (or no rename over the old one) for want
// of permission, the file is rewritten in place instead. Each save first
// removes the temporary files that killed saves of the same file left.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "files/file_system.h"

namespace basket {

// A replacement that failed: the run-time error that ends the program should
// the user give up, with the cause in words for the screen (the system's
// own, such as "No space left on device").
class ReplaceError : public RuntimeError {
 public:
  ReplaceError(int code, std::string location, std::string reason)
      : RuntimeError(code, std::move(location)), reason_(std::move(reason)) {}
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Throws ReplaceError at `location` with the system's code for the first step
// that fails (101 for a full disk, 5 access denied, 3 path not found). The old
// file is then unchanged, unless it was being rewritten in place, and no
// temporary file is left.
void ReplaceFileSafely(const std::filesystem::path& path, std::string_view bytes, FileSystem& files,
                       std::string_view location);

}  // namespace basket

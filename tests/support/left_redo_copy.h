#pragma once
// The redo copy that a rewrite in place of a file writes before it begins,
// left in the state folder as a kill right after it would leave it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "files/file_system.h"
#include "files/redo_copy.h"
#include "files/state_folder.h"

namespace basket::testing {

// For a rewrite of the file from `oldBytes` to `newBytes`.
inline void LeaveRedoCopy(FileSystem& files, const std::filesystem::path& file, std::string_view oldBytes,
                          std::string_view newBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << file;
  { const RedoCopy copy(files, *OpenStateFolder(files, true), fd, file, oldBytes, newBytes); }
  ::close(fd);
}

}  // namespace basket::testing

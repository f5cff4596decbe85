#pragma once
// An empty directory of its own under the system's temporary directory, removed with
// everything in it when the object goes. The program under test runs in one, so its
// data files and printer file never land in the source tree.

#include <filesystem>

namespace basket::e2e {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace basket::e2e

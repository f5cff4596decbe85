/*
 * Gives each test its own real directory whose lifetime is that of a TempDirectory object, while
 * the free helpers work on whatever full path they are given. A failing mkdtemp, write or read is
 * recorded with ADD_FAILURE, so the test is marked failed but goes on running.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards,
// and small helpers to put bytes in it and read them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace basket::testing {

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "basket-items-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so path_ can be taken from it only
    // after the call.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDirectory() {
    // The overload taking an error_code reports a failed removal there; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would have a second destructor removing the same directory while the first object still
  // uses it.
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // The names in the directory, sorted: a stray temporary file shows here.
  [[nodiscard]] std::vector<std::string> Entries() const { return EntriesOf(path_); }

  static std::vector<std::string> EntriesOf(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so sorting lets a test compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  // The read asks for exactly the size found above, so a file that yields fewer bytes sets the
  // stream's fail bit and is reported below; an empty file reads zero bytes and passes.
  std::string bytes(size, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return bytes;
}

}  // namespace basket::testing

#pragma once
// Running basketlist as the command does, on strings instead of the standard
// streams, in a folder of store files made for the test.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "basketlist/commands/basketlist.h"
#include "support/temp_directory.h"

namespace basket::basketlist::testing {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << "status " << outcome.status << "\n--- out\n" << outcome.out << "--- err\n" << outcome.err;
  }
};

inline Outcome RunBasketlistOn(const std::vector<std::string>& words, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Streams streams{in, out, err};
  const int status = RunBasketlist(words, streams);
  return {status, out.str(), err.str()};
}

// A data file in the program's exact bytes: the count, a blank line, and each
// name padded to 15 characters with its aisle, every line ended with CR LF.
inline std::string DataFileBytes(const std::vector<std::pair<std::string, int>>& items) {
  std::string bytes = std::to_string(items.size()) + "\r\n \r\n";
  for (const auto& [name, aisle] : items) {
    bytes += name + std::string(name.size() < 15 ? 15 - name.size() : 0, ' ') + std::to_string(aisle) + "\r\n";
  }
  return bytes;
}

// A folder holding the given files (name to bytes).
class StoreFolder {
 public:
  explicit StoreFolder(const std::map<std::string, std::string>& files = {}) {
    for (const auto& [name, bytes] : files) Add(name, bytes);
  }
  void Add(const std::string& name, const std::string& bytes) const { basket::testing::WriteBytes(folder_ / name, bytes); }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
  [[nodiscard]] std::string Path() const { return folder_.Path().string(); }
  [[nodiscard]] std::string Read(const std::string& name) const { return basket::testing::ReadBytes(folder_ / name); }
  [[nodiscard]] std::vector<std::string> Entries() const { return folder_.Entries(); }

  // The words with "--dir FOLDER" in front, so that store names are looked up here.
  [[nodiscard]] Outcome Run(std::vector<std::string> words, const std::string& input = "") const {
    words.insert(words.begin(), {"--dir", Path()});
    return RunBasketlistOn(words, input);
  }

 private:
  basket::testing::TempDirectory folder_;
};

}  // namespace basket::basketlist::testing

// The save under SIGKILL: a child process saves a full store over an older
// one and is killed at a random moment of the save; then the store's file is
// read back and the folder listed. Whatever the moment, the file must be the
// old list or the new one, whole, and what the killed save left (its
// temporary file) must be gone once the next save of the store has run.
//
//   save_kill_soak [kills] [folder]
//
// kills: how many saves to kill (default 300); folder: where the store lives
// (default a fresh folder in the system's temporary folder, which TMPDIR
// chooses). Exits with 1 when a file was neither list or a leftover stayed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "items/data_file_formatter.h"
#include "items/save_data_file.h"

namespace basket {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kStoreFile = "Soak.DAT";

struct Tally {
  int oldWhole = 0;
  int newWhole = 0;
  int anythingElse = 0;
  int killsLeavingTemporaries = 0;
  int temporariesLeft = 0;      // by the killed saves, all told
  int temporariesAfterNext = 0; // still there once the next save had run
};

void FillList(ItemList& list, int variant) {
  for (int i = 1; i <= MaxItems; ++i) {
    list[i].Name = (variant == 0 ? "Old item " : "New thing ") + std::to_string(i);
    list[i].Aisle = static_cast<std::int16_t>(variant == 0 ? i % 12 + 1 : 40 - i % 30);
  }
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

int TemporaryFilesIn(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != kStoreFile) ++count;
  }
  return count;
}

void WaitFor(Clock::duration delay) {
  // A busy wait: a sleep would round a delay of microseconds up to the
  // scheduler's tick and miss the middle of the save.
  const Clock::time_point until = Clock::now() + delay;
  while (Clock::now() < until) {
  }
}

// A child that says it is about to save the new list, then saves it. The
// child's own end does not matter.
pid_t StartASave(const StoreFile& store, ItemList& newList) {
  int ready[2];
  if (::pipe(ready) != 0) std::exit(2);
  const pid_t child = ::fork();
  if (child < 0) std::exit(2);
  if (child == 0) {
    ::close(ready[0]);
    const char go = 'g';
    if (::write(ready[1], &go, 1) != 1) ::_exit(2);
    SaveDataFile(store, newList, MaxItems, DefaultFileSystem());
    ::_exit(0);
  }
  ::close(ready[1]);
  char go = 0;
  if (::read(ready[0], &go, 1) != 1) std::exit(2);
  ::close(ready[0]);
  return child;
}

void Reap(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
}

// How long a child's save takes here, from its word to its end: the median
// of a few, each over the old list.
Clock::duration TimeOfASave(const StoreFile& store, ItemList& oldList, ItemList& newList) {
  std::vector<Clock::duration> times;
  for (int i = 0; i < 21; ++i) {
    SaveDataFile(store, oldList, MaxItems, DefaultFileSystem());
    const pid_t child = StartASave(store, newList);
    const Clock::time_point start = Clock::now();
    Reap(child);
    times.push_back(Clock::now() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void KillASave(const StoreFile& store, ItemList& newList, Clock::duration delay) {
  const pid_t child = StartASave(store, newList);
  WaitFor(delay);
  ::kill(child, SIGKILL);
  Reap(child);
}

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "basket-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::exit(2);
  return pattern;
}

int Run(int kills, const std::filesystem::path& folder) {
  const StoreFile store(StoreName("Soak"), folder / kStoreFile);
  ItemList oldList;
  ItemList newList;
  FillList(oldList, 0);
  FillList(newList, 1);
  const std::string oldBytes = FormatDataFile(oldList, MaxItems);
  const std::string newBytes = FormatDataFile(newList, MaxItems);

  const Clock::duration save = TimeOfASave(store, oldList, newList);
  std::mt19937 random(std::random_device{}());
  // From the child's word to well after a save of median length has ended:
  // saves vary with the disk's load, and some kills should find one done.
  std::uniform_int_distribution<Clock::rep> moment(0, save.count() * 2);

  Tally tally;
  for (int kill = 0; kill < kills; ++kill) {
    SaveDataFile(store, oldList, MaxItems, DefaultFileSystem());  // the next save after the last kill
    tally.temporariesAfterNext += TemporaryFilesIn(folder);
    KillASave(store, newList, Clock::duration(moment(random)));
    const std::string bytes = FileBytes(folder / kStoreFile);
    if (bytes == oldBytes) {
      ++tally.oldWhole;
    } else if (bytes == newBytes) {
      ++tally.newWhole;
    } else {
      ++tally.anythingElse;
    }
    const int left = TemporaryFilesIn(folder);
    tally.temporariesLeft += left;
    if (left > 0) ++tally.killsLeavingTemporaries;
  }
  SaveDataFile(store, oldList, MaxItems, DefaultFileSystem());
  tally.temporariesAfterNext += TemporaryFilesIn(folder);

  std::printf("Folder: %s\n", folder.c_str());
  std::printf("One save of %d items in a child: %.0f us (median of 21)\n", MaxItems,
              std::chrono::duration<double, std::micro>(save).count());
  std::printf("Saves killed:                        %d\n", kills);
  std::printf("Old file whole:                      %d\n", tally.oldWhole);
  std::printf("New file whole:                      %d\n", tally.newWhole);
  std::printf("Anything else:                       %d\n", tally.anythingElse);
  std::printf("Kills that left a temporary file:    %d (%d files)\n", tally.killsLeavingTemporaries,
              tally.temporariesLeft);
  std::printf("Temporary files after the next save: %d\n", tally.temporariesAfterNext);
  return tally.anythingElse == 0 && tally.temporariesAfterNext == 0 ? 0 : 1;
}

}  // namespace
}  // namespace basket

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
  const bool ownFolder = argc <= 2;
  const std::filesystem::path folder = ownFolder ? basket::FreshFolder() : std::filesystem::path(argv[2]);
  const int result = basket::Run(kills, folder);
  if (ownFolder) std::filesystem::remove_all(folder);
  return result;
}

// The save under SIGKILL: a child process saves a full store over an older
// one and is killed at a random moment of the save; then the store's file is
// read back and the folder listed. Both ways of saving are soaked:
//
// - the temporary file and rename, in a folder the saver may write: whatever
//   the moment, the file must be the old list or the new one, whole, and what
//   the killed save left (its temporary file) must be gone once the next save
//   of the store has run;
// - the rewrite in place, as an unprivileged user (nobody, when the soak runs
//   as root) in a folder that takes no new file, with a state folder of that
//   user's for the redo copies: right after a kill the file may be part old,
//   part new, but once the same user's next load has run (which finishes the
//   rewrite from its redo copy) it must be the old list or the new one, whole,
//   and no redo copy may be left.
//
// Every save and load that is not killed must succeed.
//
//   save_kill_soak [--rename-only] [kills] [folder]
//
// --rename-only: the first way alone; kills: how many saves to kill on each
// way (default 300); folder: where the stores live (default a fresh folder in
// the system's temporary folder, which TMPDIR chooses). Exits with 1 when a
// file was neither list, a leftover stayed or a save or load failed, 2 when
// the soak cannot be set up.

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "items/data_file_formatter.h"
#include "items/opened_data_file.h"
#include "items/save_data_file.h"

namespace basket {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kStoreFile = "Soak.DAT";

// Who saves: the soak's own user, or another one it becomes in each child.
struct Saver {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();

  [[nodiscard]] bool IsAnother() const { return uid != ::geteuid(); }
  // In a child: becomes the user (groups first; once the user is changed,
  // nothing else may be).
  void Become() const {
    if (!IsAnother()) return;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) {
      ::_exit(3);
    }
  }
};

struct Tally {
  int oldWhole = 0;
  int newWhole = 0;
  int mixed = 0;           // right after the kill: part old, part new (in place)
  int finishedByLoad = 0;  // kills after the redo copy was whole: the load finished them
  int anythingElse = 0;    // after the next save or load: neither list
  int killsLeavingLeftovers = 0;
  int leftovers = 0;       // temporary files or redo copies the kills left
  int leftoversAfterNext = 0;
  int failedRuns = 0;      // saves and loads, not killed, that failed

  [[nodiscard]] bool Held() const { return anythingElse == 0 && leftoversAfterNext == 0 && failedRuns == 0; }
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

int EndingIn(const std::filesystem::path& folder, std::string_view ending) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().ends_with(ending)) ++count;
  }
  return count;
}

int EntriesIn(const std::filesystem::path& folder, std::string_view except = {}) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename() != except) ++count;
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

// Whether the child exited with 0.
bool Reap(pid_t child) {
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The parent spins while it waits to kill; on the processor of a child it
// would slow the save it times and kills. Each keeps a processor of its own
// where the machine has two.
struct Processors {
  int parent = -1;
  int child = -1;
};

Processors PickProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return {};
  Processors picked;
  for (int cpu = 0; cpu < CPU_SETSIZE && picked.child < 0; ++cpu) {
    if (!CPU_ISSET(static_cast<std::size_t>(cpu), &allowed)) continue;
    (picked.parent < 0 ? picked.parent : picked.child) = cpu;
  }
  return picked.child < 0 ? Processors{} : picked;
}

const Processors kProcessors = PickProcessors();

void RunOn(int cpu) {
  if (cpu < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(static_cast<std::size_t>(cpu), &one);
  (void)::sched_setaffinity(0, sizeof one, &one);
}

// A child that becomes the saver, says it is about to work, then does; it
// exits with 0 once the work is done, 1 where the work failed.
pid_t StartAsSaver(const Saver& saver, const std::function<void()>& work) {
  int ready[2];
  if (::pipe(ready) != 0) std::exit(2);
  const pid_t child = ::fork();
  if (child < 0) std::exit(2);
  if (child == 0) {
    ::close(ready[0]);
    RunOn(kProcessors.child);
    saver.Become();
    const char go = 'g';
    if (::write(ready[1], &go, 1) != 1) ::_exit(2);
    try {
      work();
    } catch (const std::exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char go = 0;
  if (::read(ready[0], &go, 1) != 1) std::exit(2);
  ::close(ready[0]);
  return child;
}

// Whether the work succeeded.
bool RunAsSaver(const Saver& saver, const std::function<void()>& work) { return Reap(StartAsSaver(saver, work)); }

class Soak {
 public:
  Soak(std::filesystem::path folder, Saver saver) : folder_(std::move(folder)), saver_(saver) {
    FillList(oldList_, 0);
    FillList(newList_, 1);
    oldBytes_ = FormatDataFile(oldList_, MaxItems);
    newBytes_ = FormatDataFile(newList_, MaxItems);
  }

  bool SaveOld() {
    return RunAsSaver(saver_, [this] { Save(oldList_); });
  }
  // Loads the store as the saver, as the program's next start would.
  bool LoadAsSaver() {
    return RunAsSaver(saver_, [this] {
      const StoreFile store(StoreName("Soak"), folder_ / kStoreFile);
      if (!TryOpenDataFile(store, DefaultFileSystem())) ::_exit(1);
    });
  }

  // How long a child's save takes here, from its word to its end: the median
  // of a few, each over the old list.
  Clock::duration TimeOfASave() {
    std::vector<Clock::duration> times;
    for (int i = 0; i < 21; ++i) {
      (void)SaveOld();
      const pid_t child = StartAsSaver(saver_, [this] { Save(newList_); });
      const Clock::time_point start = Clock::now();
      (void)Reap(child);
      times.push_back(Clock::now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  void KillASave(Clock::duration delay) {
    const pid_t child = StartAsSaver(saver_, [this] { Save(newList_); });
    WaitFor(delay);
    ::kill(child, SIGKILL);
    (void)Reap(child);
  }

  enum class Found { kOld, kNew, kMixed, kElse };
  [[nodiscard]] Found Look() const {
    const std::string bytes = FileBytes(folder_ / kStoreFile);
    if (bytes == oldBytes_) return Found::kOld;
    if (bytes == newBytes_) return Found::kNew;
    // Each byte the old list's or the new one's, of either length.
    if (bytes.size() != oldBytes_.size() && bytes.size() != newBytes_.size()) return Found::kElse;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool old = i < oldBytes_.size() && bytes[i] == oldBytes_[i];
      const bool fresh = i < newBytes_.size() && bytes[i] == newBytes_[i];
      if (!old && !fresh) return Found::kElse;
    }
    return Found::kMixed;
  }

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Save(ItemList& list) {
    StoreFile store(StoreName("Soak"), folder_ / kStoreFile);
    SaveDataFile(store, list, MaxItems, DefaultFileSystem());
  }

  std::filesystem::path folder_;
  Saver saver_;
  ItemList oldList_;
  ItemList newList_;
  std::string oldBytes_;
  std::string newBytes_;
};

// From the child's word to a little after a save of median length has ended
// (which includes the child's own end): saves vary with the disk's load, and
// some kills should find one done.
std::uniform_int_distribution<Clock::rep> KillMoments(Clock::duration save) {
  return std::uniform_int_distribution<Clock::rep>(0, save.count() * 6 / 5);
}

void Count(Tally& tally, Soak::Found found, bool settled) {
  switch (found) {
    case Soak::Found::kOld:
      ++tally.oldWhole;
      break;
    case Soak::Found::kNew:
      ++tally.newWhole;
      break;
    case Soak::Found::kMixed:
      if (settled) {
        ++tally.anythingElse;
      } else {
        ++tally.mixed;
      }
      break;
    case Soak::Found::kElse:
      ++tally.anythingElse;
      break;
  }
}

// `leftovers`: what a killed save leaves behind, in the plural.
void Report(const char* way, const Soak& soak, Clock::duration save, int kills, const Tally& tally,
            const char* leftovers, const char* next) {
  std::printf("%s, in %s\n", way, soak.Folder().c_str());
  std::printf("  One save of %d items in a child: %.0f us (median of 21)\n", MaxItems,
              std::chrono::duration<double, std::micro>(save).count());
  std::printf("  Saves killed:                         %d\n", kills);
  std::printf("  Old file whole / new file whole:      %d / %d\n", tally.oldWhole, tally.newWhole);
  if (std::string_view(next) == "load") {
    std::printf("  Part old, part new, until the load:   %d\n", tally.mixed);
    std::printf("  Rewrites the next load finished:      %d\n", tally.finishedByLoad);
  }
  std::printf("  Anything else:                        %d\n", tally.anythingElse);
  std::printf("  Kills that left %s: %d (%d files)\n", leftovers, tally.killsLeavingLeftovers, tally.leftovers);
  std::printf("  Left after the next %s:               %d\n", next, tally.leftoversAfterNext);
  std::printf("  Saves and loads that failed:          %d\n", tally.failedRuns);
}

// Counts a save or load, not killed, that failed.
void Note(Tally& tally, bool succeeded) {
  if (!succeeded) ++tally.failedRuns;
}

// The temporary file and rename: the file is judged at once, then loaded;
// the leftovers are counted after the next save.
bool SoakTheRename(int kills, const std::filesystem::path& folder, std::mt19937& random) {
  Soak soak(folder, Saver{});
  const Clock::duration save = soak.TimeOfASave();
  std::uniform_int_distribution<Clock::rep> moment = KillMoments(save);
  Tally tally;
  for (int kill = 0; kill < kills; ++kill) {
    Note(tally, soak.SaveOld());  // the next save after the last kill
    tally.leftoversAfterNext += EntriesIn(folder, kStoreFile);
    soak.KillASave(Clock::duration(moment(random)));
    Count(tally, soak.Look(), true);
    const int left = EntriesIn(folder, kStoreFile);
    tally.leftovers += left;
    if (left > 0) ++tally.killsLeavingLeftovers;
    Note(tally, soak.LoadAsSaver());
  }
  Note(tally, soak.SaveOld());
  tally.leftoversAfterNext += EntriesIn(folder, kStoreFile);
  Report("Temporary file and rename", soak, save, kills, tally, "temporary files", "save");
  return tally.Held();
}

// The unprivileged user the rewrite in place is soaked as.
Saver UnprivilegedSaver() {
  if (::geteuid() != 0) return Saver{};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    std::fprintf(stderr, "save_kill_soak: run as root, it needs the user nobody\n");
    std::exit(2);
  }
  return Saver{nobody->pw_uid, nobody->pw_gid};
}

void Give(const std::filesystem::path& path, const Saver& saver, mode_t mode) {
  if (saver.IsAnother() && ::chown(path.c_str(), saver.uid, saver.gid) != 0) std::exit(2);
  if (::chmod(path.c_str(), mode) != 0) std::exit(2);
}

// The rewrite in place: the file is judged right after the kill and again
// after the same user's next load; the redo copies after that load.
bool SoakTheRewriteInPlace(int kills, const std::filesystem::path& base, std::mt19937& random) {
  const Saver saver = UnprivilegedSaver();
  const std::filesystem::path folder = base / "in-place";
  const std::filesystem::path stateHome = base / "state";
  const std::filesystem::path redoFolder = stateHome / "basketnavigator";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(redoFolder);
  Give(base, Saver{}, 0755);
  Give(stateHome, saver, 0700);
  Give(redoFolder, saver, 0700);
  Give(folder, saver, 0755);
  ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);

  Soak soak(folder, saver);
  if (!soak.SaveOld()) std::exit(2);
  // The saver's folder from now on takes no new file: every save rewrites in place.
  Give(folder, saver, 0555);
  const Clock::duration save = soak.TimeOfASave();
  std::uniform_int_distribution<Clock::rep> moment = KillMoments(save);
  Tally tally;
  for (int kill = 0; kill < kills; ++kill) {
    Note(tally, soak.SaveOld());
    soak.KillASave(Clock::duration(moment(random)));
    const Soak::Found right = soak.Look();
    if (right == Soak::Found::kMixed) ++tally.mixed;
    const int left = EntriesIn(redoFolder) + EntriesIn(folder, kStoreFile);
    tally.leftovers += left;
    if (left > 0) ++tally.killsLeavingLeftovers;
    tally.finishedByLoad += EndingIn(redoFolder, ".redo");
    Note(tally, soak.LoadAsSaver());
    Count(tally, soak.Look(), true);
    tally.leftoversAfterNext += EntriesIn(redoFolder) + EntriesIn(folder, kStoreFile);
  }
  Give(folder, saver, 0755);
  Report("Rewrite in place", soak, save, kills, tally, "redo copies (whole or half written)", "load");
  return tally.Held();
}

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "basket-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::exit(2);
  return pattern;
}

}  // namespace
}  // namespace basket

int main(int argc, char** argv) {
  basket::RunOn(basket::kProcessors.parent);
  const bool renameOnly = argc > 1 && std::string_view(argv[1]) == "--rename-only";
  if (renameOnly) {
    --argc;
    ++argv;
  }
  const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
  const bool ownFolder = argc <= 2;
  const std::filesystem::path base = ownFolder ? basket::FreshFolder() : std::filesystem::path(argv[2]);
  std::mt19937 random(std::random_device{}());
  const std::filesystem::path renameFolder = base / "rename";
  std::filesystem::create_directories(renameFolder);
  const bool renameHeld = basket::SoakTheRename(kills, renameFolder, random);
  if (renameOnly) std::printf("Rewrite in place: not soaked (--rename-only)\n");
  const bool inPlaceHeld = renameOnly || basket::SoakTheRewriteInPlace(kills, base, random);
  if (ownFolder) std::filesystem::remove_all(base);
  return renameHeld && inPlaceHeld ? 0 : 1;
}

#include "files/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/scoped_descriptor.h"

namespace basket {

namespace {

constexpr std::string_view kRandomLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

// ".<target's name>.": what every temporary name of the target starts with.
std::string PrefixFor(std::string_view targetName) {
  std::string prefix(".");
  prefix.append(targetName);
  prefix.push_back('.');
  return prefix;
}

std::string RandomLetters() {
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, kRandomLetters.size() - 1);
  std::string letters;
  for (std::size_t i = 0; i < kRandomLength; ++i) letters.push_back(kRandomLetters[pick(source)]);
  return letters;
}

bool AreRandomLetters(std::string_view text) {
  return text.size() == kRandomLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return kRandomLetters.find(c) != std::string_view::npos; });
}

bool AreDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<pid_t> ProcessNumber(std::string_view digits) {
  pid_t process = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
  if (error != std::errc() || end != digits.data() + digits.size() || process <= 0) return std::nullopt;
  return process;
}

// The process that wrote a temporary file of the target, read from what
// follows the prefix in its name: "<process>.<random letters>", or
// "tmp-<process>-<serial>" as the saves of earlier versions named theirs.
// None for a name of any other pattern.
std::optional<pid_t> WriterOf(std::string_view rest) {
  constexpr std::string_view kEarlierMark = "tmp-";
  if (rest.starts_with(kEarlierMark)) {
    rest.remove_prefix(kEarlierMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AreDigits(rest.substr(dash + 1))) return std::nullopt;
    return ProcessNumber(rest.substr(0, dash));
  }
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || !AreRandomLetters(rest.substr(dot + 1))) return std::nullopt;
  return ProcessNumber(rest.substr(0, dot));
}

// Only a process that does not exist at all counts as gone: one of another
// user (EPERM) is alive and may be saving right now. A process id that a new
// process has taken since its writer went keeps the leftover until that
// process ends too.
bool ProcessIsGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

bool IsPlainFile(int folder, const std::string& name, FileSystem& files) {
  struct stat status {};
  return files.FstatAt(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
}

// Whether the leftover's lock is held: by its writer, which locks its file
// until the rename (temporary_file.h), so that a writer whose process id
// means nothing here (another PID namespace, another machine) is told apart
// too. A shared lock is refused by the writer's as well as an exclusive one,
// and is had on a file open for reading only where locks are byte ranges
// (NFS). A lock that fails tells nothing.
bool WriterHoldsIt(int fd, FileSystem& files) {
  try {
    return TryLock(files, fd, LockKind::kShared) == LockResult::kBusy;
  } catch (const FileError&) {
    return true;
  }
}

// Removes a leftover whose writer's process is gone, unless its lock tells
// that the writer is still at work; the lock is held while it goes. One that
// cannot be opened (another user's private file), or that comes from an
// earlier version, which locked no such file, is told by the process alone.
void RemoveUnlessHeld(int folder, const std::string& name, FileSystem& files) {
  if (!IsPlainFile(folder, name, files)) return;
  const ScopedDescriptor file(files, files.OpenAt(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
  if (file.IsOpen() && WriterHoldsIt(file.Get(), files)) return;
  (void)files.UnlinkAt(folder, name, 0);
}

// The names in the open folder; none when it cannot be listed. The listing
// has a descriptor of its own, which closing it closes.
std::vector<std::string> NamesIn(int folder, FileSystem& files) {
  std::vector<std::string> names;
  const ScopedDescriptor listing(files, files.OpenAt(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!listing.IsOpen()) return names;
  DIR* entries = ::fdopendir(::fcntl(listing.Get(), F_DUPFD_CLOEXEC, 0));
  if (entries == nullptr) return names;
  while (const dirent* entry = ::readdir(entries)) names.emplace_back(entry->d_name);
  ::closedir(entries);
  return names;
}

}  // namespace

std::string NewTemporaryName(std::string_view targetName) {
  return PrefixFor(targetName) + std::to_string(::getpid()) + "." + RandomLetters();
}

void RemoveLeftoverTemporaries(int folder, std::string_view targetName, FileSystem& files) {
  const std::string prefix = PrefixFor(targetName);
  for (const std::string& name : NamesIn(folder, files)) {
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> writer = WriterOf(std::string_view(name).substr(prefix.size()));
    if (writer && ProcessIsGone(*writer)) RemoveUnlessHeld(folder, name, files);
  }
}

}  // namespace basket

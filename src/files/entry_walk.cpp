/*
 * Resolves a path one name at a time, holding an open descriptor of the folder reached so far and
 * a queue of names still to take. A link's target is put at the front of that queue, so links in
 * the middle and at the end of a path go through the same checks. The walk ends with the folder,
 * the last name and its status; OpenWalkedEntry later opens that name in that folder and compares
 * the file with the status. Callers therefore walk first, then open, and walk again if the open
 * gives none.
 */
#include "files/entry_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>

#include "files/whole_file_io.h"

namespace basket {

namespace {

constexpr int kMostLinksFollowed = 40;

// The last case leaves the switch to reach the final return, so every path through the function
// gives a number.
int ErrorOf(WalkRefusal refusal) {
  switch (refusal) {
    case WalkRefusal::kLinkNotFollowed:
      return EACCES;
    case WalkRefusal::kLinkToNoFile:
      return ENOENT;
    case WalkRefusal::kTooManyLinks:
      break;
  }
  return ELOOP;
}

std::string WordsFor(WalkRefusal refusal) {
  switch (refusal) {
    case WalkRefusal::kLinkNotFollowed:
      return "Another user's link";
    case WalkRefusal::kLinkToNoFile:
      return "Link to no file";
    case WalkRefusal::kTooManyLinks:
      break;
  }
  return SystemReason(ELOOP);
}

struct OpenFolder {
  ScopedDescriptor descriptor;
  bool readable;
};

// A folder opened for reading where the user may, else as a path: a folder
// the user may enter but not list still holds files to reach.
OpenFolder OpenFolderAt(FileSystem& files, int parent, const std::filesystem::path& name, int extraFlags) {
  constexpr int kFlags = O_DIRECTORY | O_CLOEXEC;
  ScopedDescriptor folder(files, files.OpenAt(parent, name, kFlags | O_RDONLY | extraFlags, 0));
  if (folder.IsOpen()) return {std::move(folder), true};
  // Only a refused permission leads to the second try; a missing folder or one that is not a
  // folder is reported at once. A path-only descriptor still serves as the starting point for the
  // next step.
  if (errno != EACCES) ThrowFileError(errno);
  folder.Adopt(files.OpenAt(parent, name, kFlags | O_PATH | extraFlags, 0));
  if (!folder.IsOpen()) ThrowFileError(errno);
  return {std::move(folder), false};
}

// The kernel's rule for links in sticky world-writable folders.
bool MayFollow(FileSystem& files, int folder, const struct stat& link) {
  const struct stat holder = StatusOf(files, folder);
  // Both bits must be set. In a folder of mode 1777 owned by user 0, user 1000 may follow links of
  // 1000 and of 0, but not one of 1001.
  const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == holder.st_uid;
}

std::string LinkTarget(FileSystem& files, int folder, const std::string& name) {
  std::array<char, 4096> target{};
  const ssize_t length = files.ReadlinkAt(folder, name, target.data(), target.size());
  if (length < 0) ThrowFileError(errno);
  // readlink cuts a long target without an error, so a completely filled buffer may hold only part
  // of it. The longest target accepted is 4095 bytes.
  if (static_cast<std::size_t>(length) == target.size()) ThrowFileError(ENAMETOOLONG);
  // Refusing an empty target here also lets the walk look at the target's first character
  // unchecked.
  if (length == 0) throw WalkRefused(WalkRefusal::kLinkToNoFile);
  return std::string(target.data(), static_cast<std::size_t>(length));
}

// The names a path is made of, in order; "a//b/" gives "a", "", "b", "".
void PutInFront(std::deque<std::string>& names, const std::string& path) {
  std::deque<std::string> split;
  // The leading slash is skipped, since the caller opens the root itself. At least one name always
  // results: "/" gives a single empty one.
  std::size_t start = !path.empty() && path.front() == '/' ? 1 : 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    split.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // With "f" still waiting, a link to "x/y" leaves "x", "y", "f".
  names.insert(names.begin(), split.begin(), split.end());
}

}  // namespace

WalkRefused::WalkRefused(WalkRefusal refusal) : FileError(ErrorOf(refusal), WordsFor(refusal)), refusal_(refusal) {}

bool SameFile(const struct stat& one, const struct stat& other) {
  // An inode number is unique only within its device, so both must match.
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

WalkedEntry WalkToEntry(FileSystem& files, const std::filesystem::path& path) {
  OpenFolder folder = OpenFolderAt(files, AT_FDCWD, path.is_absolute() ? "/" : ".", 0);
  std::deque<std::string> names;
  PutInFront(names, path.string());
  // Counts over the whole path and is never reset: it ends loops, and once above zero it turns a
  // missing name into a refusal instead of a new entry.
  int linksFollowed = 0;
  while (!names.empty()) {
    // An empty name stands for the folder itself. In the middle of a path it is skipped; at the
    // end, as in "a/", it makes the folder the result.
    const std::string name = names.front().empty() ? "." : names.front();
    names.pop_front();
    const bool last = names.empty();
    if (name == "." && !last) continue;
    struct stat status {};
    if (files.FstatAt(folder.descriptor.Get(), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) ThrowFileError(errno);
      // What a link points at must be there: a save creates nothing at its end.
      if (linksFollowed > 0) throw WalkRefused(WalkRefusal::kLinkToNoFile);
      if (!last) ThrowFileError(ENOENT);
      return WalkedEntry{std::move(folder.descriptor), folder.readable, name, std::nullopt};
    }
    if (S_ISLNK(status.st_mode)) {
      // The fortieth link is still followed, the forty-first refused.
      if (++linksFollowed > kMostLinksFollowed) throw WalkRefused(WalkRefusal::kTooManyLinks);
      if (!MayFollow(files, folder.descriptor.Get(), status)) throw WalkRefused(WalkRefusal::kLinkNotFollowed);
      const std::string target = LinkTarget(files, folder.descriptor.Get(), name);
      PutInFront(names, target);
      // A relative target goes on from the folder that holds the link, which is already the open
      // one.
      if (target.front() == '/') folder = OpenFolderAt(files, AT_FDCWD, "/", 0);
      continue;
    }
    if (last) return WalkedEntry{std::move(folder.descriptor), folder.readable, name, status};
    if (!S_ISDIR(status.st_mode)) ThrowFileError(ENOTDIR);
    // If a link has replaced the folder since its status was read, O_NOFOLLOW makes this open fail
    // rather than go where the link leads.
    folder = OpenFolderAt(files, folder.descriptor.Get(), name, O_NOFOLLOW);
  }
  ThrowFileError(ENOENT);  // not reached: the last name always returns
}

EntryKind ExamineEntry(FileSystem& files, const std::filesystem::path& path) {
  try {
    const WalkedEntry entry = WalkToEntry(files, path);
    if (!entry.status) return EntryKind::kNothing;
    return S_ISREG(entry.status->st_mode) ? EntryKind::kPlainFile : EntryKind::kUnusable;
  } catch (const WalkRefused&) {
    return EntryKind::kUnusable;
  } catch (const FileError&) {
    return EntryKind::kUnknown;
  }
}

std::optional<ScopedDescriptor> OpenWalkedEntry(FileSystem& files, const WalkedEntry& entry, int flags) {
  // Non-blocking, so that a pipe put in the file's place cannot hang the open.
  ScopedDescriptor file(files, files.OpenAt(entry.folder.Get(), entry.name,
                                            flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!file.IsOpen()) {
    if (errno == ELOOP || errno == ENOENT) return std::nullopt;  // a link or nothing in its place now
    ThrowFileError(errno);
  }
  // The check is made on the opened descriptor, so a later rename cannot affect it. An entry
  // walked without a status has nothing to compare with and gives none, even if a file has
  // appeared since.
  if (!entry.status || !SameFile(StatusOf(files, file.Get()), *entry.status)) return std::nullopt;
  return file;
}

}  // namespace basket

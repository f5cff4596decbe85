#include "files/redo_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "files/file_error.h"
#include "files/scoped_descriptor.h"
#include "files/space_reservation.h"
#include "files/temporary_file.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// A user sent to a copy kept aside reads its heading first.
constexpr std::string_view kHeading = "basketnavigator unfinished save 2\n";
// The heading of copies written before the file's birth time was part of
// their identity: found and finished all the same.
constexpr std::string_view kHeadingWithoutBirth = "basketnavigator redo copy 1\n";
// A store's file is at most a megabyte; its copy holds it twice.
constexpr std::size_t kLargestCopy = std::size_t{5} << 20;
constexpr std::size_t kLargestFileRewritten = std::size_t{2} << 20;
// IsTheUsersOwnCopy refuses a copy with any group or other permission bit, so a wider mode here
// would leave the program ignoring its own copies.
constexpr mode_t kPrivateFile = 0600;

// The machine's name, with anything but letters, digits, dots and dashes as
// "_": a state folder shared by machines (a home on a network disk) holds
// each one's copies apart.
std::string MachineName() {
  // The last byte stays zero whatever gethostname writes, so a name cut short still ends.
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "unknown";
  std::string machine(name.data());
  for (char& c : machine) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') c = '_';
  }
  return machine.empty() ? "unknown" : machine;
}

// On pc-1, device 5 and inode 12 give "pc-1-5-12.redo".
std::string CopyNameFor(const struct stat& file) {
  return MachineName() + "-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino) + ".redo";
}

// A copy is written under this name, then renamed to its own: one the rename
// never reached was left by a save killed before its rewrite began. Only one
// save of the file writes it at a time, holding the file's lock.
std::string WritingNameFor(const std::string& copyName) { return copyName + ".new"; }

struct BirthTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  friend bool operator==(const BirthTime&, const BirthTime&) = default;
};

// Which file a copy is for.
struct FileIdentity {
  std::string machine;
  dev_t device = 0;
  ino_t inode = 0;
  // None where the file system keeps no birth time (or the copy is of the
  // format before it).
  std::optional<BirthTime> born;
};

struct CopyContent {
  FileIdentity file;
  std::string oldBytes;
  std::string newBytes;
};

std::optional<BirthTime> BirthTimeOf(FileSystem& files, int fd) {
  struct statx status {};
  if (files.Statx(fd, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME) == 0) return std::nullopt;
  return BirthTime{status.stx_btime.tv_sec, status.stx_btime.tv_nsec};
}

FileIdentity IdentityOf(FileSystem& files, int fd, const struct stat& status) {
  return FileIdentity{MachineName(), status.st_dev, status.st_ino, BirthTimeOf(files, fd)};
}

std::string BirthField(const std::optional<BirthTime>& born) {
  if (!born) return "unknown";
  const std::string nanoseconds = std::to_string(born->nanoseconds);
  return std::to_string(born->seconds) + "." + std::string(9 - nanoseconds.size(), '0') + nanoseconds;
}

std::string Compose(const CopyContent& content, const std::filesystem::path& shownPath) {
  std::string text(kHeading);
  text += "machine " + content.file.machine + "\n";
  text += "device " + std::to_string(content.file.device) + "\n";
  text += "inode " + std::to_string(content.file.inode) + "\n";
  text += "born " + BirthField(content.file.born) + "\n";
  // For the user who finds a copy kept aside: never read back.
  std::string shown = shownPath.string();
  for (char& c : shown) {
    if (c == '\n') c = '?';
  }
  text += "file " + shown + "\n";
  text += "old " + std::to_string(content.oldBytes.size()) + "\n";
  text += "new " + std::to_string(content.newBytes.size()) + "\n\n";
  return text + content.oldBytes + content.newBytes;
}

// Takes "<key> <value>\n" off the front of the text.
std::optional<std::string_view> TakeField(std::string_view& text, std::string_view key) {
  const std::size_t end = text.find('\n');
  // The space after the key must be there, which also keeps the length below from going negative.
  // For "old 12" and its newline, end is 6 and the value is the 6 - 3 - 1 = 2 characters from
  // position 4.
  if (end == std::string_view::npos || !text.starts_with(key) || text.substr(key.size(), 1) != " ") return std::nullopt;
  const std::string_view value = text.substr(key.size() + 1, end - key.size() - 1);
  text.remove_prefix(end + 1);
  return value;
}

template <typename Number>
std::optional<Number> NumberIn(std::optional<std::string_view> field) {
  Number number{};
  if (!field) return std::nullopt;
  const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), number);
  // The number must fill the field: "12x" and an empty field are both refused.
  if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
  return number;
}

// "SECONDS.NANOSECONDS" as BirthField writes it.
std::optional<BirthTime> BirthTimeIn(std::string_view field) {
  const std::size_t dot = field.find('.');
  if (dot == std::string_view::npos || field.size() - dot - 1 != 9) return std::nullopt;
  const std::optional<std::int64_t> seconds = NumberIn<std::int64_t>(field.substr(0, dot));
  const std::optional<std::uint32_t> nanoseconds = NumberIn<std::uint32_t>(field.substr(dot + 1));
  if (!seconds || !nanoseconds) return std::nullopt;
  return BirthTime{*seconds, *nanoseconds};
}

// The identity's birth time: none where the copy says "unknown" or is of
// the format without it; false where the field is not what Compose writes.
bool TakeBirthTime(std::string_view& text, bool withBirth, std::optional<BirthTime>& born) {
  if (!withBirth) return true;
  const std::optional<std::string_view> field = TakeField(text, "born");
  if (!field) return false;
  if (*field == "unknown") return true;
  born = BirthTimeIn(*field);
  return born.has_value();
}

std::optional<CopyContent> Parse(std::string_view text) {
  const bool withBirth = text.starts_with(kHeading);
  if (!withBirth && !text.starts_with(kHeadingWithoutBirth)) return std::nullopt;
  text.remove_prefix(withBirth ? kHeading.size() : kHeadingWithoutBirth.size());
  FileIdentity file;
  const std::optional<std::string_view> machine = TakeField(text, "machine");
  const std::optional<dev_t> device = NumberIn<dev_t>(TakeField(text, "device"));
  const std::optional<ino_t> inode = NumberIn<ino_t>(TakeField(text, "inode"));
  const bool dated = TakeBirthTime(text, withBirth, file.born);
  const bool named = TakeField(text, "file").has_value();
  const std::optional<std::size_t> oldSize = NumberIn<std::size_t>(TakeField(text, "old"));
  const std::optional<std::size_t> newSize = NumberIn<std::size_t>(TakeField(text, "new"));
  if (!machine || !device || !inode || !dated || !named || !oldSize || !newSize || !text.starts_with("\n")) {
    return std::nullopt;
  }
  text.remove_prefix(1);
  if (text.size() != *oldSize + *newSize) return std::nullopt;
  file.machine = std::string(*machine);
  file.device = *device;
  file.inode = *inode;
  return CopyContent{std::move(file), std::string(text.substr(0, *oldSize)), std::string(text.substr(*oldSize))};
}

// Whether the copy was written for this file: the same machine, device and
// inode, and the same birth time where the copy holds one. A file system
// that keeps birth times keeps them for every file, so a copy that holds one
// is for no file that has none.
bool IsCopyFor(const FileIdentity& copy, const FileIdentity& file) {
  return copy.machine == file.machine && copy.device == file.device && copy.inode == file.inode &&
         (!copy.born || copy.born == file.born);
}

// Mode 0600 passes, 0640 does not. A second link is refused too, as the same file could then be
// changed through another name.
bool IsTheUsersOwnCopy(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0 &&
         status.st_nlink == 1;
}

// The copy named for the file, if it is one of the user's own.
std::optional<std::string> ReadOwnCopy(FileSystem& files, const StateFolder& folder, const std::string& name) {
  // A symbolic link is not followed, and a pipe under this name cannot hold up the open. The
  // checks that follow use the descriptor, so what is checked is what is read.
  ScopedDescriptor copy(files, files.OpenAt(folder.descriptor.Get(), name,
                                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!copy.IsOpen()) return std::nullopt;
  struct stat status {};
  if (files.Fstat(copy.Get(), &status) != 0 || !IsTheUsersOwnCopy(status)) return std::nullopt;
  return ReadWholeFile(files, copy.Get(), kLargestCopy);
}

// The copy renamed out of the way of the next rewrite of the file.
std::filesystem::path KeepAside(FileSystem& files, const StateFolder& folder, const std::string& name) {
  // The name must end in ".redo": "pc-1-5-12.redo" becomes "pc-1-5-12.", the time in seconds, and
  // ".kept". HasRedoCopy no longer finds it then.
  const std::string kept = name.substr(0, name.size() - std::string_view(".redo").size()) + "." +
                           std::to_string(std::time(nullptr)) + ".kept";
  if (files.RenameAt(folder.descriptor.Get(), name, folder.descriptor.Get(), kept, 0) != 0) ThrowFileError(errno);
  return folder.path / kept;
}

// What stopped a finish, in words that fit window 3 with the store-name
// prompt's "Press ENTER".
std::string HalfSavedReason(int error) {
  switch (error) {
    case ENOSPC:
      return "Half saved: disk full";
    case EDQUOT:
      return "Half saved: disk quota full";
    case EFBIG:
      return "Half saved: file size limit";
    case EIO:
      return "Half saved: disk error";
    default:
      return "Half saved: " + SystemReason(error);
  }
}

// As the rewrite itself goes: the space, the bytes, the cut, the sync. Any
// step that fails leaves a state that CouldBeLeftByRewrite accepts, for the
// next load or save to finish.
void FinishRewrite(FileSystem& files, int file, std::string_view current, std::string_view newBytes) {
  try {
    if (current != newBytes) {
      const int refused = ReserveSpace(files, file, static_cast<off_t>(newBytes.size()));
      if (refused != 0) ThrowFileError(refused);
      WriteAllAt(files, file, newBytes, 0);
      if (files.Ftruncate(file, static_cast<off_t>(newBytes.size())) != 0) ThrowFileError(errno);
    }
    if (files.Fsync(file) != 0) ThrowFileError(errno);
  } catch (const FileError& error) {
    throw RewriteNotFinished(error.Error());
  }
}

}  // namespace

RewriteNotFinished::RewriteNotFinished(int error) : FileError(error, HalfSavedReason(error)) {}

RedoCopy::RedoCopy(FileSystem& files, StateFolder folder, int file, const std::filesystem::path& shownPath,
                   std::string_view oldBytes, std::string_view newBytes)
    : files_(files), folder_(std::move(folder)) {
  const struct stat status = StatusOf(files_, file);
  name_ = CopyNameFor(status);
  const std::string text = Compose(
      CopyContent{IdentityOf(files_, file, status), std::string(oldBytes), std::string(newBytes)}, shownPath);
  // Written under a name of its own first, so a copy is either whole or absent.
  const std::string writing = WritingNameFor(name_);
  const int folderFd = folder_.descriptor.Get();
  (void)files_.UnlinkAt(folderFd, writing, 0);
  TemporaryFile copy(files_, folderFd, true);
  if (const int created = copy.CreateNamed(writing, kPrivateFile); created != 0) ThrowFileError(created);
  try {
    if (const int refusal = copy.Commit(text, name_, RenameOver::kAnything); refusal != 0) ThrowFileError(refusal);
  } catch (const FolderNotSynced&) {
    // No rewrite begins on a copy a power cut may lose: the save fails, and
    // the copy goes, so that no load finishes a save that was refused.
    Discard();
    throw;
  }
}

void RedoCopy::Discard() {
  if (files_.UnlinkAt(folder_.descriptor.Get(), name_, 0) != 0) return;
  (void)files_.Fsync(folder_.descriptor.Get());
}

// Looks at the name alone, not at the owner or mode, so a true here can still settle as kNone. A
// symbolic link counts as itself, even if it leads nowhere.
bool HasRedoCopy(FileSystem& files, const struct stat& file) {
  const std::optional<StateFolder> folder = OpenStateFolder(files, false);
  if (!folder) return false;
  struct stat status {};
  return files.FstatAt(folder->descriptor.Get(), CopyNameFor(file), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void RemoveHalfWrittenCopy(FileSystem& files, const struct stat& file) {
  const std::optional<StateFolder> folder = OpenStateFolder(files, false);
  if (folder) (void)files.UnlinkAt(folder->descriptor.Get(), WritingNameFor(CopyNameFor(file)), 0);
}

RedoOutcome SettleRedoCopy(FileSystem& files, int file, const struct stat& status) {
  const std::optional<StateFolder> folder = OpenStateFolder(files, false);
  if (!folder) return {};
  const std::string name = CopyNameFor(status);
  (void)files.UnlinkAt(folder->descriptor.Get(), WritingNameFor(name), 0);
  const std::optional<std::string> text = ReadOwnCopy(files, *folder, name);
  if (!text) return {};
  const std::optional<CopyContent> copy = Parse(*text);
  const std::optional<std::string> current = ReadWholeFile(files, file, kLargestFileRewritten);
  const bool fits = copy && current && IsCopyFor(copy->file, IdentityOf(files, file, status)) &&
                    CouldBeLeftByRewrite(*current, copy->oldBytes, copy->newBytes);
  if (!fits) return {RedoSettlement::kKeptAside, KeepAside(files, *folder, name)};
  FinishRewrite(files, file, *current, copy->newBytes);
  if (files.UnlinkAt(folder->descriptor.Get(), name, 0) == 0) (void)files.Fsync(folder->descriptor.Get());
  return {RedoSettlement::kFinished, {}};
}

bool CouldBeLeftByRewrite(std::string_view current, std::string_view oldBytes, std::string_view newBytes) {
  // The file grows only by the reservation and the writes, to the new length
  // at most, and is cut only to the new length: a reservation or a write cut
  // short leaves any length from the old to a longer new one.
  const std::size_t length = current.size();
  const bool grownTowardsTheNew = length >= oldBytes.size() && length <= newBytes.size();
  if (length != oldBytes.size() && length != newBytes.size() && !grownTowardsTheNew) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const bool fromNew = i < newBytes.size() && current[i] == newBytes[i];
    const bool fromBefore = i < oldBytes.size() ? current[i] == oldBytes[i] : current[i] == '\0';
    if (!fromNew && !fromBefore) return false;
  }
  return true;
}

}  // namespace basket

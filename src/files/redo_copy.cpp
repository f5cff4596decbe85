#include "files/redo_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <ctime>

#include "files/file_error.h"
#include "files/scoped_descriptor.h"
#include "files/temporary_file.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

constexpr std::string_view kHeading = "basketnavigator redo copy 1\n";
// A store's file is at most a megabyte; its copy holds it twice.
constexpr std::size_t kLargestCopy = std::size_t{5} << 20;
constexpr std::size_t kLargestFileRewritten = std::size_t{2} << 20;
constexpr mode_t kPrivateFile = 0600;

// The machine's name, with anything but letters, digits, dots and dashes as
// "_": a state folder shared by machines (a home on a network disk) holds
// each one's copies apart.
std::string MachineName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "unknown";
  std::string machine(name.data());
  for (char& c : machine) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') c = '_';
  }
  return machine.empty() ? "unknown" : machine;
}

std::string CopyNameFor(const struct stat& file) {
  return MachineName() + "-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino) + ".redo";
}

// A copy is written under this name, then renamed to its own: one the rename
// never reached was left by a save killed before its rewrite began. Only one
// save of the file writes it at a time, holding the file's lock.
std::string WritingNameFor(const std::string& copyName) { return copyName + ".new"; }

struct CopyContent {
  std::string machine;
  dev_t device = 0;
  ino_t inode = 0;
  std::string oldBytes;
  std::string newBytes;
};

std::string Compose(const CopyContent& content, const std::filesystem::path& shownPath) {
  std::string text(kHeading);
  text += "machine " + content.machine + "\n";
  text += "device " + std::to_string(content.device) + "\n";
  text += "inode " + std::to_string(content.inode) + "\n";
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
  if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
  return number;
}

std::optional<CopyContent> Parse(std::string_view text) {
  if (!text.starts_with(kHeading)) return std::nullopt;
  text.remove_prefix(kHeading.size());
  CopyContent content;
  const std::optional<std::string_view> machine = TakeField(text, "machine");
  const std::optional<dev_t> device = NumberIn<dev_t>(TakeField(text, "device"));
  const std::optional<ino_t> inode = NumberIn<ino_t>(TakeField(text, "inode"));
  const bool named = TakeField(text, "file").has_value();
  const std::optional<std::size_t> oldSize = NumberIn<std::size_t>(TakeField(text, "old"));
  const std::optional<std::size_t> newSize = NumberIn<std::size_t>(TakeField(text, "new"));
  if (!machine || !device || !inode || !named || !oldSize || !newSize || !text.starts_with("\n")) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != *oldSize + *newSize) return std::nullopt;
  return CopyContent{std::string(*machine), *device, *inode, std::string(text.substr(0, *oldSize)),
                     std::string(text.substr(*oldSize))};
}

bool IsTheUsersOwnCopy(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0 &&
         status.st_nlink == 1;
}

// The copy named for the file, if it is one of the user's own.
std::optional<std::string> ReadOwnCopy(FileSystem& files, const StateFolder& folder, const std::string& name) {
  ScopedDescriptor copy(files, files.OpenAt(folder.descriptor.Get(), name,
                                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!copy.IsOpen()) return std::nullopt;
  struct stat status {};
  if (files.Fstat(copy.Get(), &status) != 0 || !IsTheUsersOwnCopy(status)) return std::nullopt;
  return ReadWholeFile(files, copy.Get(), kLargestCopy);
}

// The copy renamed out of the way of the next rewrite of the file.
std::filesystem::path KeepAside(FileSystem& files, const StateFolder& folder, const std::string& name) {
  const std::string kept = name.substr(0, name.size() - std::string_view(".redo").size()) + "." +
                           std::to_string(std::time(nullptr)) + ".kept";
  if (files.RenameAt(folder.descriptor.Get(), name, folder.descriptor.Get(), kept, 0) != 0) ThrowFileError(errno);
  return folder.path / kept;
}

void FinishRewrite(FileSystem& files, int file, std::string_view current, std::string_view newBytes) {
  if (current != newBytes) {
    WriteAllAt(files, file, newBytes, 0);
    if (files.Ftruncate(file, static_cast<off_t>(newBytes.size())) != 0) ThrowFileError(errno);
  }
  if (files.Fsync(file) != 0) ThrowFileError(errno);
}

}  // namespace

RedoCopy::RedoCopy(FileSystem& files, StateFolder folder, const struct stat& file,
                   const std::filesystem::path& shownPath, std::string_view oldBytes, std::string_view newBytes)
    : files_(files), folder_(std::move(folder)), name_(CopyNameFor(file)) {
  const std::string text = Compose(
      CopyContent{MachineName(), file.st_dev, file.st_ino, std::string(oldBytes), std::string(newBytes)}, shownPath);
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
  const bool fits = copy && current && copy->machine == MachineName() && copy->device == status.st_dev &&
                    copy->inode == status.st_ino && CouldBeLeftByRewrite(*current, copy->oldBytes, copy->newBytes);
  if (!fits) return {RedoSettlement::kKeptAside, KeepAside(files, *folder, name)};
  FinishRewrite(files, file, *current, copy->newBytes);
  if (files.UnlinkAt(folder->descriptor.Get(), name, 0) == 0) (void)files.Fsync(folder->descriptor.Get());
  return {RedoSettlement::kFinished, {}};
}

bool CouldBeLeftByRewrite(std::string_view current, std::string_view oldBytes, std::string_view newBytes) {
  const std::size_t longest = std::max(oldBytes.size(), newBytes.size());
  const std::size_t length = current.size();
  if (length != oldBytes.size() && length != newBytes.size() && length != longest) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const bool fromNew = i < newBytes.size() && current[i] == newBytes[i];
    const bool fromBefore = i < oldBytes.size() ? current[i] == oldBytes[i] : current[i] == '\0';
    if (!fromNew && !fromBefore) return false;
  }
  return true;
}

}  // namespace basket

#pragma once
// Finding the file a store's name leads to, following its symbolic links only
// as the kernel's rule for links in sticky shared folders would, whatever the
// machine's own setting (fs.protected_symlinks): a link that lies in a sticky
// world-writable folder is followed only when it belongs to the user or to the
// folder's owner. So a link another user plants in a shared folder never
// redirects a save or a load into the user's own files.
//
// The rule holds for every part of the path, not only its last: a folder
// link that another user plants in a shared folder on the way (a --dir of
// basketlist's, or a path it is given) redirects nothing either. Only where
// the walk begins is taken as given: the current folder, for a relative path
// (the full-screen program's stores are in it), or the root.
//
// Every step is taken on a descriptor of the folder that holds it (fstatat,
// readlinkat, openat without following a link), so nothing renamed in the
// paths above changes what is reached; the file then opened is confirmed with
// fstat to be the entry that was checked, so a link or another file swapped in
// between is not what gets read or written.
//
// A link that leads nowhere and a loop of links are refused: a save creates
// no file where a link points.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/file_error.h"
#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket {

// Why the walk refused a name under the rule, each with the system's error
// number that says it best.
enum class WalkRefusal {
  kLinkNotFollowed,  // another user's link in a sticky shared folder: EACCES, "Another user's link"
  kLinkToNoFile,     // a link that leads nowhere: ENOENT, "Link to no file"
  kTooManyLinks,     // a loop of links, or more than 40 on the way: ELOOP, in the system's words
};

// The refusal as a FileError of that number and those words, which the layers
// above report as they report any other; the refusal itself for those that
// tell it apart.
class WalkRefused : public FileError {
 public:
  explicit WalkRefused(WalkRefusal refusal);
  [[nodiscard]] WalkRefusal Refusal() const { return refusal_; }

 private:
  WalkRefusal refusal_;
};

struct WalkedEntry {
  // The folder that holds the entry: readable (so it can be locked, listed and
  // synced) where the user may read it, else opened as a path only.
  ScopedDescriptor folder;
  bool folderReadable = false;
  std::string name;
  // None: nothing of that name, reached without a link (a new store's file).
  std::optional<struct stat> status;
};

// The entry the path names once its links, in any of its parts, are followed
// under the rule. Throws WalkRefused for a name the rule refuses, or FileError
// with the system's error of a step that failed.
[[nodiscard]] WalkedEntry WalkToEntry(FileSystem& files, const std::filesystem::path& path);

// Opens the walked entry itself (never through a link) with the flags and
// checks with fstat that it is the same file the walk found: none when it is
// not (another file or a link is in its place now, and the caller walks
// again). Any other failure of the open throws FileError.
[[nodiscard]] std::optional<ScopedDescriptor> OpenWalkedEntry(FileSystem& files, const WalkedEntry& entry,
                                                              int flags);

// What a store's name leads to, for a prompt that is to take it for a new
// list: nothing yet, a plain file (whose list a save would replace), or
// something no data file can take the place of (a folder, a device, a pipe, a
// socket, a link the rule does not follow, one that leads nowhere, a loop).
// What cannot be examined for another reason is left to the save, which says
// why.
enum class EntryKind { kNothing, kPlainFile, kUnusable, kUnknown };
[[nodiscard]] EntryKind ExamineEntry(FileSystem& files, const std::filesystem::path& path);

// Whether two statuses are of one file.
[[nodiscard]] bool SameFile(const struct stat& one, const struct stat& other);

}  // namespace basket

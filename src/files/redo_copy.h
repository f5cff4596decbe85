#pragma once
// The redo copy of a rewrite in place. Before a store's file is rewritten in
// place, its identity (the machine, the device, the inode and, where the file
// system keeps one, the file's birth time), its old content and its new
// content go to a file of their own in the user's state folder, committed
// there as temporary_file.h commits a file (synced, renamed into place, the
// folder synced where the file system can sync a folder); the copy is removed
// once the rewrite is synced. A rewrite cut short (a kill, a crash, a failing
// disk) can then be finished by the next load or save of the same file, which
// finds the copy by the file's device and inode.
//
// A copy is applied only to the file it names: the birth time tells a file
// made anew at a freed inode (a backup copied in where the store was) from the
// one the copy was written for. The change time is no part of the identity:
// the reservation and each write of the rewrite change it. A copy written
// before the birth time was kept has none, and the bytes alone decide.
//
// It is applied only when the file's bytes are what the interrupted rewrite,
// or a finish of it cut short in turn, can have left: each byte either the new
// content's or what the file held before (the old content, or the zeros that
// reserving the space put past its end), its length the old or the new one or,
// where the new content is longer, any between. Anything else means the file
// has been written since. A copy for another file, or for one written since,
// is kept aside (renamed "<name>.kept") for the user to look at and delete,
// and nothing is written from it.
//
// Finishing goes as the rewrite goes: the space reserved first
// (space_reservation.h), then the new bytes over what is there, the file cut to
// its length and synced. A finish that cannot be done now (a full disk, a
// quota, a size limit, a failing disk) leaves the file in a state a rewrite can
// have left, keeps the copy for the next load or save, and is refused: the
// file is not the store until it is finished.
//
// A copy in the state folder is one of the user's own only when it is a plain
// file of the user's that nobody else may read or write; any other is left
// alone and never applied.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_error.h"
#include "files/file_system.h"
#include "files/state_folder.h"

namespace basket {

// A redo copy written for a rewrite about to start; removed by Discard().
class RedoCopy {
 public:
  // Writes and commits the copy for the open file. Throws FileError, and
  // leaves no copy: one whose folder could not be synced is removed again.
  RedoCopy(FileSystem& files, StateFolder folder, int file, const std::filesystem::path& shownPath,
           std::string_view oldBytes, std::string_view newBytes);

  // Removes the copy once the rewrite is synced; a failure leaves a copy that
  // the next load finds finished, which removes it then.
  void Discard();

 private:
  FileSystem& files_;
  StateFolder folder_;
  std::string name_;
};

// Whether the user's state folder holds a copy named for the file.
[[nodiscard]] bool HasRedoCopy(FileSystem& files, const struct stat& file);

// Removes what a save killed while it wrote the file's copy left: its
// rewrite never began. Called with the file locked (shared will do), so that
// no save of this user is writing that copy now.
void RemoveHalfWrittenCopy(FileSystem& files, const struct stat& file);

// A rewrite cut short that cannot be finished now: the file stays as the cut
// left it, its copy waits, and the file is no store to load until then. The
// error is the system's; the reason, in words that fit the store-name prompt,
// says what stopped the finish ("Half saved: disk full").
class RewriteNotFinished : public FileError {
 public:
  explicit RewriteNotFinished(int error);
};

enum class RedoSettlement {
  kNone,       // no copy of the user's own for the file
  kFinished,   // the rewrite was finished (or had been) and the copy removed
  kKeptAside,  // the copy is for another file, or its bytes were written since: kept, nothing written
};

struct RedoOutcome {
  RedoSettlement settlement = RedoSettlement::kNone;
  std::filesystem::path keptAt;  // for kKeptAside
};

// Settles the copy for the file, which is open for reading and writing and
// locked for this program alone: finishes the rewrite where the copy is the
// file's and its bytes allow, else keeps the copy aside; a half-written copy
// goes. Throws RewriteNotFinished when finishing fails, FileError when the
// file cannot be read.
[[nodiscard]] RedoOutcome SettleRedoCopy(FileSystem& files, int file, const struct stat& status);

// Whether `current` is what a rewrite from `oldBytes` to `newBytes`, or a
// finish of it, can have left at any moment.
[[nodiscard]] bool CouldBeLeftByRewrite(std::string_view current, std::string_view oldBytes,
                                        std::string_view newBytes);

}  // namespace basket

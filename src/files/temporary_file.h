#pragma once
// A file written whole beside the one it is to become, then put in its place:
// the one way the program gives a file new content by rename, used for a
// store's new file and for a redo copy (redo_copy.h). Until it is committed
// the file is only a temporary one, removed again however its writer fails;
// the rename then makes the whole new content appear at once, and nothing in
// between is ever seen under the target's name.
//
// A file created under a fresh name (CreateFor) is locked by its writer
// until it is renamed, so that the removal of what killed saves left
// (temporary_files.h) never takes it for a leftover, even where the writer's
// process cannot be seen (another PID namespace, another machine).
//
// The commit writes the content, syncs the file and closes it, renames it
// into place, then syncs the folder, so that the rename itself survives a
// power cut. For a target that nothing may have yet (a new store, which two
// programs may be saving at once) the rename replaces nothing; where the file
// system cannot rename so (EINVAL: NFS, some FUSE ones), the file is linked
// to the target's name, which never replaces either, and its temporary name
// removed; only where it has no hard links either is it renamed as usual, and
// two saves at that very moment could then replace each other's file.
// Some file systems (some network and FUSE ones) cannot sync a
// folder and say so (EINVAL, ENOTSUP); there the commit goes ahead, and the
// rename is as durable as the file system makes it: safe against a kill, not
// against a power cut. Any other failure of that sync (EIO) is a failing
// disk, and is reported. A folder opened as a path only cannot be synced
// either, and is not.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "files/file_error.h"
#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket {

// The folder's sync after the rename failed: the file is in place, but its
// rename may not survive a power cut.
class FolderNotSynced : public FileError {
 public:
  explicit FolderNotSynced(int error) : FileError(error, SystemReason(error)) {}
};

enum class RenameOver {
  kAnything,
  // Only where nothing has the target's name, so that a file another program
  // made there meanwhile is not replaced (EEXIST instead).
  kNothing,
};

class TemporaryFile {
 public:
  // In the open folder; `folderSyncs` is false for a folder opened as a path
  // only.
  TemporaryFile(FileSystem& files, int folder, bool folderSyncs);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates the file exclusively under a fresh name for the target
  // (temporary_files.h) and locks it, passing over names that are taken or
  // that a removal of leftovers took at once; 0, or the system's error
  // (EEXIST only when every name tried was taken). Throws FileError where
  // the lock fails.
  int CreateFor(std::string_view target, mode_t mode);
  // Creates the file exclusively under the name; 0, or the system's error.
  int CreateNamed(std::string name, mode_t mode);

  // The created file, open for writing.
  [[nodiscard]] int Descriptor() const { return descriptor_.Get(); }

  // Writes the bytes, syncs and closes the file and renames it to the target,
  // then syncs the folder. Returns 0, or the rename's error (EEXIST where
  // `over` is kNothing and the name is taken), the file then still a
  // temporary one; throws FileError where writing, syncing or closing fails,
  // and FolderNotSynced where the folder's sync does.
  int Commit(std::string_view bytes, const std::string& target, RenameOver over);

 private:
  // Locks the created file: false where a removal of leftovers took it
  // first. Where the file system has no locks, it goes unlocked.
  bool Guard();

  FileSystem& files_;
  int folder_;
  bool folderSyncs_;
  std::string name_;
  ScopedDescriptor descriptor_;
  // The lock's own descriptor of the file, which the commit's close of the
  // other leaves open until the rename.
  ScopedDescriptor guard_;
  bool created_ = false;
  bool renamed_ = false;
};

}  // namespace basket

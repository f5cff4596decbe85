#pragma once
// The names of the temporary files a save writes beside the file it replaces
// (temporary_file.h writes and commits one), and the removal of those that
// killed saves left.
//
// A name is ".<target's name>.<process id>.<six random letters or digits>":
// hidden, never a store's name (it does not end in ".DAT"), impossible to
// guess ahead, so nobody can block a save by creating the names first, and
// carrying the writer's process id, so that what a killed save left can be
// told from the file of a save still running.

#include <string>
#include <string_view>

#include "files/file_system.h"

namespace basket {

// A fresh name for a temporary file beside the target (named in the same
// folder); the caller creates it exclusively (O_EXCL) and takes another name
// if it is taken.
[[nodiscard]] std::string NewTemporaryName(std::string_view targetName);

// Removes, from the open folder, the temporary files of the target whose
// writing process no longer exists and whose lock their writer no longer
// holds (temporary_file.h), those of earlier versions
// (".<target's name>.tmp-<process>-<serial>") included. Only plain files of
// those exact name patterns are touched; what cannot be listed or removed
// stays, without an error. No lock on the folder is needed: a running save's
// file is told by its writer's process and, where that process cannot be
// seen from here, by its lock; only a file that cannot be opened (another
// user's private one) or locked is told by the process alone.
void RemoveLeftoverTemporaries(int folder, std::string_view targetName, FileSystem& files);

}  // namespace basket

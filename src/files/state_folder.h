#pragma once
// The user's own folder for the program's state ($XDG_STATE_HOME/
// basketnavigator, by default ~/.local/state/basketnavigator; FileSystem::
// StateFolder says which), where a rewrite in place keeps its redo copy.
//
// It is used only when it is the user's own: its last step opened without
// following a link, owned by the effective user and writable by nobody else.
// A folder that someone else owns, or could write to, might hold copies
// planted there; none of them is ever applied.

#include <filesystem>
#include <optional>
#include <string>

#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket {

struct StateFolder {
  ScopedDescriptor descriptor;
  std::filesystem::path path;
};

// Why no state folder can be used, in words for the screen.
inline constexpr const char* kNoStateFolder = "No state folder for the save";
inline constexpr const char* kStateFolderNotOwn = "State folder not the user's";

// The state folder, if there is one the user owns. With `create`, the folder
// and the folders above it that are missing are made, each 0700; without,
// a folder that is not there gives none. Throws FileError (ENOENT with
// kNoStateFolder where no folder can be named or made, EACCES with
// kStateFolderNotOwn for one the user does not own alone) only with `create`;
// without it every failure gives none.
[[nodiscard]] std::optional<StateFolder> OpenStateFolder(FileSystem& files, bool create);

}  // namespace basket

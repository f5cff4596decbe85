/*
 * Composes the text of a run-time error and maps errno values to the program's codes; the
 * operation matters just for ENOENT and for values the switch does not list.
 */
#include "base/runtime_error.h"

#include <cerrno>

namespace basket {

namespace {
std::string Compose(int code, const std::string& location) {
  return "Runtime error " + std::to_string(code) + " at " + location + ".";
}
}  // namespace

// The base is initialized before the members, so Compose reads location before it is moved from.
RuntimeError::RuntimeError(int code, std::string location)
    : std::runtime_error(Compose(code, location)), code_(code), location_(std::move(location)) {}

std::string RuntimeError::Message() const { return Compose(code_, location_); }

int RuntimeCodeForErrno(int error, FileOperation operation) {
  switch (error) {
    case ENOENT:
      // Only an open blames the file itself; on a read or write the same errno counts as a missing
      // path.
      return operation == FileOperation::kOpen ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    // A name that is taken: never a full disk, whatever the operation.
    case EEXIST:
      return kFileAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    default:
      // An open falls in with writing here: EIO gives 100 for a read and 101 for an open or a
      // write.
      return operation == FileOperation::kRead ? kDiskReadError : kDiskWriteError;
  }
}

}  // namespace basket

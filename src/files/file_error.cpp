/*
 * Turns error numbers into FileError exceptions whose reasons are in the system's untranslated
 * words.
 */
#include "files/file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/ending_signal.h"

namespace basket {

NotPlainFile::NotPlainFile(mode_t mode)
    : FileError(S_ISDIR(mode) ? EISDIR : EACCES, S_ISDIR(mode) ? SystemReason(EISDIR) : "Not a plain file") {}

std::string SystemReason(int error) {
  const char* description = ::strerrordesc_np(error);
  return description != nullptr ? description : "Error " + std::to_string(error);
}

void ThrowFileError(int error) {
  // Returns when no ending signal was recorded; EINTR is then thrown like other errors.
  if (error == EINTR) EndIfSignalled();
  throw FileError(error, SystemReason(error));
}

}  // namespace basket

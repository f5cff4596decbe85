/*
 * Turns a run-time error from the item library into words for the user, with the number added.
 * Save failures are first checked for a refused link, which is told by the error's reason and not
 * by its code.
 */
#include "basketlist/file_error_reason.h"

#include "files/entry_walk.h"

namespace basket::basketlist {

namespace {

std::string WordsFor(int code) {
  switch (code) {
    case kFileNotFound:
    case kPathNotFound:
      return "no such file or folder";
    case kTooManyOpenFiles:
      return "too many open files";
    case kFileAccessDenied:
      return "access denied";
    case kDiskReadError:
      return "the disk cannot be read";
    case kDiskWriteError:
      return "the disk cannot be written (full?)";
    case kFileInUse:
      return "in use: another program held it locked";
    // A code without a case gets this general wording; its number still reaches the user, because
    // the callers append it.
    default:
      return "the file system failed";
  }
}

}  // namespace

std::string FileErrorReason(const RuntimeError& error) {
  return WordsFor(error.Code()) + " (run-time error " + std::to_string(error.Code()) + ")";
}

std::optional<std::string> LinkRefusalWords(std::string_view reason) {
  if (reason == kLinkNotFollowed) return "another user's link in a shared folder, not followed";
  if (reason == kLinkToNoFile) return "a link to no file";
  return std::nullopt;
}

std::string SaveFailureReason(const ReplaceError& error) {
  const std::optional<std::string> link = LinkRefusalWords(error.Reason());
  // Without link words the failure is described by its code alone, as for a load.
  if (!link) return FileErrorReason(error);
  return *link + " (run-time error " + std::to_string(error.Code()) + ")";
}

}  // namespace basket::basketlist

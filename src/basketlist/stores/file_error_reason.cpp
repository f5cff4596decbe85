/*
 * Words a run-time error for the user, with its code at the end.
 */
#include "basketlist/stores/file_error_reason.h"

#include "files/safe_replace.h"

namespace basket::basketlist {

namespace {

// The general wording, where two codes share one text and unlisted codes still get an answer.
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
    default:
      return "the file system failed";
  }
}

}  // namespace

std::string FileErrorReason(const RuntimeError& error) {
  // The pointer form of the cast gives null for other errors instead of throwing. A replace
  // error's own reason is preferred, but an empty one falls back to the words for the code.
  const auto* replace = dynamic_cast<const ReplaceError*>(&error);
  const std::string words = replace != nullptr && !replace->Reason().empty() ? replace->Reason() : WordsFor(error.Code());
  return words + " (run-time error " + std::to_string(error.Code()) + ")";
}

}  // namespace basket::basketlist

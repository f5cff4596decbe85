/*
 * Turns a store's file into bytes in memory and tells from them whether it may be loaded. A file
 * that cannot be opened gives an empty result and a reason, while a read that fails midway leaves
 * as a RuntimeError. RefusalOf looks no further than the count, so a bad aisle shows only at the
 * load.
 */
#include "items/opened_data_file.h"

#include <cstdint>

#include "base/runtime_error.h"
#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/safe_read.h"
#include "items/data_file_parser.h"
#include "items/data_file_reader.h"
#include "items/store_format.h"

namespace basket {

std::optional<OpenedDataFile> TryOpenDataFile(const StoreFile& store, FileSystem& files, OpenFailure* failure,
                                              const LockWaitNotice& waiting) {
  OpenFailure why;
  try {
    LockedRead read = ReadFileSafely(store.Path(), files, waiting);
    OpenedDataFile file = read.content.tooLarge ? OpenedDataFile::TooLarge() : OpenedDataFile(std::move(read.content.bytes));
    file.NoteKeptRedoCopy(std::move(read.keptRedoCopy));
    return file;
  } catch (const ReadFailure& error) {
    throw RuntimeError(RuntimeCodeForErrno(error.Error(), FileOperation::kRead), std::string(kLoadLocation));
  } catch (const FileBusy& busy) {
    why = OpenFailure{busy.Error(), true, busy.Reason()};
  } catch (const NotPlainFile& notPlain) {
    why = OpenFailure{0, false, notPlain.Reason()};
  } catch (const FileError& error) {
    why = OpenFailure{error.Error(), false, error.Reason()};
  }
  // Reached only from the handlers that set a reason; after a successful open the caller's
  // `failure` is unchanged.
  if (failure != nullptr) *failure = why;
  return std::nullopt;
}

std::optional<LoadRefusal> RefusalOf(const OpenedDataFile& file) {
  // The size comes first: a too large file holds no bytes, so its count would read as 0 and pass.
  if (file.IsTooLarge()) return LoadRefusal::kTooLarge;
  const std::int32_t count = ParseItemCount(file.Bytes());
  if (count > MaxItems) return LoadRefusal::kTooManyItems;
  if (count < 0) return LoadRefusal::kBadItemCount;
  return std::nullopt;
}

}  // namespace basket

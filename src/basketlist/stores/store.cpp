#include "basketlist/stores/store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "base/letter_case.h"
#include "base/runtime_error.h"
#include "basketlist/stores/file_error_reason.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/text_conversion.h"
#include "files/entry_walk.h"
#include "files/file_error.h"
#include "items/item_rec.h"
#include "items/load_data_file.h"
#include "items/load_refusal.h"
#include "items/name_forms.h"
#include "items/opened_data_file.h"
#include "items/save_data_file.h"

namespace basket::basketlist {

namespace {

bool EndsWithDataFileExtension(std::string_view operand) {
  if (operand.size() < kDataFileExtension.size()) return false;
  return EqualIgnoringCase(operand.substr(operand.size() - kDataFileExtension.size()), kDataFileExtension);
}

// The program's prompt takes a store name in the code page, as the terminal
// maps typed characters; a name with a character the code page lacks cannot
// be typed there.
std::optional<std::string> StoreNameAsTyped(std::string_view operand) {
  const std::optional<std::u32string> text = DecodeUtf8(operand);
  if (!text) return std::nullopt;
  return UnicodeToCodePage(*text);
}

// The system's words, or the link a load does not follow.
std::string OpenFailureReason(const OpenFailure& failure) {
  if (failure.inUse) return "in use: another program's save held it locked; try again";
  return failure.error == 0 ? "not a plain file" : failure.reason;
}

OpenedDataFile OpenOrFail(const StoreFile& file) {
  OpenFailure failure;
  std::optional<OpenedDataFile> opened;
  try {
    opened = TryOpenDataFile(file, DefaultFileSystem(), &failure);
  } catch (const RuntimeError& error) {
    throw CommandFailure(ShownPath(file.Path()), FileErrorReason(error));
  }
  if (!opened) throw CommandFailure(ShownPath(file.Path()), OpenFailureReason(failure));
  if (opened->KeptRedoCopy()) TellKeptRedoCopy(std::cerr, file.Path(), *opened->KeptRedoCopy());
  return std::move(*opened);
}

// The refusals of the program's store-name prompt, which loads no file the
// lists cannot hold.
void RefuseUnloadableFile(const StoreFile& file, std::optional<LoadRefusal> refusal) {
  if (refusal) {
    throw CommandFailure(ShownPath(file.Path()),
                         RefusalReason(*refusal, ReasonForm::kPhrase) + ": the program does not load it");
  }
}

// A folder as a sentence names it: "in the current folder", where "in ."
// would read as a stray full stop.
std::string FolderInWords(const std::filesystem::path& folder) {
  const std::string shown = ShownPath(folder);
  return shown == "." ? "the current folder" : shown;
}

// The folder, reached as a store's file is: every part of its path under the
// rule for links in shared folders, so that a folder link another user planted
// there is refused with its reason. One that is not there is said as such, not
// as a store missing from it.
void RequireFolder(const std::filesystem::path& folder) {
  std::optional<struct stat> status;
  try {
    status = WalkToEntry(DefaultFileSystem(), folder).status;
  } catch (const FileError& error) {
    const bool missing = error.Error() == ENOENT && error.Reason() == SystemReason(ENOENT);
    throw CommandFailure(ShownPath(folder), missing ? "no such folder" : error.Reason());
  }
  if (!status) throw CommandFailure(ShownPath(folder), "no such folder");
  if (!S_ISDIR(status->st_mode)) throw CommandFailure(ShownPath(folder), "not a folder");
}

Store LoadOpened(const StoreFile& file, std::string name, OpenedDataFile opened) {
  Store store;
  store.name = std::move(name);
  store.path = file.Path();
  try {
    RefuseUnloadableFile(file, RefusalOf(opened));
    LoadDataFile(std::move(opened), store.items, store.count);
  } catch (const RuntimeError& error) {
    throw CommandFailure(ShownPath(file.Path()), RefusalReason(LoadRefusal::kBadNumber, ReasonForm::kPhrase) +
                                                     ": the program stops loading it with run-time error " +
                                                     std::to_string(error.Code()) + " (basketlist check shows where)");
  }
  for (int i = 1; i <= store.count; ++i) TrimName(store.items[i].Name);
  return store;
}

}  // namespace

bool IsPathOperand(std::string_view operand) {
  return operand.find('/') != std::string_view::npos || EndsWithDataFileExtension(operand);
}

StoreFile FindStoreFile(std::string_view operand, const std::filesystem::path& folder, StoreFileUse use) {
  if (IsPathOperand(operand)) return StoreFileAtPath(std::string(operand));
  RequireFolder(folder);
  const std::optional<std::string> typed = StoreNameAsTyped(operand);
  if (!typed || !IsUsableStoreName(*typed)) throw CommandFailure(std::string(operand), "not a store name");
  std::optional<StoreFile> file = ResolveStoreFile(*typed, use, folder);
  if (!file) {
    // For writing, a usable name has no file only where a directory, a
    // device, a pipe or a socket stands in its place.
    throw CommandFailure(std::string(operand), use == StoreFileUse::kCreating
                                                   ? "its file in " + FolderInWords(folder) + " is no plain file"
                                                   : "no such store in " + FolderInWords(folder));
  }
  return std::move(*file);
}

StoreFile StoreFileAtPath(const std::filesystem::path& path) {
  return StoreFile(StoreName(path.stem().string()), path);
}

void TellKeptRedoCopy(std::ostream& out, const std::filesystem::path& file, const std::filesystem::path& kept) {
  // The space before the semicolon keeps it out of the path when the path is
  // copied from the terminal.
  out << "basketlist: " << ShownPath(file)
      << ": its last save was cut short and cannot be finished; what it was saving is kept in " << ShownPath(kept)
      << " ; the file is as it was\n";
}

std::string ShownPath(const std::filesystem::path& path) {
  const std::string normal = path.lexically_normal().string();
  if (normal.empty()) return ".";
  // A name the program made is in the code page; a control character in any
  // name shows as its glyph and never reaches the terminal as itself.
  std::optional<std::u32string> text = DecodeUtf8(normal);
  if (!text) return CodePageToUtf8(normal);
  ShowControlCharacters(*text);
  return EncodeUtf8(*text);
}

Store LoadStore(const StoreFile& file, std::string name) { return LoadOpened(file, std::move(name), OpenOrFail(file)); }

Store LoadStore(const StoreFile& file, std::string name, std::string bytes) {
  return LoadOpened(file, std::move(name), OpenedDataFile(std::move(bytes)));
}

Store LoadStoreToChange(StoreFile& file, std::string name) {
  const std::string bytes = ReadStoreBytes(file);
  Store store = LoadStore(file, std::move(name), bytes);
  file.SetBaseline(StoreBaseline::Loaded(bytes));
  return store;
}

std::string ReadStoreBytes(const StoreFile& file) {
  std::optional<std::string> bytes = ReadStoreBytesUnlessTooLarge(file);
  // A file too large to be read has no bytes to look at.
  if (!bytes) RefuseUnloadableFile(file, LoadRefusal::kTooLarge);
  return std::move(*bytes);
}

std::optional<std::string> ReadStoreBytesUnlessTooLarge(const StoreFile& file) {
  const OpenedDataFile opened = OpenOrFail(file);
  if (opened.IsTooLarge()) return std::nullopt;
  return std::string(opened.Bytes());
}

void SaveStore(StoreFile& file, ItemList& items, int count, std::ostream& notes) {
  SaveReport report;
  try {
    report = SaveDataFile(file, items, count, DefaultFileSystem());
  } catch (const StoreConflicts&) {
    throw CommandFailure(ShownPath(file.Path()),
                         "not written: another program changed it meanwhile, and this change needs a choice; run the "
                         "command again");
  } catch (const RuntimeError& error) {
    throw CommandFailure(ShownPath(file.Path()), "cannot be written: " + FileErrorReason(error));
  }
  if (report.merged) {
    notes << "basketlist: " << ShownPath(file.Path())
          << ": another program changed it meanwhile; this change was added to its version\n";
  }
  if (report.keptRedoCopy) TellKeptRedoCopy(notes, file.Path(), *report.keptRedoCopy);
}

}  // namespace basket::basketlist

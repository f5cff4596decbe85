// basketlist import: a store file written from a CSV of item,aisle rows, with
// the program's own safe save and in its exact format.

#include <filesystem>
#include <system_error>

#include "basketlist/commands/input_text.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/reading/store_csv.h"
#include "basketlist/stores/store.h"
#include "basketlist/text/command_failure.h"
#include "items/save_data_file.h"

namespace basket::basketlist {

namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

[[noreturn]] void RefuseExisting(const StoreFile& file) {
  throw CommandFailure(ShownPath(file.Path()), "exists already: give --replace to replace it");
}

}  // namespace

int RunImport(const Arguments& arguments, Streams& streams) {
  StoreFile file = FindStoreFile(arguments.operands[0], arguments.folder, StoreFileUse::kCreating);
  if (!arguments.replace && Exists(file.Path())) RefuseExisting(file);
  // Without --replace, a file that comes meanwhile is not replaced either.
  file.SetBaseline(arguments.replace ? StoreBaseline::ReplaceAnything() : StoreBaseline::AgreedToReplace(std::nullopt));
  const std::string& csvOperand = arguments.operands[1];
  ItemList items;
  const int count =
      ReadStoreCsv(ReadInputText(csvOperand, streams.in), InputLabel(csvOperand), items, arguments.separator);
  try {
    SaveStore(file, items, count, streams.err);
  } catch (const ReplacementNotAgreed&) {
    RefuseExisting(file);
  }
  return kAllWell;
}

}  // namespace basket::basketlist

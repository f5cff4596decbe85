#pragma once
// A store changed from the command line as the program's editing menu
// changes it: items are found by exact, case-sensitive name, the first of
// that name; typed names keep their first NameLength characters; the list
// holds MaxItems items at most; and the file is rewritten through the
// program's safe save, but only when something changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/store.h"
#include "items/store_file.h"

namespace basket::basketlist {

class StoreEdit {
 public:
  // The store the first operand names, loaded as the program loads it.
  explicit StoreEdit(const Arguments& arguments);

  [[nodiscard]] Store& Loaded() { return store_; }

  // The first item named exactly as the operand (its first NameLength
  // characters, as typed at the program's prompt); none when the store has
  // no such item. A cut operand is noted on the error stream.
  [[nodiscard]] std::optional<int> FindNamed(std::string_view operand, std::ostream& notes) const;

  // Said when FindNamed found nothing: the message, with the store's names
  // close to it; the exit status for it.
  [[nodiscard]] int ReportNotFound(std::string_view operand, std::ostream& err) const;

  // Writes the list back unless `changed` is false; what the save met (a
  // change of another program merged with this one) goes to `notes`.
  void SaveIf(bool changed, std::ostream& notes);

 private:
  StoreFile file_;
  Store store_;
};

// A new item name from the command line as the program stores a typed one:
// its first NameLength characters (a cut one noted on `notes`), in the code
// page. An empty or blank name, and one the code page or a data file cannot
// hold, throw CommandFailure.
[[nodiscard]] std::string NewItemName(std::string_view operand, std::ostream& notes);

// An aisle from the command line, as import takes one; anything else throws
// CommandFailure.
[[nodiscard]] std::int16_t AisleOperand(std::string_view operand);

}  // namespace basket::basketlist

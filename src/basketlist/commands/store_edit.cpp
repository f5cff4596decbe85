/*
 * Carries an edit of one stored item from the command line to the file. A StoreEdit loads the
 * store when it is made, FindNamed gives the item's index, the command changes the item in the
 * loaded store, and SaveIf writes the whole list back. NewItemName and AisleOperand check the new
 * values and throw on a bad one; rename and set call them before making the StoreEdit, so a bad
 * value fails before the store is read.
 */
#include "basketlist/commands/store_edit.h"

#include "basketlist/listings/listing_words.h"
#include "basketlist/stores/suggestions.h"
#include "basketlist/text/aisle_text.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/item_name_text.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/text_conversion.h"
#include "items/item_lookup.h"
#include "items/item_rec.h"

namespace basket::basketlist {

namespace {

// The operand as the program's prompt takes it: its first NameLength
// characters, the cut said on `notes`. None for text that is not UTF-8.
std::optional<std::u32string> AsTyped(std::string_view operand, std::ostream& notes) {
  std::optional<std::u32string> text = DecodeUtf8(operand);
  // The length is counted in code points, not bytes: "é" is one character here though UTF-8 spends
  // two bytes on it.
  if (!text || text->size() <= static_cast<std::size_t>(NameLength)) return text;
  const std::u32string whole = *text;
  text->resize(static_cast<std::size_t>(NameLength));
  notes << "basketlist: " << QuotedShort(whole) << " is taken as its first " << NameLength
        << " characters, " << QuotedShort(*text) << '\n';
  return text;
}


}  // namespace

// The store is loaded through file_, and members are initialised in the order of their
// declaration, so file_ has to stay declared before store_.
StoreEdit::StoreEdit(const Arguments& arguments)
    : file_(FindStoreFile(arguments.operands[0], arguments.folder, StoreFileUse::kReading)),
      store_(LoadStoreToChange(file_, arguments.operands[0])) {}

std::optional<int> StoreEdit::FindNamed(std::string_view operand, std::ostream& notes) const {
  const std::optional<std::u32string> typed = AsTyped(operand, notes);
  const std::optional<std::string> name = typed ? UnicodeToCodePage(*typed) : std::nullopt;
  if (!name) return std::nullopt;  // no name of the store can be spelt so
  return FindItem(store_.items, store_.count, *name);
}

int StoreEdit::ReportNotFound(std::string_view operand, std::ostream& err) const {
  // The operand is decoded afresh, so suggestions are sought for the whole text and not for the
  // cut that FindNamed looked up. Text that is not UTF-8 gets none.
  const std::optional<std::u32string> text = DecodeUtf8(operand);
  err << "basketlist: " << store_.name << ": no item " << QuotedUtf8(operand);
  const std::vector<std::string> close = text ? SuggestionSearch(store_).Suggest(*text) : std::vector<std::string>{};
  if (!close.empty()) err << " (" << SuggestionsLine(close) << ")";
  err << '\n';
  return kSomethingToSee;
}

// An edit that changes nothing, such as setting the aisle an item already has, leaves the file
// unwritten.
void StoreEdit::SaveIf(bool changed, std::ostream& notes) {
  if (changed) SaveStore(file_, store_.items, store_.count, notes);
}

std::string NewItemName(std::string_view operand, std::ostream& notes) {
  const std::optional<std::u32string> typed = AsTyped(operand, notes);
  if (!typed) throw CommandFailure("an item name that is not UTF-8 text");
  if (IsBlank<char32_t>(*typed, kLineBlanksUnicode)) throw CommandFailure("no item name");
  const ItemNameReading name = ReadItemName(*typed);
  if (!name.refusal.empty()) throw CommandFailure(name.refusal);
  return name.codePage;
}

std::int16_t AisleOperand(std::string_view operand) {
  const AisleReading aisle = ReadAisle(operand, DecimalMark::kPoint);
  if (!aisle.refusal.empty()) throw CommandFailure(aisle.refusal);
  return aisle.aisle;
}

}  // namespace basket::basketlist

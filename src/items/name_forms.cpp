/*
 * Switches item names between padded and trimmed form.
 */
#include "items/name_forms.h"

namespace basket {

std::string_view WithoutTrailingBlanks(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  // A name of blanks alone gives npos and so an empty view.
  return name.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

void TrimName(ItemName& name) {
  // Only the length is kept, not the view, because the loop changes the name.
  const std::size_t kept = WithoutTrailingBlanks(name).size();
  while (name.size() > kept) name.PopBack();
}

void PadName(ItemName& name) {
  while (name.size() < static_cast<std::size_t>(NameLength)) name.Append(' ');
}

void TrimNames(ItemList& list, int count) {
  for (int i = 1; i <= count; ++i) TrimName(list[i].Name);
}

}  // namespace basket

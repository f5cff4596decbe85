#include "items/name_forms.h"

namespace basket {

void TrimName(ItemName& name) {
  while (!name.empty() && name.back() == ' ') name.PopBack();
}

void PadName(ItemName& name) {
  while (name.size() < static_cast<std::size_t>(NameLength)) name.Append(' ');
}

void TrimNames(ItemList& list, int count) {
  for (int i = 1; i <= count; ++i) TrimName(list[i].Name);
}

}  // namespace basket

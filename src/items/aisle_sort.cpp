/*
 * Sorts by insertion passes at shrinking gaps: five items take gaps 2 and 1, one or none takes no
 * pass.
 */
#include "items/aisle_sort.h"

#include <utility>

namespace basket {

void SortItemsByAisle(ItemList& list, int count) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap + 1; i <= count; ++i) {
      for (int j = i - gap; j > 0 && list[j].Aisle > list[j + gap].Aisle; j -= gap) {
        std::swap(list[j], list[j + gap]);
      }
    }
  }
}

}  // namespace basket

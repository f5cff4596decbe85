#include "screens/shopping_list.h"

namespace basket {

void EnterShoppingList(App&, std::int16_t&, ItemList&, const StoreFile&) {}

}  // namespace basket

#include "screens/editing_menu.h"

namespace basket {

void EditingMenu(App&, bool& EditingDone, std::int16_t&, const StoreFile&) { EditingDone = true; }

}  // namespace basket

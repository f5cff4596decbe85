#include "screens/store_selection.h"

namespace basket {

void SelectDataFile(App&, char) {}

}  // namespace basket

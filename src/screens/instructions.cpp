#include "screens/instructions.h"

namespace basket {

void ShowInstructions(App&) {}

}  // namespace basket

#include "console/key_choice.h"

namespace basket {

char ReadKeyAmong(Console& console, std::string_view offered) {
  for (;;) {
    const char key = UpCase(console.ReadKey());
    if (key != '\0' && offered.find(key) != std::string_view::npos) return key;
  }
}

}  // namespace basket

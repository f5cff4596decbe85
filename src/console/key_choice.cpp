#include "console/key_choice.h"

namespace basket {

namespace {

// One key, folded to upper case; '\0' for an extended key, whose scan code is
// taken with it.
char ReadOneKey(Console& console) {
  const std::uint8_t key = console.ReadKey();
  if (key == key::kExtended) {
    (void)console.ReadKey();
    return '\0';
  }
  return UpCase(key);
}

}  // namespace

char ReadKeyAmong(Console& console, std::string_view offered, const std::function<void()>& whenIgnored) {
  for (;;) {
    const char key = ReadOneKey(console);
    if (key != '\0' && offered.find(key) != std::string_view::npos) return key;
    if (whenIgnored) whenIgnored();
  }
}

char ReadAnswerAmong(Console& console, std::string_view offered) {
  console.DropTypeAhead();
  return ReadKeyAmong(console, offered);
}

}  // namespace basket

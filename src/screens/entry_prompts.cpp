#include "screens/entry_prompts.h"

#include "screens/window_layout.h"

namespace basket {

std::string ReadItemName(Console& console) {
  console.SetColour(kWhite);
  console.Write("        ITEM  : ");
  console.SetColour(kYellow);
  std::string name = console.ReadLine(NameLength);
  console.SetColour(kWhite);
  return name;
}

std::int16_t ReadAisle(Console& console) {
  console.SetColour(kWhite);
  console.Write("        AISLE : ");
  console.SetColour(kYellow);
  return console.ReadKeyboardNumber();
}

}  // namespace basket

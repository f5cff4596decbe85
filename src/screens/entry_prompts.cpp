/*
 * Passes the text colour along through the console: WritePrompt leaves yellow for the typing and
 * ReadName sets white once the line is in, while ReadAisleNumber sets no colour itself, so its
 * callers choose the next one.
 */
#include "screens/entry_prompts.h"

#include "console/pc_colour.h"
#include "items/item_rec.h"

namespace basket {

void WritePrompt(Console& console, std::string_view prompt) {
  console.SetColour(pc::kWhite);
  console.Write(prompt);
  console.SetColour(pc::kYellow);
}

std::string ReadName(Console& console) {
  std::string name = console.ReadLine(NameLength);
  console.SetColour(pc::kWhite);
  return name;
}

std::int16_t ReadAisleNumber(Console& console) { return console.ReadKeyboardNumber(); }

std::string ReadItemName(Console& console) {
  WritePrompt(console, kItemPrompt);
  return ReadName(console);
}

std::int16_t ReadAisle(Console& console) {
  WritePrompt(console, kAislePrompt);
  return ReadAisleNumber(console);
}

}  // namespace basket

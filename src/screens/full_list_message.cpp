#include "screens/full_list_message.h"

#include <string>

#include "items/item_rec.h"
#include "screens/window_layout.h"

namespace basket {

void ReportFullList(Console& console, std::string_view nextStep) {
  console.Clear();
  console.WriteLine();
  console.SetColour(kLightRed);
  console.WriteLine("        The list is full: " + std::to_string(MaxItems) + " items");
  console.SetColour(kWhite);
  console.Write(nextStep);
  console.WaitForLine();
}

}  // namespace basket

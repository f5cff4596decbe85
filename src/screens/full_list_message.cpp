/*
 * Takes the number it shows from MaxItems, so the message follows the limit, and holds the caller
 * until Enter is pressed; the window's earlier contents are lost.
 */
#include "screens/full_list_message.h"

#include <string>

#include "console/pc_colour.h"
#include "items/item_rec.h"

namespace basket {

void ReportFullList(Console& console, std::string_view nextStep) {
  console.Clear();
  console.WriteLine();
  console.SetColour(pc::kLightRed);
  console.WriteLine("        The list is full: " + std::to_string(MaxItems) + " items");
  console.SetColour(pc::kWhite);
  console.Write(nextStep);
  console.WaitForLine();
}

}  // namespace basket

/*
 * Builds the printout in one pass over the list, keeping a running line number to decide when a
 * new page starts. The heading is added only when an item is about to be handled, so no page is
 * opened after the last one.
 */
#include "items/printed_listing.h"

#include <string>

#include "items/listing_layout.h"

namespace basket {

namespace {

constexpr int kPageFull = 50;

void StartPage(Printout& printout) {
  printout.StartPage();
  printout.AddLine("");
  printout.AddLine(listing::TitleLine());
  printout.AddLine("  ");
  printout.AddLine(listing::kColumnHeads);
  printout.AddLine(listing::kRule);
}

std::string ItemLine(const ItemRec& item, const AfterAisle& afterAisle) {
  return std::string(listing::kNameColumn - 1, ' ') + item.Name.str() + listing::DotsAfter(item.Name) +
         std::to_string(item.Aisle) + (afterAisle ? afterAisle(item) : std::string());
}

}  // namespace

Printout PrintedListing(const ItemList& list, int count, const AfterAisle& afterAisle) {
  Printout printout;
  // Starting at a full page makes the first item open page one.
  int printed = kPageFull;
  for (int i = 1; i <= count; ++i) {
    if (printed >= kPageFull) {
      StartPage(printout);
      printed = listing::kFirstItemLine;
    }
    const ItemRec& item = list[i];
    // Skipped only after the page check, so an aisle 0 item can still open a page.
    if (item.Aisle == 0) continue;
    printout.AddLine(ItemLine(item, afterAisle));
    ++printed;
    if (listing::EndsAisleGroup(list, count, i)) {
      printout.AddLine(" ");
      ++printed;
    }
  }
  return printout;
}

}  // namespace basket

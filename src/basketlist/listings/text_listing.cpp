// The text listing: a heading a group, the names indented under it, an empty
// line between groups. Plain lines, for a terminal or a printer.

#include <string_view>

#include "basketlist/listings/listing_formats.h"
#include "basketlist/listings/listing_words.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kIndent = "  ";

// Prints sections to a stream it only refers to, so the stream must outlive it. The flag started_
// is set by the first section and never cleared; the spacing between sections and the closing
// message both rest on it.
class TextWriter {
 public:
  explicit TextWriter(std::ostream& out) : out_(out) {}

  void Group(std::string_view heading, const std::vector<ListedName>& items) {
    StartSection(heading);
    for (const ListedName& item : items) out_ << kIndent << item.name << QuantitySuffix(item.quantity) << '\n';
  }

  void Missing(const std::vector<MissingItem>& missing) {
    StartSection(kMissingHeading);
    for (const MissingItem& item : missing) {
      out_ << kIndent << item.name << QuantitySuffix(item.quantity) << '\n';
      // Suggestions and sightings go on lines of their own, indented twice to stand under their
      // item, with one line for all suggestions and one for each store.
      if (!item.suggestions.empty()) out_ << kIndent << kIndent << SuggestionsLine(item.suggestions) << '\n';
      for (const Sighting& sighting : item.elsewhere) out_ << kIndent << kIndent << SightingLine(sighting) << '\n';
    }
  }

  void NothingIfEmpty() {
    if (!started_) out_ << kNoItems << '\n';
  }

 private:
  void StartSection(std::string_view heading) {
    // Written ahead of a section rather than after it, so that no empty line trails the last one.
    if (started_) out_ << '\n';
    started_ = true;
    out_ << heading << '\n';
  }

  std::ostream& out_;
  bool started_ = false;
};

}  // namespace

void WriteTextListing(const Listing& listing, std::ostream& out) {
  TextWriter writer(out);
  for (const AisleGroup& group : listing.groups) writer.Group(AisleHeading(group.aisle), group.items);
  if (!listing.neverListed.empty()) writer.Group(kNeverListedHeading, listing.neverListed);
  if (!listing.missing.empty()) writer.Missing(listing.missing);
  // Called after the sections, since an empty listing shows only by none of them having started.
  writer.NothingIfEmpty();
}

}  // namespace basket::basketlist

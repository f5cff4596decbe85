// The Markdown listing: a second-level heading a group and a check-box item a
// name, which note and chat applications show as a check list.

#include <string>
#include <string_view>

#include "basketlist/listings/listing_formats.h"
#include "basketlist/listings/listing_words.h"
#include "basketlist/text/markdown_text.h"

namespace basket::basketlist {

namespace {

// Writes sections one after another to a stream it only refers to, which must outlive it. Whether
// a section has begun decides both the empty line between sections and the message for an empty
// listing.
class MarkdownWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : out_(out) {}

  void Group(std::string_view heading, const std::vector<ListedName>& items) {
    StartSection(heading);
    for (const ListedName& item : items) CheckBox(MarkdownEscaped(item.name) + QuantitySuffix(item.quantity));
  }

  void Missing(const std::vector<MissingItem>& missing) {
    StartSection(kMissingHeading);
    // The quantity goes before the notes, as in "Chese x2 (maybe: Cheese)": the list reader takes
    // the notes off the end first and then finds x2 last.
    for (const MissingItem& item : missing) CheckBox(MarkdownEscaped(item.name) + QuantitySuffix(item.quantity) + Notes(item));
  }

  void NothingIfEmpty() {
    if (!started_) out_ << kNoItems << '\n';
  }

 private:
  // " (maybe: Cheese; at Corner: aisle 4)", or nothing.
  static std::string Notes(const MissingItem& item) {
    // Each note is escaped by itself; the brackets and separators are added afterwards, unescaped.
    std::vector<std::string> notes;
    if (!item.suggestions.empty()) notes.push_back(MarkdownEscaped(SuggestionsLine(item.suggestions)));
    for (const Sighting& sighting : item.elsewhere) notes.push_back(MarkdownEscaped(SightingLine(sighting)));
    if (notes.empty()) return {};
    std::string text = " (";
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i > 0 ? "; " : "") + notes[i];
    return text + ")";
  }

  void CheckBox(const std::string& text) { out_ << "- [ ] " << text << '\n'; }

  void StartSection(std::string_view heading) {
    // The empty line goes before each section but the first, so the output does not begin with
    // one.
    if (started_) out_ << '\n';
    started_ = true;
    out_ << "## " << heading << "\n\n";
  }

  std::ostream& out_;
  bool started_ = false;
};

}  // namespace

void WriteMarkdownListing(const Listing& listing, std::ostream& out) {
  MarkdownWriter writer(out);
  for (const AisleGroup& group : listing.groups) writer.Group(AisleHeading(group.aisle), group.items);
  if (!listing.neverListed.empty()) writer.Group(kNeverListedHeading, listing.neverListed);
  if (!listing.missing.empty()) writer.Missing(listing.missing);
  // Has to come last: it prints only if none of the calls above began a section.
  writer.NothingIfEmpty();
}

}  // namespace basket::basketlist

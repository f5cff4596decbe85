// The Markdown listing: a second-level heading a group and a check-box item a
// name, which note and chat applications show as a check list.

#include <string>
#include <string_view>

#include "basketlist/listing_formats.h"
#include "basketlist/listing_words.h"

namespace basket::basketlist {

namespace {

// The characters that could make part of a name a link, emphasis, code, an
// HTML tag or entity or a table cell take a backslash, so every name shows as the text it is.
constexpr std::string_view kMarkup = "\\`*_[]<>|~&";

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (kMarkup.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

class MarkdownWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : out_(out) {}

  void Group(std::string_view heading, const std::vector<std::string>& names) {
    StartSection(heading);
    for (const std::string& name : names) CheckBox(Escaped(name));
  }

  void Missing(const std::vector<MissingItem>& missing) {
    StartSection(kMissingHeading);
    for (const MissingItem& item : missing) CheckBox(Escaped(item.name) + Notes(item));
  }

  void NothingIfEmpty() {
    if (!started_) out_ << kNoItems << '\n';
  }

 private:
  // " (maybe: Cheese; at Corner: aisle 4)", or nothing.
  static std::string Notes(const MissingItem& item) {
    std::vector<std::string> notes;
    if (!item.suggestions.empty()) notes.push_back(Escaped(SuggestionsLine(item.suggestions)));
    for (const Sighting& sighting : item.elsewhere) notes.push_back(Escaped(SightingLine(sighting)));
    if (notes.empty()) return {};
    std::string text = " (";
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i > 0 ? "; " : "") + notes[i];
    return text + ")";
  }

  void CheckBox(const std::string& text) { out_ << "- [ ] " << text << '\n'; }

  void StartSection(std::string_view heading) {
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
  for (const AisleGroup& group : listing.groups) writer.Group(AisleHeading(group.aisle), group.names);
  if (!listing.neverListed.empty()) writer.Group(kNeverListedHeading, listing.neverListed);
  if (!listing.missing.empty()) writer.Missing(listing.missing);
  writer.NothingIfEmpty();
}

}  // namespace basket::basketlist

// The HTML listing: one page to open on a phone in the store, from a file:
// address or any web server, with nothing loaded from anywhere. Each item is
// a check box with its label as a row a thumb can hit; an aisle is a section
// with its heading, in walking order, the items not found last with their
// notes. A few lines of script keep the ticks in the browser's local storage
// and count what is left; without it the boxes still tick. The page's own
// security policy lets nothing run or load but its one style and one script,
// named by their SHA-256 digests. Printed, it is one column of aisles in
// order, an aisle kept whole on a sheet where it fits, without the count or
// the button.

#include <string>
#include <string_view>
#include <vector>

#include "basketlist/listings/content_digest.h"
#include "basketlist/listings/listing_formats.h"
#include "basketlist/listings/listing_words.h"
#include "basketlist/text/html_text.h"

namespace basket::basketlist {

namespace {

// Text at 16 CSS pixels and more, colours of 4.5:1 and more against the
// white (the dimmed grey of a ticked item too), rows of 48 pixels.
constexpr std::string_view kStyle = R"(
html{color:#1a1a1a;background:#fff;font-family:system-ui,sans-serif;line-height:1.4;-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0 auto;max-width:40rem;padding:0 1rem 2rem;font-size:1.125rem}
h1{font-size:1.5rem;line-height:1.2;margin:1rem 0 .5rem;overflow-wrap:anywhere}
h1 time{display:block;margin-top:.25rem;font-size:1rem;font-weight:normal;color:#4d4d4d}
#left{position:sticky;top:0;z-index:1;margin:0 -1rem;padding:.5rem 1rem;background:#fff;border-bottom:1px solid #8c8c8c;font-weight:bold}
h2{font-size:1.25rem;margin:1.5rem 0 0;padding-bottom:.25rem;border-bottom:2px solid #1a1a1a}
ul{list-style:none;margin:0;padding:0}
li{border-bottom:1px solid #d6d6d6}
label{display:flex;align-items:center;gap:.75rem;box-sizing:border-box;min-height:3rem;padding:.375rem 0;cursor:pointer;-webkit-tap-highlight-color:transparent}
input{flex:none;width:1.5rem;height:1.5rem;margin:0;accent-color:#1a5fb4}
.item{flex:1 1 auto;min-width:0;overflow-wrap:anywhere}
.note{display:block;font-size:1rem;color:#4d4d4d}
.quantity{flex:none;font-weight:bold}
input:checked~span,input:checked~span .note{color:#666;text-decoration:line-through}
:focus-visible{outline:3px solid #1a5fb4;outline-offset:2px}
button{font:inherit;min-height:3rem;margin:2rem 0 0;padding:.5rem 1.25rem;color:#fff;background:#1a5fb4;border:0;border-radius:.375rem;cursor:pointer}
@media print{
html{font-size:12pt}
body{max-width:none;padding:0}
#left,.clear{display:none}
section{break-inside:avoid}
h2{break-after:avoid}
label{min-height:0;padding:.125rem 0}
}
)";

// The boxes ticked are kept as their places in the page, under the page's
// own key: a page made from another list, or at another time, has another
// key, so next week's list starts clean though every file: page shares one
// origin. Where storage is refused (an attachment viewer, a private window)
// the ticks last as long as the page is open.
constexpr std::string_view kScript = R"(
(function () {
  'use strict';
  var form = document.getElementById('list');
  var boxes = form.querySelectorAll('input[type="checkbox"]');
  var left = document.getElementById('left');
  var key = form.getAttribute('data-ticks');
  var storage = null;
  try { storage = window.localStorage; } catch (e) { storage = null; }
  if (boxes.length === 0) return;

  function load() {
    var ticked = [];
    try { ticked = JSON.parse(storage.getItem(key)) || []; } catch (e) { ticked = []; }
    for (var i = 0; i < ticked.length; i++) {
      if (typeof ticked[i] === 'number' && boxes[ticked[i]]) boxes[ticked[i]].checked = true;
    }
  }
  function save() {
    var ticked = [];
    for (var i = 0; i < boxes.length; i++) if (boxes[i].checked) ticked.push(i);
    try {
      if (ticked.length > 0) storage.setItem(key, JSON.stringify(ticked));
      else storage.removeItem(key);
    } catch (e) { /* kept for as long as the page is open */ }
  }
  function count() {
    var open = 0;
    for (var i = 0; i < boxes.length; i++) if (!boxes[i].checked) open++;
    left.textContent = open === 0 ? 'All ' + boxes.length + ' ticked' : open + ' of ' + boxes.length + ' left';
  }

  form.addEventListener('change', function () { save(); count(); });
  form.addEventListener('reset', function (event) {
    event.preventDefault();
    for (var i = 0; i < boxes.length; i++) boxes[i].checked = false;
    save();
    count();
  });
  load();
  count();
  left.hidden = false;
})();
)";

constexpr std::string_view kClearButton = "Clear all ticks";

// The sections of the list, as markup, and how many boxes they hold.
class ListMarkup {
 public:
  void Group(std::string_view heading, const std::vector<ListedName>& items) {
    StartSection(heading);
    for (const ListedName& item : items) Row(item.name, item.quantity, {});
    markup_ += "</ul>\n</section>\n";
  }

  void Missing(const std::vector<MissingItem>& missing) {
    StartSection(kMissingHeading);
    for (const MissingItem& item : missing) Row(item.name, item.quantity, Notes(item));
    markup_ += "</ul>\n</section>\n";
  }

  [[nodiscard]] const std::string& Markup() const { return markup_; }
  [[nodiscard]] int Boxes() const { return boxes_; }

 private:
  static std::vector<std::string> Notes(const MissingItem& item) {
    std::vector<std::string> notes;
    if (!item.suggestions.empty()) notes.push_back(SuggestionsLine(item.suggestions));
    for (const Sighting& sighting : item.elsewhere) notes.push_back(SightingLine(sighting));
    return notes;
  }

  void StartSection(std::string_view heading) {
    markup_ += "<section>\n<h2>" + HtmlEscaped(heading) + "</h2>\n<ul>\n";
  }

  void Row(const std::string& name, int quantity, const std::vector<std::string>& notes) {
    markup_ += R"(<li><label><input type="checkbox"><span class="item"><span class="name">)" + HtmlEscaped(name) +
               "</span>";
    for (const std::string& note : notes) markup_ += R"(<span class="note">)" + HtmlEscaped(note) + "</span>";
    markup_ += "</span>";
    if (quantity != 1) markup_ += "<span class=\"quantity\">\u00D7" + std::to_string(quantity) + "</span>";
    markup_ += "</label></li>\n";
    ++boxes_;
  }

  std::string markup_;
  int boxes_ = 0;
};

ListMarkup MarkupOf(const Listing& listing) {
  ListMarkup markup;
  for (const AisleGroup& group : listing.groups) markup.Group(AisleHeading(group.aisle), group.items);
  if (!listing.neverListed.empty()) markup.Group(kNeverListedHeading, listing.neverListed);
  if (!listing.missing.empty()) markup.Missing(listing.missing);
  return markup;
}

std::string SecurityPolicy() {
  return "default-src 'none'; style-src 'sha256-" + Sha256Base64(kStyle) + "'; script-src 'sha256-" +
         Sha256Base64(kScript) + "'; base-uri 'none'; form-action 'none'";
}

// "basketlist-ticks:" and the digest of the moment and of all the page shows.
std::string TicksKey(const PageTime& made, const std::string& title, const std::string& list) {
  return "basketlist-ticks:" + Sha256Hex(std::to_string(made.seconds) + "\n" + title + "\n" + list);
}

}  // namespace

void WriteHtmlListing(const Listing& listing, const PageTime& made, std::ostream& out) {
  const ListMarkup markup = MarkupOf(listing);
  const std::string store = HtmlEscaped(listing.store);
  const std::string date = LongDate(made);
  const std::string title = store + ", " + date;
  const std::string count = std::to_string(markup.Boxes());

  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"" << SecurityPolicy() << "\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<meta name=\"color-scheme\" content=\"light\">\n"
      << "<title>" << title << "</title>\n"
      << "<style>" << kStyle << "</style>\n</head>\n<body>\n"
      << "<header>\n<h1>" << store << " <time datetime=\"" << IsoDate(made) << "\">" << date << "</time></h1>\n"
      << "</header>\n"
      << "<p id=\"left\" role=\"status\" hidden>" << count << " of " << count << " left</p>\n"
      << "<main>\n<form id=\"list\" data-ticks=\"" << TicksKey(made, title, markup.Markup())
      << "\" autocomplete=\"off\">\n";
  if (markup.Boxes() == 0) {
    out << "<p>" << kNoItems << "</p>\n";
  } else {
    out << markup.Markup() << "<p class=\"clear\"><button type=\"reset\">" << kClearButton << "</button></p>\n";
  }
  out << "</form>\n</main>\n<script>" << kScript << "</script>\n</body>\n</html>\n";
}

}  // namespace basket::basketlist

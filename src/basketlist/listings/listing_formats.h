#pragma once
// The formats sort and show print a listing in.

#include <optional>
#include <ostream>
#include <string_view>

#include "basketlist/listings/listing.h"
#include "basketlist/listings/page_time.h"

namespace basket::basketlist {

enum class OutputFormat {
  kText,      // aisle headings and indented names, for a terminal or a printer
  kMarkdown,  // aisle headings and check-box items, for note and chat applications
  kCsv,       // one item a row
  kJson,
  kHtml,      // a check list page for a phone's browser, which keeps its ticks
};

// "text", "markdown", "csv", "json", "html"; none for any other word.
[[nodiscard]] std::optional<OutputFormat> OutputFormatNamed(std::string_view word);

// An HTML page is made now (PageTimeNow), which its title and its ticks
// depend on.
void WriteListing(OutputFormat format, const Listing& listing, std::ostream& out);

void WriteTextListing(const Listing& listing, std::ostream& out);
void WriteMarkdownListing(const Listing& listing, std::ostream& out);
void WriteCsvListing(const Listing& listing, std::ostream& out);
void WriteJsonListing(const Listing& listing, std::ostream& out);
void WriteHtmlListing(const Listing& listing, const PageTime& made, std::ostream& out);

}  // namespace basket::basketlist

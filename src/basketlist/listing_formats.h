#pragma once
// The formats sort and show print a listing in.

#include <optional>
#include <ostream>
#include <string_view>

#include "basketlist/listing.h"

namespace basket::basketlist {

enum class OutputFormat {
  kText,      // aisle headings and indented names, for a terminal or a printer
  kMarkdown,  // aisle headings and check-box items, for note and chat applications
  kCsv,       // one item a row
  kJson,
};

// "text", "markdown", "csv", "json"; none for any other word.
[[nodiscard]] std::optional<OutputFormat> OutputFormatNamed(std::string_view word);

void WriteListing(OutputFormat format, const Listing& listing, std::ostream& out);

void WriteTextListing(const Listing& listing, std::ostream& out);
void WriteMarkdownListing(const Listing& listing, std::ostream& out);
void WriteCsvListing(const Listing& listing, std::ostream& out);
void WriteJsonListing(const Listing& listing, std::ostream& out);

}  // namespace basket::basketlist

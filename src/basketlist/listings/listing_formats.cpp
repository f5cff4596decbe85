/*
 * Turns a format's word into its enumerator and hands a listing to the writer for that format.
 */
#include "basketlist/listings/listing_formats.h"

namespace basket::basketlist {

std::optional<OutputFormat> OutputFormatNamed(std::string_view word) {
  if (word == "text") return OutputFormat::kText;
  if (word == "markdown") return OutputFormat::kMarkdown;
  if (word == "csv") return OutputFormat::kCsv;
  if (word == "json") return OutputFormat::kJson;
  if (word == "html") return OutputFormat::kHtml;
  // The match is exact, case included: "JSON" gives none.
  return std::nullopt;
}

void WriteListing(OutputFormat format, const Listing& listing, std::ostream& out) {
  switch (format) {
    case OutputFormat::kText:
      WriteTextListing(listing, out);
      return;
    case OutputFormat::kMarkdown:
      WriteMarkdownListing(listing, out);
      return;
    case OutputFormat::kCsv:
      WriteCsvListing(listing, out);
      return;
    case OutputFormat::kJson:
      WriteJsonListing(listing, out);
      return;
    case OutputFormat::kHtml:
      // The time is worked out before the writer is called, so a bad SOURCE_DATE_EPOCH throws
      // before this call has written anything of the page.
      WriteHtmlListing(listing, PageTimeNow(), out);
      return;
  }
}

}  // namespace basket::basketlist

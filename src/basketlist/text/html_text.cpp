/*
 * Escapes text for HTML byte by byte, appending the reference ReferenceFor gives or, where that is
 * empty, the byte itself.
 */
#include "basketlist/text/html_text.h"

namespace basket::basketlist {

namespace {

std::string_view ReferenceFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    // Bytes of multi-byte UTF-8 characters end up here too, as none of them equals an ASCII
    // character.
    default: return {};
  }
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const std::string_view reference = ReferenceFor(c);
    if (reference.empty()) {
      out.push_back(c);
    } else {
      out.append(reference);
    }
  }
  return out;
}

}  // namespace basket::basketlist

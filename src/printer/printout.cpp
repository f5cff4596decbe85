/*
 * Collects lines into pages and renders them in two forms. With pages A and B, CodePageBytes gives
 * form feed, A, form feed, B, while SpoolerText gives A, form feed, B. Neither form changes the
 * stored pages.
 */
#include "printer/printout.h"

#include <cstdint>

#include "base/cp437.h"
#include "base/line_end.h"
#include "base/utf8.h"

namespace basket {

namespace {

constexpr char kFormFeed = '\f';

void AppendThroughCodePage(std::string& out, std::string_view codePageText) {
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (const char byte : codePageText) AppendUtf8(out, cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
}

}  // namespace

void Printout::StartPage() { pages_.emplace_back(); }

void Printout::AddLine(std::string_view codePageText) {
  if (pages_.empty()) StartPage();
  pages_.back().emplace_back(codePageText);
}

std::string Printout::CodePageBytes() const {
  std::string bytes;
  for (const std::vector<std::string>& page : pages_) {
    bytes += kFormFeed;
    for (const std::string& line : page) {
      bytes += line;
      bytes += kLineEnd;
    }
  }
  return bytes;
}

std::string Printout::SpoolerText() const {
  std::string text;
  for (const std::vector<std::string>& page : pages_) {
    // Comparing addresses finds the first page even when a later one has equal text.
    if (&page != &pages_.front()) text += kFormFeed;
    for (const std::string& line : page) {
      AppendThroughCodePage(text, line);
      text += kLineEnd;
    }
  }
  return text;
}

}  // namespace basket

/*
 * Builds a JSON string byte by byte, leaving the bytes of multi-byte UTF-8 characters as they are.
 */
#include "basketlist/text/json_text.h"

#include <array>
#include <cstdio>

namespace basket::basketlist {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out.append(escape.data());
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace basket::basketlist

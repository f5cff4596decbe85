#pragma once
// SHA-256 digests of texts, by nettle: what a page's security policy names
// its own inline style and script by, and what a page's ticks are kept under.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The digest in base64, as a Content-Security-Policy source
// 'sha256-<base64>' gives it.
[[nodiscard]] std::string Sha256Base64(std::string_view text);

// The digest as 64 lowercase hexadecimal digits.
[[nodiscard]] std::string Sha256Hex(std::string_view text);

}  // namespace basket::basketlist

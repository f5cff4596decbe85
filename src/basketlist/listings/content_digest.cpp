/*
 * Hashes a whole text in one go, then writes the 32 digest bytes as base64 or hexadecimal text.
 */
#include "basketlist/listings/content_digest.h"

#include <nettle/base16.h>
#include <nettle/base64.h>
#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace basket::basketlist {

namespace {

using Digest = std::array<std::uint8_t, SHA256_DIGEST_SIZE>;

Digest Sha256(std::string_view text) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  Digest digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}

}  // namespace

std::string Sha256Base64(std::string_view text) {
  const Digest digest = Sha256(text);
  // 32 bytes become 44 base64 characters, padding included. The raw encoder adds no terminator, so
  // the string is sized to exactly what is written.
  std::string encoded(BASE64_ENCODE_RAW_LENGTH(digest.size()), '\0');
  base64_encode_raw(encoded.data(), digest.size(), digest.data());
  return encoded;
}

std::string Sha256Hex(std::string_view text) {
  const Digest digest = Sha256(text);
  // Two digits a byte, with no terminator written here either.
  std::string encoded(BASE16_ENCODE_LENGTH(digest.size()), '\0');
  base16_encode_update(encoded.data(), digest.size(), digest.data());
  return encoded;
}

}  // namespace basket::basketlist

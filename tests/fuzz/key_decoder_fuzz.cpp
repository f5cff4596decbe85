// The key decoder on arbitrary bytes arriving at arbitrary times. It must never
// crash, and what it hands the console must keep the PC key form: a character
// is never 0 (that would start an extended key), an extended key is always one
// of the scan codes the console knows, and no byte yields more than one key.
// Once the input stops and the escape delay has passed, nothing is pending.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/backend.h"
#include "terminal/key_decoder.h"

namespace {

using basket::DecodedKey;
using basket::KeyDecoder;

constexpr std::array<std::uint8_t, 20> kKnownScanCodes{
    basket::scan::kF1,       0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, basket::scan::kF10,
    basket::scan::kHome,     basket::scan::kUp,     basket::scan::kPageUp, basket::scan::kLeft,
    basket::scan::kRight,    basket::scan::kEnd,    basket::scan::kDown,   basket::scan::kPageDown,
    basket::scan::kInsert,   basket::scan::kDelete,
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckKey(const DecodedKey& key) {
  switch (key.kind) {
    case DecodedKey::Kind::kCharacter:
      Check(key.code != basket::key::kExtended);
      return;
    case DecodedKey::Kind::kExtended:
      Check(std::find(kKnownScanCodes.begin(), kKnownScanCodes.end(), key.code) != kKnownScanCodes.end());
      return;
    case DecodedKey::Kind::kUntypable:
      Check(key.code == 0);
      return;
  }
  Check(false);
}

std::size_t TakeKeys(KeyDecoder& decoder) {
  std::size_t count = 0;
  while (decoder.HasKey()) {
    CheckKey(decoder.TakeKey());
    ++count;
  }
  return count;
}

}  // namespace

// The input is a script: each step either feeds a byte, or lets time pass with
// nothing arriving, so the fuzzer explores the escape delay too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider script(data, size);
  KeyDecoder decoder;
  KeyDecoder::Milliseconds now{0};
  std::size_t bytesFed = 0;
  std::size_t keys = 0;
  while (script.remaining_bytes() > 0) {
    const std::uint8_t step = script.ConsumeIntegral<std::uint8_t>();
    if (step < 0x20) {
      now += KeyDecoder::Milliseconds{step * 2};
      decoder.Expire(now);
      if (const auto deadline = decoder.Deadline()) Check(*deadline > now);
    } else {
      decoder.Feed(script.ConsumeIntegral<std::uint8_t>(), now);
      ++bytesFed;
      if (const auto deadline = decoder.Deadline()) Check(*deadline == now + KeyDecoder::kEscapeDelay);
    }
    keys += TakeKeys(decoder);
    Check(keys <= bytesFed);
  }
  decoder.Expire(now + KeyDecoder::kEscapeDelay);
  keys += TakeKeys(decoder);
  Check(keys <= bytesFed);
  Check(!decoder.Deadline().has_value());
  return 0;
}

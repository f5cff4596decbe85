/*
 * Classifies the adapter by asking the platform afresh on each call; retrace timing is needed when
 * both answers are no.
 */
#include "windows/display_platform.h"

namespace basket {

bool AdapterIsMonochrome(DisplayPlatform& platform) {
  constexpr std::uint16_t kVideoModeBits = 0x30;
  // Both bits must be set: 0x0020 masks to 0x20, so it counts as colour.
  return (platform.EquipmentList() & kVideoModeBits) == kVideoModeBits;
}

bool AdapterIsEgaOrVga(DisplayPlatform& platform) {
  constexpr std::uint16_t kUnchanged = 0xFFFF;
  return platform.QueryAdapterInformation(kUnchanged) != kUnchanged;
}

bool NeedsRetraceTiming(DisplayPlatform& platform) {
  return !AdapterIsMonochrome(platform) && !AdapterIsEgaOrVga(platform);
}

}  // namespace basket

#pragma once
// Direct access to the screen's cells for the window manager: copies between
// screen memory and buffers (timed to the display's retrace where the adapter
// needs it), saving and restoring rectangles, and drawing frames with their
// titles and footers. Coordinates are screen coordinates from 1.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/heap.h"
#include "console/console.h"
#include "windows/display_platform.h"

namespace basket {

// A full address: the memory of a segment and an offset into it. Copies compare
// offsets only, never segments.
struct FarAddress {
  std::uint8_t* segment = nullptr;
  std::uint16_t offset = 0;
  [[nodiscard]] std::uint8_t* Pointer() const { return segment + offset; }
};

// The cells under a window, row after row, two bytes a cell; empty when none is held.
using SavedBlock = std::unique_ptr<std::uint8_t[]>;

// The eight frame fields of a window, read together.
struct FrameDescription {
  std::string_view Frame;
  std::string_view Title;
  std::string_view Footer;
  std::uint8_t TitleJust = 0;
  std::uint8_t FooterJust = 0;
  std::uint8_t FrameAttr = 0;
  std::uint8_t TitleAttr = 0;
  std::uint8_t FooterAttr = 0;
};

inline constexpr std::uint8_t kJustifyLeft = 0;
inline constexpr std::uint8_t kJustifyCentre = 1;
inline constexpr std::uint8_t kJustifyRight = 2;

[[nodiscard]] constexpr std::uint16_t MinWord(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }

class ScreenRegions {
 public:
  ScreenRegions(DisplayPlatform& platform, Console& console, Heap& heap)
      : platform_(platform), console_(console), heap_(heap) {}

  void InitScreenAccess();
  [[nodiscard]] bool IsMonochrome() { return AdapterIsMonochrome(platform_); }
  [[nodiscard]] bool HasEgaOrVga() { return AdapterIsEgaOrVga(platform_); }
  [[nodiscard]] std::uint16_t VideoSegment() const { return videoSegment_; }

  void CopyToScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount);
  void CopyFromScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount);

  void SaveRegion(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, SavedBlock& block);
  void RestoreRegion(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, SavedBlock& block);
  void DrawFrame(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const FrameDescription& frame);

  // The address of a cell in screen memory.
  [[nodiscard]] FarAddress ScreenAt(int column, int row);

 private:
  enum class Direction { kToScreen, kFromScreen };
  void Copy(FarAddress source, FarAddress dest, std::uint16_t byteCount, Direction direction);
  void MoveTimedWord(const std::uint8_t* from, std::uint8_t* to, Direction direction);
  void WaitWhileInRetrace();
  void WaitForRetrace(std::uint8_t mask);

  DisplayPlatform& platform_;
  Console& console_;
  Heap& heap_;
  std::uint16_t videoSegment_ = kColourSegment;
};

}  // namespace basket

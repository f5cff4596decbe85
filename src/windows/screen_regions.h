#pragma once
// Direct access to the screen's cells for the window manager: copies between
// screen memory and buffers (timed to the display's retrace where the adapter
// needs it), saving and restoring rectangles, and drawing frames with their
// titles and footers. Rectangles are in screen coordinates from 1.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/heap.h"
#include "console/screen_rect.h"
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
  // snowCheck: whether the display needs every access to its memory timed to a
  // retrace, as far as is known before the adapter is asked (NeedsRetraceTiming).
  ScreenRegions(DisplayPlatform& platform, Heap& heap, bool snowCheck)
      : platform_(platform), heap_(heap), snowCheck_(snowCheck) {}

  // Finds the adapter's text buffer, and clears the snow check where the
  // adapter does not need it.
  void InitScreenAccess();
  [[nodiscard]] bool IsMonochrome() { return AdapterIsMonochrome(platform_); }
  [[nodiscard]] bool HasEgaOrVga() { return AdapterIsEgaOrVga(platform_); }
  [[nodiscard]] std::uint16_t VideoSegment() const { return videoSegment_; }
  [[nodiscard]] bool SnowCheck() const { return snowCheck_; }

  void CopyToScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount);
  void CopyFromScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount);

  void SaveRegion(const ScreenRect& region, SavedBlock& block);
  // The block must hold the region's cells, as SaveRegion left them; it is
  // released. Throws std::logic_error when there is no block.
  void RestoreRegion(const ScreenRect& region, SavedBlock& block);
  void DrawFrame(const ScreenRect& region, const FrameDescription& frame);

  // The address of a cell in screen memory. Throws std::out_of_range for a
  // cell off the screen.
  [[nodiscard]] FarAddress ScreenAt(int column, int row);

 private:
  enum class Direction { kToScreen, kFromScreen };
  void Copy(FarAddress source, FarAddress dest, std::uint16_t byteCount, Direction direction);
  void MoveTimedWord(const std::uint8_t* from, std::uint8_t* to, Direction direction);
  void WaitWhileInRetrace();
  void WaitForRetrace(std::uint8_t mask);

  DisplayPlatform& platform_;
  Heap& heap_;
  bool snowCheck_;
  std::uint16_t videoSegment_ = kColourSegment;
};

}  // namespace basket

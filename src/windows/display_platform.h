#pragma once
// The display hardware that the frame and region layer talks to: the equipment
// word, the adapter query, the colour adapter's status register, interrupt
// masking, the cursor shape and the text buffer itself. The default answers as a
// colour VGA whose text buffer is the program's screen memory; tests put a fake
// in its place to drive the monochrome and retrace-timed paths.

#include <cstdint>

#include "console/screen_memory.h"

namespace basket {

inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;

class DisplayPlatform {
 public:
  virtual ~DisplayPlatform() = default;

  // The equipment word; bits 4 and 5 give the initial video mode (both set:
  // 80 x 25 monochrome).
  virtual std::uint16_t EquipmentList() = 0;
  // The adapter information query (function 0x12, BL 0x10): an adapter that
  // knows it changes CX; without one CX comes back as it went in.
  virtual std::uint16_t QueryAdapterInformation(std::uint16_t cx) = 0;
  // The colour adapter's status register: bit 0 set during any retrace, bit 3
  // during a vertical retrace.
  virtual std::uint8_t ReadStatusRegister() = 0;
  virtual void MaskInterrupts() = 0;
  virtual void UnmaskInterrupts() = 0;
  // Start and end scan line in CX; bit 13 switches the cursor off.
  virtual void SetCursorShape(std::uint16_t cx) = 0;
  // The memory behind a text buffer segment.
  virtual std::uint8_t* TextBuffer(std::uint16_t segment) = 0;
};

// A colour VGA: colour text mode, an adapter that answers the query, a display
// that goes in and out of its vertical retrace from one read of the status
// register to the next (as a real one does over time, so that every wait for
// a retrace, or for its end, ends), and both text buffer segments mapped onto
// the program's screen memory.
class ColourVgaPlatform : public DisplayPlatform {
 public:
  explicit ColourVgaPlatform(ScreenMemory& screen) : screen_(screen) {}

  std::uint16_t EquipmentList() override { return kColourTextMode; }
  std::uint16_t QueryAdapterInformation(std::uint16_t) override { return kVgaAnswer; }
  std::uint8_t ReadStatusRegister() override {
    inRetrace_ = !inRetrace_;
    return inRetrace_ ? kInRetrace : kDrawing;
  }
  void MaskInterrupts() override {}
  void UnmaskInterrupts() override {}
  void SetCursorShape(std::uint16_t cx) override { screen_.SetCursorShape(cx); }
  std::uint8_t* TextBuffer(std::uint16_t) override { return screen_.Bytes(); }

 private:
  static constexpr std::uint16_t kColourTextMode = 0x0020;  // bits 4-5 = 10: 80 x 25 colour
  static constexpr std::uint16_t kVgaAnswer = 0x0000;
  static constexpr std::uint8_t kInRetrace = 0x09;
  static constexpr std::uint8_t kDrawing = 0x00;
  ScreenMemory& screen_;
  bool inRetrace_ = false;
};

// The two adapter questions: a monochrome video mode in the equipment word, and
// an answer to the information query (an EGA or VGA).
[[nodiscard]] bool AdapterIsMonochrome(DisplayPlatform& platform);
[[nodiscard]] bool AdapterIsEgaOrVga(DisplayPlatform& platform);
// Whether the display needs retrace timing before anything else is known: a
// colour text mode on an adapter older than the EGA.
[[nodiscard]] bool NeedsRetraceTiming(DisplayPlatform& platform);

}  // namespace basket

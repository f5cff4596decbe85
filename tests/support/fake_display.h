#pragma once
// A display whose answers a test sets: the adapter it claims to be, a scripted
// status register, and a log of every status read and interrupt mask, so the
// retrace-timed copies can be followed word by word.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "windows/display_platform.h"

namespace basket::testing {

class FakeDisplay : public DisplayPlatform {
 public:
  explicit FakeDisplay(ScreenMemory& screen) : screen_(screen) {}

  std::uint16_t equipment = 0x0020;  // colour text mode
  bool answersAdapterQuery = false;  // an adapter older than the EGA
  std::deque<std::uint8_t> statuses;  // read in turn; then out of and into retrace by turns
  std::string log;                    // "S<n>" per status read, "M" mask, "U" unmask
  std::function<void()> onUnmask;
  int textBufferRequests = 0;
  std::uint16_t lastSegment = 0;

  std::uint16_t EquipmentList() override { return equipment; }
  std::uint16_t QueryAdapterInformation(std::uint16_t cx) override {
    return answersAdapterQuery ? std::uint16_t{0x0003} : cx;
  }
  std::uint8_t ReadStatusRegister() override;
  void MaskInterrupts() override { log += "M "; }
  void UnmaskInterrupts() override;
  void SetCursorShape(std::uint16_t cx) override { screen_.SetCursorShape(cx); }
  std::uint8_t* TextBuffer(std::uint16_t segment) override;

 private:
  ScreenMemory& screen_;
  unsigned unscripted_ = 0;
};

}  // namespace basket::testing

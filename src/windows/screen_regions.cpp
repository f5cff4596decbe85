#include "windows/screen_regions.h"

#include <array>
#include <stdexcept>
#include <string>

namespace basket {

namespace {

constexpr std::uint8_t kRetraceBit = 0x01;
constexpr std::uint8_t kAnyRetraceBits = 0x09;
// A display retraces some sixty times a second, a few tens of thousands of
// reads of its status apart: a status that has not changed after this many
// reads never will, and the word is moved anyway. Snow is a blemish; a
// program that waits for ever is not.
constexpr int kMostStatusReads = 1 << 20;

std::uint16_t CellCount(int count) { return static_cast<std::uint16_t>(count); }

// One cell as it lies in memory: character byte, then attribute byte.
void StoreCell(std::uint8_t* at, std::uint8_t character, std::uint8_t attribute) {
  at[0] = character;
  at[1] = attribute;
}

// The character of frame position p (1 to 8): a short frame string lends its
// last character to the positions it lacks.
std::uint8_t FramePosition(std::string_view frame, std::uint16_t p) {
  return static_cast<std::uint8_t>(frame[MinWord(p, static_cast<std::uint16_t>(frame.size())) - 1u]);
}

// The column (from 1 along the line) where a text of the given length starts.
int StartColumn(int width, int length, std::uint8_t justification) {
  switch (justification) {
    case kJustifyCentre:
      return ((width - length) / 2) + 1;
    case kJustifyRight:
      return width - length;
    default:
      return 2;
  }
}

// Composes one border line: the edge character, with the text laid over the
// cells its justification gives it; the corners are set by the caller.
void ComposeEdge(std::uint8_t* line, int width, std::uint8_t edge, std::uint8_t frameAttr, std::string_view text,
                 std::uint8_t justification, std::uint8_t textAttr) {
  const int length = static_cast<int>(text.size());
  const int start = StartColumn(width, length, justification);
  std::size_t next = 0;
  for (int k = 2; k <= width - 1; ++k) {
    std::uint8_t* cell = line + static_cast<std::ptrdiff_t>((k - 1) * 2);
    if (k >= start && k <= start + length - 1 && next < text.size()) {
      StoreCell(cell, static_cast<std::uint8_t>(text[next++]), textAttr);
    } else {
      StoreCell(cell, edge, frameAttr);
    }
  }
}

}  // namespace

void ScreenRegions::InitScreenAccess() {
  if (IsMonochrome()) {
    videoSegment_ = kMonochromeSegment;
    snowCheck_ = false;
    return;
  }
  videoSegment_ = kColourSegment;
  if (HasEgaOrVga()) snowCheck_ = false;
}

FarAddress ScreenRegions::ScreenAt(int column, int row) {
  if (!ScreenMemory::Holds(column, row)) {
    throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " + std::to_string(row));
  }
  return FarAddress{platform_.TextBuffer(videoSegment_),
                    static_cast<std::uint16_t>(ScreenMemory::OffsetOf(column, row))};
}

void ScreenRegions::CopyToScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount) {
  Copy(source, dest, byteCount, Direction::kToScreen);
}

void ScreenRegions::CopyFromScreen(FarAddress source, FarAddress dest, std::uint16_t byteCount) {
  Copy(source, dest, byteCount, Direction::kFromScreen);
}

void ScreenRegions::Copy(FarAddress source, FarAddress dest, std::uint16_t byteCount, Direction direction) {
  const int words = byteCount / 2;
  if (words == 0) return;
  // Overlapping areas come out right when the copy runs away from the overlap:
  // first to last when the source lies above the destination.
  const bool firstToLast = static_cast<std::int16_t>(source.offset) > static_cast<std::int16_t>(dest.offset);
  const bool timed = snowCheck_;
  for (int n = 0; n < words; ++n) {
    const int word = firstToLast ? n : words - 1 - n;
    const std::uint8_t* from = source.Pointer() + static_cast<std::ptrdiff_t>(word * 2);
    std::uint8_t* to = dest.Pointer() + static_cast<std::ptrdiff_t>(word * 2);
    if (timed) {
      MoveTimedWord(from, to, direction);
    } else {
      to[0] = from[0];
      to[1] = from[1];
    }
  }
}

void ScreenRegions::WaitWhileInRetrace() {
  for (int reads = 0; reads < kMostStatusReads && (platform_.ReadStatusRegister() & kRetraceBit) != 0; ++reads) {
  }
}

void ScreenRegions::WaitForRetrace(std::uint8_t mask) {
  for (int reads = 0; reads < kMostStatusReads && (platform_.ReadStatusRegister() & mask) == 0; ++reads) {
  }
}

// A colour adapter shows snow when its memory is touched while it draws, so each
// word is moved at the start of a retrace, with interrupts masked around it.
void ScreenRegions::MoveTimedWord(const std::uint8_t* from, std::uint8_t* to, Direction direction) {
  std::array<std::uint8_t, 2> word{};
  if (direction == Direction::kToScreen) word = {from[0], from[1]};
  WaitWhileInRetrace();
  platform_.MaskInterrupts();
  if (direction == Direction::kToScreen) {
    WaitForRetrace(kAnyRetraceBits);
    to[0] = word[0];
    to[1] = word[1];
    platform_.UnmaskInterrupts();
    return;
  }
  WaitForRetrace(kRetraceBit);
  word = {from[0], from[1]};
  platform_.UnmaskInterrupts();
  to[0] = word[0];
  to[1] = word[1];
}

void ScreenRegions::SaveRegion(const ScreenRect& region, SavedBlock& block) {
  const int width = region.Width();
  block = heap_.AllocateBlock(static_cast<std::uint16_t>(region.Height() * width * 2));
  if (!block) return;
  for (int row = region.Y1(); row <= region.Y2(); ++row) {
    const FarAddress into{block.get(), CellCount((row - region.Y1()) * width * 2)};
    CopyFromScreen(ScreenAt(region.X1(), row), into, CellCount(width * 2));
  }
}

void ScreenRegions::RestoreRegion(const ScreenRect& region, SavedBlock& block) {
  if (!block) throw std::logic_error("no saved block to restore");
  const int width = region.Width();
  for (int row = region.Y1(); row <= region.Y2(); ++row) {
    const FarAddress from{block.get(), CellCount((row - region.Y1()) * width * 2)};
    CopyToScreen(from, ScreenAt(region.X1(), row), CellCount(width * 2));
  }
  block.reset();
}

void ScreenRegions::DrawFrame(const ScreenRect& region, const FrameDescription& frame) {
  const int width = region.Width();
  const std::string_view characters = frame.Frame.empty() ? std::string_view(" ") : frame.Frame;
  const auto f = [&](std::uint16_t position) { return FramePosition(characters, position); };

  // The top and bottom lines are composed in buffers of a whole screen row and
  // each written with one copy.
  std::array<std::uint8_t, ScreenMemory::kRowBytes> top{};
  std::array<std::uint8_t, ScreenMemory::kRowBytes> bottom{};
  ComposeEdge(top.data(), width, f(2), frame.FrameAttr, frame.Title, frame.TitleJust, frame.TitleAttr);
  ComposeEdge(bottom.data(), width, f(6), frame.FrameAttr, frame.Footer, frame.FooterJust, frame.FooterAttr);
  const std::ptrdiff_t last = (width - 1) * 2;
  StoreCell(top.data(), f(1), frame.FrameAttr);
  StoreCell(top.data() + last, f(3), frame.FrameAttr);
  StoreCell(bottom.data(), f(7), frame.FrameAttr);
  StoreCell(bottom.data() + last, f(5), frame.FrameAttr);

  const auto lineBytes = CellCount(width * 2);
  CopyToScreen(FarAddress{top.data(), 0}, ScreenAt(region.X1(), region.Y1()), lineBytes);
  CopyToScreen(FarAddress{bottom.data(), 0}, ScreenAt(region.X1(), region.Y2()), lineBytes);

  for (int row = region.Y1() + 1; row <= region.Y2() - 1; ++row) {
    std::array<std::uint8_t, 2> left{};
    std::array<std::uint8_t, 2> right{};
    StoreCell(left.data(), f(8), frame.FrameAttr);
    StoreCell(right.data(), f(4), frame.FrameAttr);
    CopyToScreen(FarAddress{left.data(), 0}, ScreenAt(region.X1(), row), 2);
    CopyToScreen(FarAddress{right.data(), 0}, ScreenAt(region.X2(), row), 2);
  }
}

}  // namespace basket

#include "terminal/frame_writer.h"

#include <algorithm>
#include <map>
#include <utility>

namespace basket {

namespace {

// A cell whose look is not known looks like nothing a cell can show.
constexpr Look kUnknownLook{Glyph{.bytes = {}, .length = 0}, Rendition{}};

}  // namespace

FrameWriter::FrameWriter(TerminalCapabilities capabilities, bool utf8)
    : capabilities_(std::move(capabilities)),
      looks_(capabilities_, utf8),
      moves_(capabilities_),
      changes_(capabilities_),
      tools_{capabilities_, moves_, changes_} {}

void FrameWriter::Forget(int rows, int columns) {
  shown_.rows = std::max(rows, 0);
  shown_.columns = std::max(columns, 0);
  shown_.cells.assign(static_cast<std::size_t>(shown_.rows) * static_cast<std::size_t>(shown_.columns), kUnknownLook);
  shown_.pen = Pen{};
  known_ = false;
  cursorVisible_.reset();
}

void FrameWriter::Compose(const ScreenMemory& screen, const CursorState& cursor, std::string& out) {
  if (shown_.rows == 0 || shown_.columns == 0) return;
  TakeWanted(screen);
  const TerminalPosition rest{std::clamp(cursor.row, 1, shown_.rows), std::clamp(cursor.column, 1, shown_.columns)};
  const WantedFrame frame{wanted_, cursor.visible ? std::optional(rest) : std::nullopt};

  // Hidden before the cells are drawn and shown after them, so that the
  // cursor is never seen running across the screen.
  if (!cursor.visible) SetCursorVisible(false, out);
  const auto compose = [&](bool clearFirst) {
    FrameComposer composer(tools_, frame, shown_);
    if (clearFirst) composer.ClearScreen(CommonestBlank());
    composer.PaintRows();
    composer.PlaceCursor(rest);
    return composer;
  };
  // Over what the terminal shows, where that is known or the terminal cannot
  // be cleared (every cell not known is then drawn); and cleared first where
  // what it shows is not known, or where that may be shorter. After a clear
  // every glyph is sent, so a frame shorter than that is never beaten (a
  // typed character's echo, say) and is not composed again.
  const bool canClear = !capabilities_.clearScreen.empty();
  std::optional<FrameComposer> best;
  if (known_ || !canClear) best = compose(false);
  if (canClear && (!best || best->Bytes().size() > capabilities_.clearScreen.size() + GlyphBytes())) {
    FrameComposer cleared = compose(true);
    if (!best || cleared.Bytes().size() < best->Bytes().size()) best = std::move(cleared);
  }
  out += best->Bytes();
  shown_ = best->TakePicture();
  known_ = true;
  if (cursor.visible) SetCursorVisible(true, out);
}

void FrameWriter::TakeWanted(const ScreenMemory& screen) {
  wanted_.resize(shown_.cells.size());
  const Look blank = looks_.Of(Cell{});
  for (int row = 1; row <= shown_.rows; ++row) {
    for (int column = 1; column <= shown_.columns; ++column) {
      wanted_[shown_.IndexOf(row, column)] =
          ScreenMemory::Holds(column, row) ? looks_.Of(screen.At(column, row)) : blank;
    }
  }
}

std::size_t FrameWriter::GlyphBytes() const {
  std::size_t bytes = 0;
  for (const Look& look : wanted_) {
    if (!look.glyph.IsBlank()) bytes += look.glyph.length;
  }
  return bytes;
}

// The screen is cleared in the colours of its commonest blanks, so that on a
// terminal that erases in the current background they cost nothing.
Rendition FrameWriter::CommonestBlank() const {
  std::map<short, std::pair<int, Rendition>> shades;
  for (const Look& look : wanted_) {
    if (!look.glyph.IsBlank() || look.rendition.reverse) continue;
    auto& [count, rendition] = shades.try_emplace(look.rendition.Shade(), 0, look.rendition).first->second;
    ++count;
  }
  Rendition commonest = looks_.Of(Cell{}).rendition;
  int most = 0;
  for (const auto& [shade, entry] : shades) {
    if (entry.first > most) {
      most = entry.first;
      commonest = entry.second;
    }
  }
  return commonest;
}

void FrameWriter::SetCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? capabilities_.cursorNormal : capabilities_.cursorInvisible;
  cursorVisible_ = visible;
}

}  // namespace basket

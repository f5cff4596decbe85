#include "terminal/frame_writer.h"

#include <algorithm>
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
      changes_(capabilities_) {}

void FrameWriter::Forget(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  known_ = false;
  shown_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), kUnknownLook);
  pen_ = Pen{};
  cursorVisible_.reset();
}

void FrameWriter::Compose(const ScreenMemory& screen, const CursorState& cursor, std::string& out) {
  if (rows_ == 0 || columns_ == 0) return;
  TakeWanted(screen);
  if (!known_) ClearScreen(out);
  // Hidden before the cells are drawn and shown after them, so that the
  // cursor is never seen running across the screen.
  if (!cursor.visible) SetCursorVisible(false, out);
  for (int row = 1; row <= rows_; ++row) PaintRow(row, out);
  const TerminalPosition rest{std::clamp(cursor.row, 1, rows_), std::clamp(cursor.column, 1, columns_)};
  out += moves_.Cheapest(pen_.cursor, rest);
  pen_.cursor = rest;
  if (cursor.visible) SetCursorVisible(true, out);
}

void FrameWriter::TakeWanted(const ScreenMemory& screen) {
  wanted_.resize(shown_.size());
  const Look blank = looks_.Of(Cell{});
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      wanted_[IndexOf(row, column)] = ScreenMemory::Holds(column, row) ? looks_.Of(screen.At(column, row)) : blank;
    }
  }
}

// The screen is cleared in the colours of a blank screen memory, so that on a
// terminal that erases in the current background the blanks cost nothing.
void FrameWriter::ClearScreen(std::string& out) {
  if (capabilities_.clearScreen.empty()) {
    known_ = true;  // every cell stays unknown and is drawn
    return;
  }
  const Look blank = looks_.Of(Cell{});
  out += changes_.Change(pen_.rendition, blank.rendition);
  pen_.rendition = blank.rendition;
  out += capabilities_.clearScreen;
  std::fill(shown_.begin(), shown_.end(), Cleared(pen_));
  pen_.cursor = TerminalPosition{};
  known_ = true;
}

void FrameWriter::SetCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? capabilities_.cursorNormal : capabilities_.cursorInvisible;
  cursorVisible_ = visible;
}

void FrameWriter::PaintRow(int row, std::string& out) {
  const int last = LastColumnToWrite(row);
  int lastChanged = 0;
  for (int column = 1; column <= columns_; ++column) {
    if (Changed(row, column)) lastChanged = column;
  }
  if (lastChanged == 0) return;

  const std::optional<int> clearable = ClearableEnd(row);
  int firstToClear = 0;
  for (int column = clearable.value_or(columns_ + 1); column <= columns_ && firstToClear == 0; ++column) {
    if (Changed(row, column)) firstToClear = column;
  }
  if (firstToClear == 0) {
    PaintSpan(row, 1, std::min(lastChanged, last), pen_, out);
    return;
  }
  PaintSpan(row, 1, firstToClear - 1, pen_, out);
  // The row's end either painted cell by cell or cleared, whichever is shorter.
  const auto rowBegin = shown_.begin() + static_cast<std::ptrdiff_t>(IndexOf(row, 1));
  const std::vector<Look> before(rowBegin, rowBegin + columns_);
  Pen painting = pen_;
  std::string painted;
  PaintSpan(row, firstToClear, std::min(lastChanged, last), painting, painted);
  const std::vector<Look> afterPainting(rowBegin, rowBegin + columns_);
  std::copy(before.begin(), before.end(), rowBegin);
  Pen clearing = pen_;
  std::string cleared;
  ClearRowEnd(row, firstToClear, clearing, cleared);
  if (painted.size() < cleared.size()) {
    std::copy(afterPainting.begin(), afterPainting.end(), rowBegin);
    out += painted;
    pen_ = painting;
  } else {
    out += cleared;
    pen_ = clearing;
  }
}

void FrameWriter::PaintSpan(int row, int from, int to, Pen& pen, std::string& out) {
  int column = from;
  while (column <= to) {
    if (!Changed(row, column)) {
      ++column;
      continue;
    }
    Reach(row, column, pen, out);
    column = WriteRun(row, column, to, pen, out);
  }
}

void FrameWriter::ClearRowEnd(int row, int column, Pen& pen, std::string& out) {
  Reach(row, column, pen, out);
  // The row's last cell is a blank without reverse video (see ClearableEnd):
  // its rendition clears in its shade.
  const Rendition& clearing = wanted_[IndexOf(row, columns_)].rendition;
  if (capabilities_.backColourErase &&
      (!pen.rendition || pen.rendition->reverse || pen.rendition->background != clearing.background)) {
    out += changes_.Change(pen.rendition, clearing);
    pen.rendition = clearing;
  }
  out += capabilities_.clearToLineEnd;
  const Look cleared = Cleared(pen);
  for (int c = column; c <= columns_; ++c) shown_[IndexOf(row, c)] = cleared;
}

void FrameWriter::Reach(int row, int column, Pen& pen, std::string& out) {
  const TerminalPosition target{row, column};
  const std::string move = moves_.Cheapest(pen.cursor, target);
  if (pen.cursor && pen.cursor->row == row && pen.cursor->column < column) {
    const int from = pen.cursor->column;
    Pen through = pen;
    std::string rewritten;
    std::vector<Look> looks;
    for (int c = from; c < column && rewritten.size() < move.size(); ++c) {
      looks.push_back(DrawCell(row, c, through, rewritten));
    }
    if (through.cursor == target && rewritten.size() < move.size()) {
      std::copy(looks.begin(), looks.end(), shown_.begin() + static_cast<std::ptrdiff_t>(IndexOf(row, from)));
      out += rewritten;
      pen = through;
      return;
    }
  }
  out += move;
  pen.cursor = target;
}

int FrameWriter::WriteRun(int row, int column, int to, Pen& pen, std::string& out) {
  while (column <= to && Changed(row, column)) {
    const Look& look = wanted_[IndexOf(row, column)];
    int count = 1;
    while (column + count <= to && LookAlike(wanted_[IndexOf(row, column + count)], look)) ++count;
    const std::optional<std::string> tail = count > 1 ? RepeatTail(count) : std::nullopt;
    WriteCell(row, column, pen, out);
    if (!tail || tail->size() >= static_cast<std::size_t>(count - 1) * look.glyph.length) {
      ++column;
      continue;
    }
    out += *tail;
    const Look written = shown_[IndexOf(row, column)];
    for (int c = column + 1; c < column + count; ++c) shown_[IndexOf(row, c)] = written;
    column += count;
    pen.cursor = column > columns_ ? std::nullopt : std::optional<TerminalPosition>({row, column});
  }
  return column;
}

void FrameWriter::WriteCell(int row, int column, Pen& pen, std::string& out) {
  shown_[IndexOf(row, column)] = DrawCell(row, column, pen, out);
}

Look FrameWriter::DrawCell(int row, int column, Pen& pen, std::string& out) const {
  const Look& wanted = wanted_[IndexOf(row, column)];
  Look written = wanted;
  // A blank looks the same in any rendition of its shade.
  if (wanted.glyph.IsBlank() && pen.rendition && pen.rendition->Shade() == wanted.rendition.Shade()) {
    written.rendition = *pen.rendition;
  } else {
    out += changes_.Change(pen.rendition, wanted.rendition);
    pen.rendition = wanted.rendition;
  }
  out += wanted.glyph.Bytes();
  // Past the last column the cursor waits to wrap, or has wrapped: where
  // depends on the terminal, so the next move addresses the cell.
  pen.cursor = column == columns_ ? std::nullopt : std::optional<TerminalPosition>({row, column + 1});
  return written;
}

std::optional<std::string> FrameWriter::RepeatTail(int count) const {
  // The description repeats a character given as a parameter; the tail that
  // follows the character repeats whatever was written last, which is what
  // lets a multi-byte glyph be repeated too.
  constexpr char kProbe = 'x';
  const std::string repeated = Expand(capabilities_.repeatCharacter, kProbe, count);
  if (repeated.empty() || repeated[0] != kProbe || repeated.find(kProbe, 1) != std::string::npos) return std::nullopt;
  return repeated.substr(1);
}

std::size_t FrameWriter::IndexOf(int row, int column) const {
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column - 1);
}

bool FrameWriter::Changed(int row, int column) const {
  const std::size_t index = IndexOf(row, column);
  return !LookAlike(shown_[index], wanted_[index]);
}

// Writing the last cell of a terminal that wraps at once would scroll the
// screen; such a cell is only ever cleared.
int FrameWriter::LastColumnToWrite(int row) const {
  const bool wrapsAtOnce = capabilities_.autoMargins && !capabilities_.eatsNewlineAfterWrap;
  return row == rows_ && wrapsAtOnce ? columns_ - 1 : columns_;
}

std::optional<int> FrameWriter::ClearableEnd(int row) const {
  if (capabilities_.clearToLineEnd.empty()) return std::nullopt;
  const Look& last = wanted_[IndexOf(row, columns_)];
  if (!last.glyph.IsBlank()) return std::nullopt;
  const short shade = last.rendition.Shade();
  // Clearing paints the current background, or the terminal's own.
  const bool clearable = capabilities_.backColourErase ? !last.rendition.reverse : shade == kDefaultBackground;
  if (!clearable) return std::nullopt;
  int column = columns_;
  while (column > 1) {
    const Look& look = wanted_[IndexOf(row, column - 1)];
    if (!look.glyph.IsBlank() || look.rendition.Shade() != shade) break;
    --column;
  }
  return column;
}

Look FrameWriter::Cleared(const Pen& pen) const {
  Rendition rendition;
  if (capabilities_.backColourErase && pen.rendition) rendition.background = pen.rendition->background;
  return Look{Glyph{}, rendition};
}

}  // namespace basket

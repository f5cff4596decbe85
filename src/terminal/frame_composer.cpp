#include "terminal/frame_composer.h"

#include <algorithm>
#include <utility>

namespace basket {

namespace {

// An erase leaves blanks whose foreground depends on the terminal (some take
// the current one, some their own), so no rendition a cell can be drawn in
// matches it: the cell under the cursor is drawn again.
constexpr short kErasedForeground = -3;

}  // namespace

FrameComposer::FrameComposer(const DrawingTools& tools, const WantedFrame& wanted, TerminalPicture shown)
    : tools_(&tools), wanted_(&wanted), shown_(std::move(shown)) {}

void FrameComposer::ClearScreen(const Rendition& rendition) {
  bytes_ += tools_->changes.Change(shown_.pen.rendition, rendition);
  shown_.pen.rendition = rendition;
  bytes_ += tools_->capabilities.clearScreen;
  std::fill(shown_.cells.begin(), shown_.cells.end(), Erased());
  shown_.pen.cursor = TerminalPosition{};
}

void FrameComposer::PaintRows() {
  for (int row = 1; row <= shown_.rows; ++row) PaintRow(row);
}

void FrameComposer::PlaceCursor(TerminalPosition position) {
  bytes_ += tools_->moves.Cheapest(shown_.pen.cursor, position);
  shown_.pen.cursor = position;
}

// The row is drawn in the shortest of these ways: its changed cells one by
// one (with short gaps written through); or, from its first changed cell, or
// from where it ends in blanks, erased to its end and then drawn where it is
// not to be blank.
void FrameComposer::PaintRow(int row) {
  int firstChanged = 0;
  int lastChanged = 0;
  for (int column = 1; column <= shown_.columns; ++column) {
    if (!Changed(row, column)) continue;
    if (firstChanged == 0) firstChanged = column;
    lastChanged = column;
  }
  if (firstChanged == 0) return;

  const std::size_t start = bytes_.size();
  const Pen penBefore = shown_.pen;
  const auto rowBegin = shown_.cells.begin() + static_cast<std::ptrdiff_t>(shown_.IndexOf(row, 1));
  const auto rowEnd = rowBegin + shown_.columns;
  const std::vector<Look> rowBefore(rowBegin, rowEnd);

  PaintSpan(row, 1, std::min(lastChanged, LastColumnToWrite(row)));
  // A cell the spans may not write (the last one, where writing it would
  // scroll) is left as it was; a way that leaves the whole row as wanted beats
  // one that does not, however short.
  const auto rowAsWanted = [&] { return !Changed(row, shown_.columns); };
  std::string bestBytes = bytes_.substr(start);
  Pen bestPen = shown_.pen;
  std::vector<Look> bestRow(rowBegin, rowEnd);
  bool bestAsWanted = rowAsWanted();
  const auto tryErasingFrom = [&](int column) {
    // Erased in the colours of the blanks it is to leave.
    int blank = column;
    while (blank <= shown_.columns && !Wanted(row, blank).glyph.IsBlank()) ++blank;
    if (blank > shown_.columns) return;
    const Rendition erasing = Wanted(row, shown_.columns).glyph.IsBlank() ? Wanted(row, shown_.columns).rendition
                                                                         : Wanted(row, blank).rendition;
    if (!ErasesTo(erasing)) return;
    bytes_.resize(start);
    shown_.pen = penBefore;
    std::copy(rowBefore.begin(), rowBefore.end(), rowBegin);
    PaintSpan(row, 1, column - 1);
    ClearRowFrom(row, column, erasing);
    const bool asWanted = rowAsWanted();
    if (asWanted != bestAsWanted ? asWanted : bytes_.size() - start < bestBytes.size()) {
      bestBytes = bytes_.substr(start);
      bestPen = shown_.pen;
      bestRow.assign(rowBegin, rowEnd);
      bestAsWanted = asWanted;
    }
  };
  if (!tools_->capabilities.clearToLineEnd.empty()) {
    tryErasingFrom(firstChanged);
    // Where the row ends in blanks of one shade.
    int blankEnd = shown_.columns + 1;
    const Look& last = Wanted(row, shown_.columns);
    while (blankEnd > 1 && Wanted(row, blankEnd - 1).glyph.IsBlank() &&
           Wanted(row, blankEnd - 1).rendition.Shade() == last.rendition.Shade()) {
      --blankEnd;
    }
    if (blankEnd > firstChanged && blankEnd <= lastChanged) tryErasingFrom(blankEnd);
  }
  bytes_.resize(start);
  bytes_ += bestBytes;
  shown_.pen = bestPen;
  std::copy(bestRow.begin(), bestRow.end(), rowBegin);
}

void FrameComposer::ClearRowFrom(int row, int column, const Rendition& rendition) {
  Reach(row, column);
  const std::optional<Rendition>& pen = shown_.pen.rendition;
  if (tools_->capabilities.backColourErase && (!pen || pen->reverse || pen->background != rendition.background)) {
    bytes_ += tools_->changes.Change(pen, rendition);
    shown_.pen.rendition = rendition;
  }
  bytes_ += tools_->capabilities.clearToLineEnd;
  const Look erased = Erased();
  for (int c = column; c <= shown_.columns; ++c) shown_.cells[shown_.IndexOf(row, c)] = erased;
  PaintSpan(row, column, LastColumnToWrite(row));
}

void FrameComposer::PaintSpan(int row, int from, int to) {
  for (int column = from; column <= to; ++column) {
    if (!Changed(row, column)) continue;
    Reach(row, column);
    WriteCell(row, column);
  }
}

void FrameComposer::Reach(int row, int column) {
  const TerminalPosition target{row, column};
  const std::string move = tools_->moves.Cheapest(shown_.pen.cursor, target);
  const std::optional<TerminalPosition>& cursor = shown_.pen.cursor;
  if (cursor && cursor->row == row && cursor->column < column) {
    const int from = cursor->column;
    Pen through = shown_.pen;
    std::string rewritten;
    std::vector<Look> looks;
    for (int c = from; c < column && rewritten.size() < move.size(); ++c) {
      looks.push_back(DrawCell(row, c, through, rewritten));
    }
    if (through.cursor == target && rewritten.size() < move.size()) {
      std::copy(looks.begin(), looks.end(), shown_.cells.begin() + static_cast<std::ptrdiff_t>(shown_.IndexOf(row, from)));
      bytes_ += rewritten;
      shown_.pen = through;
      return;
    }
  }
  bytes_ += move;
  shown_.pen.cursor = target;
}

void FrameComposer::WriteCell(int row, int column) {
  shown_.cells[shown_.IndexOf(row, column)] = DrawCell(row, column, shown_.pen, bytes_);
}

Look FrameComposer::DrawCell(int row, int column, Pen& pen, std::string& out) const {
  const Look& wanted = Wanted(row, column);
  Look written = wanted;
  // A blank looks the same in any rendition of its shade.
  if (wanted.glyph.IsBlank() && !IsExact(row, column) && pen.rendition &&
      pen.rendition->Shade() == wanted.rendition.Shade()) {
    written.rendition = *pen.rendition;
  } else {
    out += tools_->changes.Change(pen.rendition, wanted.rendition);
    pen.rendition = wanted.rendition;
  }
  out += wanted.glyph.Bytes();
  // Past the last column the cursor waits to wrap, or has wrapped: where
  // depends on the terminal, so the next move addresses the cell.
  pen.cursor = column == shown_.columns ? std::nullopt : std::optional<TerminalPosition>({row, column + 1});
  return written;
}

const Look& FrameComposer::Wanted(int row, int column) const { return wanted_->cells[shown_.IndexOf(row, column)]; }

bool FrameComposer::Changed(int row, int column) const {
  const Look& shown = shown_.cells[shown_.IndexOf(row, column)];
  const Look& wanted = Wanted(row, column);
  return IsExact(row, column) ? !(shown == wanted) : !LookAlike(shown, wanted);
}

bool FrameComposer::IsExact(int row, int column) const {
  return wanted_->exactCell == TerminalPosition{row, column};
}

// Writing the last cell of a terminal that wraps at once would scroll the
// screen; such a cell is only ever erased.
int FrameComposer::LastColumnToWrite(int row) const {
  const TerminalCapabilities& capabilities = tools_->capabilities;
  const bool wrapsAtOnce = capabilities.autoMargins && !capabilities.eatsNewlineAfterWrap;
  return row == shown_.rows && wrapsAtOnce ? shown_.columns - 1 : shown_.columns;
}

// Erasing paints the current background, or the terminal's own; never under
// reverse video, whose background is the foreground's colour.
bool FrameComposer::ErasesTo(const Rendition& rendition) const {
  if (rendition.reverse) return false;
  return tools_->capabilities.backColourErase || rendition.background == kDefaultBackground;
}

Look FrameComposer::Erased() const {
  Rendition rendition;
  rendition.foreground = kErasedForeground;
  const std::optional<Rendition>& pen = shown_.pen.rendition;
  if (tools_->capabilities.backColourErase && pen) rendition.background = pen->background;
  return Look{Glyph{}, rendition};
}

}  // namespace basket

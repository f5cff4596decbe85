/*
 * Works out how few bytes could turn one terminal picture into another with the sequences a
 * terminal description offers. PictureOf takes a picture from a virtual terminal; LowerBound
 * prices the sequences in a Costs and hands it, with both pictures, to a ShortestStream. That
 * search goes through the rows top to bottom and each row left to right, carrying states made of
 * cursor, pen, erased background and bytes so far, and merging states of the same kind into the
 * cheapest. It runs from the picture as it stands and from a cleared screen, and the smaller total
 * wins.
 */
#include "output_lower_bound.h"

#include <algorithm>
#include <array>
#include <limits>

#include "pc_colour.h"

namespace basket::e2e {

namespace {

// The length of a sequence the terminal lacks. A quarter of the range leaves room to add: in Move
// both the vertical and the horizontal part can be this large without the sum wrapping round to a
// small number.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;

// The colours and attributes a character is drawn in, as the pictures show them.
struct PenLook {
  int foreground = 0;
  int background = 0;
  bool bold = false;
  bool blink = false;
  friend bool operator==(const PenLook&, const PenLook&) = default;
};

PenLook PenOf(const CellLook& cell) { return {cell.foreground, cell.background, cell.bold, cell.blink}; }

bool IsBlank(const CellLook& cell) { return cell.glyph == " "; }

// Two blanks match on background alone, since a space shows no foreground. Other cells must agree
// in glyph and in the whole pen.
bool LookAlike(const CellLook& a, const CellLook& b) {
  if (IsBlank(a) && IsBlank(b)) return a.background == b.background;
  return a.glyph == b.glyph && PenOf(a) == PenOf(b);
}

CellLook ErasedBlank(int background) {
  // The erased mark makes Needs ask for a rewrite when the visible cursor is to rest on this cell.
  // Foreground -1 lies outside the sixteen PC colours.
  return CellLook{.glyph = " ", .foreground = -1, .background = background, .erased = true};
}

// The terminal's number for a PC colour, as setaf and setab take it with sixteen
// colours: red and blue trade places, the bright half is 8 to 15.
int TerminalColourOf(int pcColour) {
  // Bits 0 and 2 change places and bit 1 stays; the next line adds bit 3 back. PC 1 (blue) becomes
  // 4, and PC 12 (light red) becomes 1 + 8 = 9.
  const int base = ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
  return base + (pcColour & 8);
}

// The lengths of what the description sends.
class Costs {
 public:
  Costs(const TerminalCapabilities& description, int rows, int columns);

  // From a cell (column `columns` + 1: past the last, waiting to wrap) to a cell.
  [[nodiscard]] std::size_t Move(int fromRow, int fromColumn, int toRow, int toColumn) const;
  [[nodiscard]] std::size_t Change(const PenLook& from, const PenLook& to) const;

  std::size_t eraseToEnd;
  std::size_t clearScreen;
  // An empty string counts as 0 here, not kNever: with no such sequence there is nothing to send,
  // and the change of visibility adds no bytes.
  std::size_t cursorShown;
  std::size_t cursorHidden;

 private:
  [[nodiscard]] static std::size_t Length(const std::string& capability, int first = 0, int second = 0);
  // By `count` cells with the one-step and the counted form of a direction.
  [[nodiscard]] static std::size_t By(int count, const std::string& step, const std::string& counted);
  [[nodiscard]] std::size_t Vertical(int from, int to) const;
  [[nodiscard]] std::size_t Horizontal(int from, int to) const;

  // Held by reference, so the description must outlive this object.
  const TerminalCapabilities& description_;
  int rows_;
  int columns_;
  std::vector<std::size_t> vertical_;    // [from][to], rows from 1
  std::vector<std::size_t> horizontal_;  // [from][to], columns from 1
  std::vector<std::size_t> address_;     // [row][column]
  std::array<std::size_t, 16> foreground_{};
  std::array<std::size_t, 16> background_{};
  std::size_t reset_;
  std::size_t bold_;
  std::size_t blink_;
};

// Moves between rows, between columns and to absolute cells are tabulated once, because the search
// asks for them for each state at cell after cell. Vertical and Horizontal read description_,
// which the initialisers have set before the body runs.
Costs::Costs(const TerminalCapabilities& description, int rows, int columns)
    : eraseToEnd(description.clearToLineEnd.empty() ? kNever : description.clearToLineEnd.size()),
      clearScreen(description.clearScreen.empty() ? kNever : description.clearScreen.size()),
      cursorShown(description.cursorNormal.size()),
      cursorHidden(description.cursorInvisible.size()),
      description_(description),
      rows_(rows),
      columns_(columns),
      reset_(Length(description.exitAttributes)),
      bold_(Length(description.enterBold)),
      blink_(Length(description.enterBlink)) {
  // Index 0 stays unused so that rows can count from 1: with 25 rows, the move from 3 to 7 is at 3
  // * 26 + 7 = 85.
  vertical_.resize(static_cast<std::size_t>((rows + 1) * (rows + 1)));
  for (int from = 1; from <= rows; ++from) {
    for (int to = 1; to <= rows; ++to) vertical_[static_cast<std::size_t>(from * (rows + 1) + to)] = Vertical(from, to);
  }
  horizontal_.resize(static_cast<std::size_t>((columns + 1) * (columns + 1)));
  for (int from = 1; from <= columns; ++from) {
    for (int to = 1; to <= columns; ++to) {
      horizontal_[static_cast<std::size_t>(from * (columns + 1) + to)] = Horizontal(from, to);
    }
  }
  address_.resize(static_cast<std::size_t>((rows + 1) * (columns + 1)));
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // The address sequence counts rows and columns from 0, the screen from 1. The home sequence
      // can compete for the top left cell only.
      std::size_t best = Length(description.cursorAddress, row - 1, column - 1);
      if (row == 1 && column == 1) best = std::min(best, Length(description.cursorHome));
      address_[static_cast<std::size_t>(row * (columns + 1) + column)] = best;
    }
  }
  for (int colour = 0; colour < 16; ++colour) {
    foreground_[static_cast<std::size_t>(colour)] = Length(description.setForeground, TerminalColourOf(colour));
    background_[static_cast<std::size_t>(colour)] = Length(description.setBackground, TerminalColourOf(colour));
  }
}

// Only a string with a '%' is expanded with its parameters; a fixed one is sent as it is, so its
// size is its length. A missing capability comes out as kNever and loses every comparison with a
// real one.
std::size_t Costs::Length(const std::string& capability, int first, int second) {
  if (capability.empty()) return kNever;
  const bool parameterised = capability.find('%') != std::string::npos;
  return parameterised ? Expand(capability, first, second).size() : capability.size();
}

// Takes the shorter of one counted sequence and the step repeated. With a 3-byte step and a
// counted form of 4 bytes, going 5 cells costs min(4, 15) = 4, going 1 cell min(4, 3) = 3.
std::size_t Costs::By(int count, const std::string& step, const std::string& counted) {
  std::size_t best = Length(counted, count);
  if (!step.empty()) best = std::min(best, static_cast<std::size_t>(count) * step.size());
  return best;
}

// The row changes and the column stays, which is what lets Move add the horizontal part
// independently.
std::size_t Costs::Vertical(int from, int to) const {
  if (from == to) return 0;
  const std::size_t address = Length(description_.rowAddress, to - 1);
  const std::size_t relative = to > from ? By(to - from, description_.cursorDown, description_.cursorDownBy)
                                         : By(from - to, description_.cursorUp, description_.cursorUpBy);
  return std::min(address, relative);
}

std::size_t Costs::Horizontal(int from, int to) const {
  if (from == to) return 0;
  std::size_t best = Length(description_.columnAddress, to - 1);
  best = std::min(best, to > from ? By(to - from, description_.cursorRight, description_.cursorRightBy)
                                  : By(from - to, description_.cursorLeft, description_.cursorLeftBy));
  // Going back to column 1 and stepping right can beat the direct ways: from column 60 to 3, a
  // 1-byte return and two 3-byte steps make 7 bytes.
  if (!description_.carriageReturn.empty()) {
    const std::size_t right = to == 1 ? 0 : By(to - 1, description_.cursorRight, description_.cursorRightBy);
    if (right < kNever) best = std::min(best, description_.carriageReturn.size() + right);
  }
  return best;
}

std::size_t Costs::Move(int fromRow, int fromColumn, int toRow, int toColumn) const {
  // Waiting to wrap, the cursor is on the last column.
  fromColumn = std::min(fromColumn, columns_);
  // With 80 columns a cursor waiting at 81 has just been taken as 80, so reaching column 80 of the
  // same row is free.
  if (fromRow == toRow && fromColumn == toColumn) return 0;
  const std::size_t address = address_[static_cast<std::size_t>(toRow * (columns_ + 1) + toColumn)];
  const std::size_t vertical = vertical_[static_cast<std::size_t>(fromRow * (rows_ + 1) + toRow)];
  const std::size_t horizontal = horizontal_[static_cast<std::size_t>(fromColumn * (columns_ + 1) + toColumn)];
  return std::min(address, vertical + horizontal);
}

// Compares two ways of changing the pen: adding what differs, or resetting and building the new
// pen up from the terminal's own colours. The reset can win without bold or blink: back to light
// grey on black it needs no colour sequence after it.
std::size_t Costs::Change(const PenLook& from, const PenLook& to) const {
  if (from == to) return 0;
  const auto colour = [](const std::array<std::size_t, 16>& lengths, int pc) {
    return pc >= 0 && pc < 16 ? lengths[static_cast<std::size_t>(pc)] : kNever;
  };
  const auto on = [&](bool wanted, bool now, std::size_t length) -> std::size_t { return wanted && !now ? length : 0; };
  // After a reset the terminal draws in its own colours, light grey on black.
  const PenLook afterReset{pc::kLightGrey, pc::kBlack, false, false};
  const std::size_t reset = reset_ + (to.foreground != afterReset.foreground ? colour(foreground_, to.foreground) : 0) +
                            (to.background != afterReset.background ? colour(background_, to.background) : 0) +
                            on(to.bold, false, bold_) + on(to.blink, false, blink_);
  // Bold and blink have no sequence of their own here that turns them off, so losing either one
  // forces the reset.
  if ((from.bold && !to.bold) || (from.blink && !to.blink)) return reset;
  const std::size_t added = (to.foreground != from.foreground ? colour(foreground_, to.foreground) : 0) +
                            (to.background != from.background ? colour(background_, to.background) : 0) +
                            on(to.bold, from.bold, bold_) + on(to.blink, from.blink, blink_);
  return std::min(added, reset);
}

// The search for the shortest stream over one change of picture.
class ShortestStream {
 public:
  ShortestStream(const Costs& costs, const Picture& before, const Picture& after);

  [[nodiscard]] std::size_t Length() const;

 private:
  // Where the cursor is between two cells: a column of the row being drawn,
  // or of the last row drawn before it.
  struct State {
    // With 80 columns, 5 is column 5 of the last row drawn and 81 + 5 = 86 is column 5 of this
    // row. One number thus also tells which row the cursor is in.
    int cursor;  // columns 1 to columns + 1 of the last row drawn; then the same of this row
    int pen;     // into pens_
    int erased;  // 0, or 1 + the index into shades_ of the background this row was erased to
    std::size_t cost;
  };

  [[nodiscard]] std::size_t From(const std::vector<CellLook>& shown, int row, int column, int pen,
                                 std::size_t spent) const;
  [[nodiscard]] bool Needs(const std::vector<CellLook>& shown, int row, int column, int erased) const;
  [[nodiscard]] bool RowNeedsAnything(const std::vector<CellLook>& shown, int row) const;
  // The states after drawing the row, from those before it.
  [[nodiscard]] std::vector<State> DrawRow(const std::vector<CellLook>& shown, int row, int lastRow,
                                           const std::vector<State>& before) const;
  [[nodiscard]] std::size_t Reach(int cursor, int lastRow, int row, int column) const;
  [[nodiscard]] int PenIndex(const PenLook& pen) const;
  [[nodiscard]] const CellLook& Wanted(int row, int column) const {
    return after_.cells[static_cast<std::size_t>((row - 1) * after_.columns + column - 1)];
  }
  [[nodiscard]] bool IsExact(int row, int column) const {
    return after_.cursor.visible && after_.cursor.row == row && after_.cursor.column == column;
  }

  // The costs and both pictures are referred to, not copied, and must outlive the search.
  const Costs& costs_;
  const Picture& before_;
  const Picture& after_;
  int columns_;
  std::vector<PenLook> pens_;
  std::vector<int> shades_;  // the backgrounds of the blanks to show
  std::vector<std::size_t> glyphsBefore_;  // [row][column]: glyph bytes of the row's cells before the column
};

ShortestStream::ShortestStream(const Costs& costs, const Picture& before, const Picture& after)
    : costs_(costs), before_(before), after_(after), columns_(after.columns) {
  // The pen in force at the start must come first: Length starts the search with pen index 0 and
  // charges pen changes from pens_[0].
  pens_.push_back(PenOf(before.pen));
  for (const CellLook& cell : after.cells) {
    if (PenIndex(PenOf(cell)) < 0) pens_.push_back(PenOf(cell));
    // Only backgrounds of wanted blanks are collected. Erasing to another would spare no cell,
    // since a cell with a glyph has to be written in any case.
    if (IsBlank(cell) && std::find(shades_.begin(), shades_.end(), cell.background) == shades_.end()) {
      shades_.push_back(cell.background);
    }
  }
  // Running byte sums per row, with a slot past the last column. For the glyphs "a", "└", "b" of
  // 1, 3 and 1 bytes, columns 1 to 4 hold 0, 1, 4 and 5.
  glyphsBefore_.assign(static_cast<std::size_t>((after.rows + 1) * (columns_ + 2)), 0);
  for (int row = 1; row <= after.rows; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const auto at = static_cast<std::size_t>(row * (columns_ + 2) + column);
      glyphsBefore_[at + 1] = glyphsBefore_[at] + Wanted(row, column).glyph.size();
    }
  }
}

int ShortestStream::PenIndex(const PenLook& pen) const {
  const auto found = std::find(pens_.begin(), pens_.end(), pen);
  return found == pens_.end() ? -1 : static_cast<int>(found - pens_.begin());
}

std::size_t ShortestStream::Length() const {
  std::size_t best = From(before_.cells, before_.cursor.row, before_.cursor.column, 0, 0);
  // Or the screen cleared first, in any background the blanks are to have.
  if (costs_.clearScreen < kNever) {
    for (std::size_t shade = 0; shade < shades_.size(); ++shade) {
      const std::vector<CellLook> cleared(before_.cells.size(), ErasedBlank(shades_[shade]));
      for (std::size_t pen = 0; pen < pens_.size(); ++pen) {
        // The clear fills the screen with the current background, so a pen of that background must
        // be set first. Each such pen is tried, because the drawing that follows starts with it.
        if (pens_[pen].background != shades_[shade]) continue;
        const std::size_t spent = costs_.Change(pens_[0], pens_[pen]) + costs_.clearScreen;
        best = std::min(best, From(cleared, 1, 1, static_cast<int>(pen), spent));
      }
    }
  }
  // Added once at the end, as it is the same whichever way the picture was drawn.
  const bool visibilityChanges = before_.cursor.visible != after_.cursor.visible;
  return best + (visibilityChanges ? (after_.cursor.visible ? costs_.cursorShown : costs_.cursorHidden) : 0);
}

std::size_t ShortestStream::From(const std::vector<CellLook>& shown, int row, int column, int pen,
                                 std::size_t spent) const {
  std::vector<State> states{State{column, pen, 0, spent}};
  int lastRow = row;
  for (int r = 1; r <= after_.rows; ++r) {
    // A row that already looks right is passed over with states and lastRow untouched, so the next
    // move is priced straight from the last row drawn.
    if (!RowNeedsAnything(shown, r)) continue;
    states = DrawRow(shown, r, lastRow, states);
    lastRow = r;
  }
  std::size_t best = kNever;
  for (const State& state : states) {
    // The cursor must also end in its final place, even if nothing had to be drawn.
    best = std::min(best, state.cost + costs_.Move(lastRow, state.cursor, after_.cursor.row, after_.cursor.column));
  }
  return best;
}

bool ShortestStream::Needs(const std::vector<CellLook>& shown, int row, int column, int erased) const {
  const CellLook& wanted = Wanted(row, column);
  const CellLook base = erased == 0 ? shown[static_cast<std::size_t>((row - 1) * columns_ + column - 1)]
                                    : ErasedBlank(shades_[static_cast<std::size_t>(erased - 1)]);
  // Under the visible cursor a blank is not enough if it was merely erased or has another
  // foreground: the cell must have been written in the wanted one.
  if (IsExact(row, column)) return base.erased || !LookAlike(base, wanted) || base.foreground != wanted.foreground;
  return !LookAlike(base, wanted);
}

bool ShortestStream::RowNeedsAnything(const std::vector<CellLook>& shown, int row) const {
  for (int column = 1; column <= columns_; ++column) {
    if (Needs(shown, row, column, 0)) return true;
  }
  return false;
}

// Cursor values above columns + 1 are in the row being drawn.
std::size_t ShortestStream::Reach(int cursor, int lastRow, int row, int column) const {
  const int here = columns_ + 1;
  const int from = cursor <= here ? cursor : cursor - here;
  const int fromRow = cursor <= here ? lastRow : row;
  const std::size_t move = costs_.Move(fromRow, from, row, column);
  // Writing forward works only within one row and to the right. At the start lastRow can be this
  // very row, with the cursor beyond the wanted column; the check also keeps the unsigned
  // subtraction below from wrapping.
  if (fromRow != row || from >= column) return move;
  const auto rowStart = static_cast<std::size_t>(row * (columns_ + 2));
  // Instead of moving, the cells in between can be written again with the glyphs they are to show.
  // Pen changes on the way are not charged, which keeps the figure a lower bound.
  return std::min(move, glyphsBefore_[rowStart + static_cast<std::size_t>(column)] -
                            glyphsBefore_[rowStart + static_cast<std::size_t>(from)]);
}

std::vector<ShortestStream::State> ShortestStream::DrawRow(const std::vector<CellLook>& shown, int row, int lastRow,
                                                           const std::vector<State>& before) const {
  const int here = columns_ + 1;
  const int erasures = static_cast<int>(shades_.size()) + 1;
  const int pens = static_cast<int>(pens_.size());
  // The cheapest state of each kind, by (cursor, pen, erased).
  std::vector<std::size_t> slot(static_cast<std::size_t>(2 * (here + 1) * pens * erasures), kNever);
  const auto key = [&](const State& s) {
    return static_cast<std::size_t>((s.cursor * pens + s.pen) * erasures + s.erased);
  };
  std::vector<State> states;
  const auto keep = [&](std::vector<State>& into, const State& state) {
    std::size_t& at = slot[key(state)];
    if (at != kNever) {
      into[at].cost = std::min(into[at].cost, state.cost);
      return;
    }
    at = into.size();
    into.push_back(state);
  };
  const auto forget = [&](const std::vector<State>& kept) {
    for (const State& state : kept) slot[key(state)] = kNever;
  };
  for (const State& state : before) keep(states, state);

  for (int column = 1; column <= columns_; ++column) {
    // An erase to the end of the row from here, in the background of any blank.
    if (costs_.eraseToEnd < kNever) {
      // The count is fixed before the loop so that states added by an erase are not visited again.
      // The state is copied because keep may reallocate the vector it sits in.
      const std::size_t count = states.size();
      for (std::size_t i = 0; i < count; ++i) {
        const State state = states[i];
        // One erase per row is considered; the cells from this column on are then judged against
        // the erased background by Needs.
        if (state.erased != 0) continue;
        const std::size_t reach = Reach(state.cursor, lastRow, row, column);
        for (int pen = 0; pen < pens; ++pen) {
          const auto shade = std::find(shades_.begin(), shades_.end(), pens_[static_cast<std::size_t>(pen)].background);
          if (shade == shades_.end()) continue;
          const std::size_t cost = state.cost + reach +
                                   costs_.Change(pens_[static_cast<std::size_t>(state.pen)], pens_[static_cast<std::size_t>(pen)]) +
                                   costs_.eraseToEnd;
          keep(states, State{here + column, pen, static_cast<int>(shade - shades_.begin()) + 1, cost});
        }
      }
    }
    // The slots point into states, so they must be emptied before next is filled, or keep would
    // use positions of the wrong vector.
    forget(states);
    std::vector<State> next;
    const CellLook& wanted = Wanted(row, column);
    const int wantedPen = PenIndex(PenOf(wanted));
    for (const State& state : states) {
      // The cursor stays where it was. If a later cell needs drawing, Reach charges for getting
      // past this one.
      if (!Needs(shown, row, column, state.erased)) {
        keep(next, state);
        continue;
      }
      const std::size_t drawn = state.cost + Reach(state.cursor, lastRow, row, column) + wanted.glyph.size();
      const PenLook& pen = pens_[static_cast<std::size_t>(state.pen)];
      if (!IsBlank(wanted)) {
        // A glyph fixes the pen, and wantedPen is a valid index because the constructor collected
        // the pens of all wanted cells. After the last column the cursor is at here + columns + 1,
        // waiting to wrap.
        keep(next, State{here + column + 1, wantedPen, state.erased,
                         drawn + costs_.Change(pen, pens_[static_cast<std::size_t>(wantedPen)])});
        continue;
      }
      // A blank in any pen of its background; under the cursor, of its foreground too.
      const bool exact = IsExact(row, column);
      // Each fitting pen becomes a state of its own, since the choice pays off later: between a
      // yellow and a white word on blue, the change may come at the blank or after it.
      for (int other = 0; other < pens; ++other) {
        const PenLook& candidate = pens_[static_cast<std::size_t>(other)];
        if (candidate.background != wanted.background || (exact && candidate.foreground != wanted.foreground)) continue;
        keep(next, State{here + column + 1, other, state.erased, drawn + costs_.Change(pen, candidate)});
      }
    }
    forget(next);
    states = std::move(next);
  }
  // The row drawn: its columns are those of the last row drawn for the next.
  std::vector<State> after;
  for (State state : states) {
    // This stays at 1 or more because the row had a cell in need: each state has drawn or erased
    // something here, so its cursor is above here. Clearing erased lets the next row have its own
    // erase.
    state.cursor -= here;
    state.erased = 0;
    keep(after, state);
  }
  return after;
}

}  // namespace

Picture PictureOf(const VirtualTerminal& terminal) {
  const CellStyle pen = terminal.Pen();
  Picture picture{.rows = terminal.Rows(),
                  .columns = terminal.Columns(),
                  .cells = {},
                  .cursor = terminal.Cursor(),
                  .pen = CellLook{.glyph = "",
                                  .foreground = terminal.PcForegroundOf(pen),
                                  .background = terminal.PcBackgroundOf(pen),
                                  .bold = pen.bold,
                                  .blink = pen.blink,
                                  .underline = pen.underline}};
  // The cells go in row by row, the order Wanted relies on: with 80 columns, row 2 column 5 is at
  // index 84.
  for (int row = 1; row <= picture.rows; ++row) {
    for (int column = 1; column <= picture.columns; ++column) {
      const CellStyle style = terminal.Style(row, column);
      picture.cells.push_back(CellLook{.glyph = terminal.Text(row, column, 1),
                                       .foreground = terminal.PcForeground(row, column),
                                       .background = terminal.PcBackground(row, column),
                                       .bold = style.bold,
                                       .blink = style.blink,
                                       .underline = style.underline,
                                       .erased = terminal.Erased(row, column)});
    }
  }
  return picture;
}

// Both pictures must have the same size, since the cells of before are indexed with the columns of
// after.
std::size_t LowerBound(const TerminalCapabilities& description, const Picture& before, const Picture& after) {
  const Costs costs(description, after.rows, after.columns);
  return ShortestStream(costs, before, after).Length();
}

}  // namespace basket::e2e

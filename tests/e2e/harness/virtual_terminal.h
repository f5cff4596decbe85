#pragma once
// A terminal in memory, built on libvterm: the bytes a program writes go in, and the
// screen a user would see comes out as UTF-8 text, colours, cursor and modes. Keys are
// encoded the way a terminal encodes them in its current modes. Rows and columns count
// from 1, as on the program's own screen.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace basket::e2e {

struct TerminalColour {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = -1;  // the palette index, for kIndexed
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;  // for kRgb
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

struct CellStyle {
  TerminalColour foreground;
  TerminalColour background;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct CursorView {
  int row = 1;
  int column = 1;
  bool visible = true;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

// Everything a user sees, for comparing two moments of the same screen.
struct ScreenImage {
  std::vector<std::string> lines;
  std::vector<CellStyle> styles;  // row after row
  CursorView cursor;
  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// The PC colour (0..15) of a terminal's default colour (light grey on black, the
// PC's own defaults) or of one of its sixteen palette entries; nullopt for a
// colour given any other way.
[[nodiscard]] std::optional<int> PcColourOfPaletteColour(const TerminalColour& colour, bool isBackground);

// Lines of a screen under a ruler of column numbers, each with its row number:
// for test failure messages.
[[nodiscard]] std::string NumberedLines(const std::vector<std::string>& lines, int columns);

// For test failure messages.
std::ostream& operator<<(std::ostream& out, const CursorView& cursor);
void PrintTo(const ScreenImage& image, std::ostream* out);

enum class Key {
  kEnter, kTab, kBackspace, kEscape,
  kUp, kDown, kLeft, kRight,
  kInsert, kDelete, kHome, kEnd, kPageUp, kPageDown,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
};

class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  // Output of the program, in any pieces.
  void Feed(std::string_view bytes);
  void Resize(int rows, int columns);

  // Input to the program: a key as this terminal sends it now (cursor keys differ
  // in application mode), or typed text. TakeReplies hands over what the terminal
  // has to send, including its answers to the program's queries.
  void Press(Key key);
  void Type(std::string_view utf8);
  [[nodiscard]] std::string TakeReplies();

  [[nodiscard]] int Rows() const { return rows_; }
  [[nodiscard]] int Columns() const { return columns_; }

  // Text of width cells from (row, column); an empty cell reads as a blank.
  [[nodiscard]] std::string Text(int row, int column, int width) const;
  [[nodiscard]] std::string Line(int row) const;
  [[nodiscard]] bool Shows(std::string_view text) const;
  // The screen as lines with a ruler and the cursor, for failure messages.
  [[nodiscard]] std::string Dump() const;

  [[nodiscard]] CellStyle Style(int row, int column) const;
  // The PC colour (0..15) that the cell shows, reverse video applied, or -1 for a
  // colour outside the sixteen. The terminal's default colours count as light grey
  // on black, the PC's own defaults.
  [[nodiscard]] int PcForeground(int row, int column) const;
  [[nodiscard]] int PcBackground(int row, int column) const;
  // The same for any style, such as the pen's.
  [[nodiscard]] int PcForegroundOf(const CellStyle& style) const;
  [[nodiscard]] int PcBackgroundOf(const CellStyle& style) const;
  // The colours and attributes the next character will be drawn in.
  [[nodiscard]] CellStyle Pen() const;

  // Whether the cell was last blanked by an erase (of the line, the screen, a
  // resize) rather than drawn. Terminals differ in the foreground an erase
  // leaves (the current one, as this one and xterm do, or their own, as tmux
  // does), and a block cursor is drawn in its cell's foreground: only a cell
  // that was drawn shows the same under the cursor on every terminal.
  [[nodiscard]] bool Erased(int row, int column) const;

  [[nodiscard]] CursorView Cursor() const;
  [[nodiscard]] bool AlternateScreen() const { return alternateScreen_; }
  [[nodiscard]] ScreenImage Image() const;

 private:
  struct Callbacks;  // libvterm's hooks, which keep the modes below
  struct EraseCallbacks;  // the second terminal's, which keep erased_
  [[nodiscard]] int PcColourOf(const TerminalColour& colour, bool isBackground) const;
  void MarkErased(int top, int bottom, int left, int right, bool erased);

  VTerm* vterm_;
  VTermScreen* screen_;
  // The same bytes go through a second terminal's state layer alone, whose
  // hooks see what each cell was last given: a glyph or an erase.
  VTerm* eraseTracker_;
  std::vector<bool> erased_;  // row after row
  int rows_;
  int columns_;
  std::string replies_;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
};

}  // namespace basket::e2e

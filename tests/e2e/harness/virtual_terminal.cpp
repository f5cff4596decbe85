/*
 * Runs the bytes a program writes through two libvterm terminals and answers questions about the
 * resulting screen. Feed gives both the same bytes: the first keeps the cells, pen, cursor and
 * modes and produces the replies, while the second reports glyphs, erases and moves so that
 * erased_ can tell drawn cells from blanked ones. Keys and typed text go to the first terminal
 * too, and its encoded bytes gather in replies_ with its answers until TakeReplies hands them
 * over. The public methods count rows and columns from 1; libvterm and the hooks count from 0, so
 * the conversion is made where a public method reaches into either.
 */
#include "virtual_terminal.h"

#include <vterm.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "pc_colour.h"

namespace basket::e2e {

namespace {

// Writes one code point as one to four bytes: the lead byte carries the length and top bits, and
// the bytes after it carry six bits apiece. U+2500, a horizontal line, becomes E2 94 80.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes UTF-8 leniently: a broken sequence becomes U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence; 0 marks a continuation byte (80 to BF) found
    // where a lead should be.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) {
      codes.push_back(0xFFFD);
      // Stepping one byte, not a whole sequence, lets decoding resume at the next character after
      // a stray or cut-off one.
      ++i;
      continue;
    }
    // The mask strips the length marker from the lead: 1F for two bytes, 0F for three, 07 for
    // four. E2 82 AC starts as 2, then becomes 82 and finally 20AC, the euro sign.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    codes.push_back(code);
    i += length;
  }
  return codes;
}

TerminalColour ColourOf(const VTermColor& colour) {
  TerminalColour result;
  // The default flags sit beside the colour's value in libvterm, so they are tested first; a
  // default colour would otherwise come back as an indexed or RGB one.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    result.kind = TerminalColour::Kind::kDefault;
  } else if (VTERM_COLOR_IS_INDEXED(&colour)) {
    result.kind = TerminalColour::Kind::kIndexed;
    result.index = colour.indexed.idx;
  } else {
    result.kind = TerminalColour::Kind::kRgb;
    result.red = colour.rgb.red;
    result.green = colour.rgb.green;
    result.blue = colour.rgb.blue;
  }
  return result;
}

VTermKey VTermKeyOf(Key key) {
  switch (key) {
    case Key::kEnter: return VTERM_KEY_ENTER;
    case Key::kTab: return VTERM_KEY_TAB;
    case Key::kBackspace: return VTERM_KEY_BACKSPACE;
    case Key::kEscape: return VTERM_KEY_ESCAPE;
    case Key::kUp: return VTERM_KEY_UP;
    case Key::kDown: return VTERM_KEY_DOWN;
    case Key::kLeft: return VTERM_KEY_LEFT;
    case Key::kRight: return VTERM_KEY_RIGHT;
    case Key::kInsert: return VTERM_KEY_INS;
    case Key::kDelete: return VTERM_KEY_DEL;
    case Key::kHome: return VTERM_KEY_HOME;
    case Key::kEnd: return VTERM_KEY_END;
    case Key::kPageUp: return VTERM_KEY_PAGEUP;
    case Key::kPageDown: return VTERM_KEY_PAGEDOWN;
    default:
      // Function keys are mapped by arithmetic: kF3 is two past kF1 and gives VTERM_KEY_FUNCTION_0
      // + 3. This needs kF1 to kF10 to stay consecutive, and a key added to Key without a case of
      // its own would land here as well.
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION_0 + 1 + (static_cast<int>(key) - static_cast<int>(Key::kF1)));
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CursorView& cursor) {
  return out << "cursor at row " << cursor.row << ", column " << cursor.column << (cursor.visible ? ", visible" : ", hidden");
}

void PrintTo(const ScreenImage& image, std::ostream* out) {
  for (const std::string& line : image.lines) *out << "\n|" << line << "|";
  *out << "\n" << image.cursor << " (colours not shown)";
}

// Hooks of the first terminal. The constructor registers the VirtualTerminal as their user
// pointer, and self is cast back to it here.
struct VirtualTerminal::Callbacks {
  static void Output(const char* bytes, std::size_t length, void* self) {
    // Appending keeps key presses and query answers in the order they were produced until
    // TakeReplies collects them.
    static_cast<VirtualTerminal*>(self)->replies_.append(bytes, length);
  }

  static int TerminalProperty(VTermProp property, VTermValue* value, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean != 0;
    if (property == VTERM_PROP_ALTSCREEN) terminal->alternateScreen_ = value->boolean != 0;
    // libvterm takes on a new property value when the hook returns nonzero; with 0 it would refuse
    // the change.
    return 1;
  }

  static constexpr VTermScreenCallbacks kScreen = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &TerminalProperty,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
};

// Hooks on the state layer of the second terminal. A VTerm has one set of state callbacks, and on
// the first terminal the screen layer occupies it, which is why a separate terminal is needed to
// see glyphs and erases.
struct VirtualTerminal::EraseCallbacks {
  static VirtualTerminal& Of(void* self) { return *static_cast<VirtualTerminal*>(self); }

  static int Glyph(VTermGlyphInfo* info, VTermPos position, void* self) {
    // A wide glyph marks both its cells as drawn: width 2 at column 10 covers 10 and 11. The
    // minimum of 1 makes a glyph of no width still mark its own cell.
    Of(self).MarkErased(position.row, position.row + 1, position.col, position.col + std::max(info->width, 1), false);
    return 1;
  }

  static int Erase(VTermRect rect, int /*selective*/, void* self) {
    Of(self).MarkErased(rect.start_row, rect.end_row, rect.start_col, rect.end_col, true);
    return 1;
  }

  // Scrolling comes here as a move and an erase of what is left.
  static int Move(VTermRect destination, VTermRect source, void* self) {
    VirtualTerminal& terminal = Of(self);
    // Source and destination usually overlap, as when a scroll moves rows by one. Reading from a
    // copy keeps a flag from being overwritten before it has been moved.
    const std::vector<bool> before = terminal.erased_;
    const int rows = destination.end_row - destination.start_row;
    const int columns = destination.end_col - destination.start_col;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const auto from = static_cast<std::size_t>((source.start_row + r) * terminal.columns_ + source.start_col + c);
        const auto to =
            static_cast<std::size_t>((destination.start_row + r) * terminal.columns_ + destination.start_col + c);
        terminal.erased_[to] = before[from];
      }
    }
    return 1;
  }

  // Either screen starts out blank.
  static int TerminalProperty(VTermProp property, VTermValue* /*value*/, void* self) {
    // The value is not looked at, so a switch in either direction marks the whole screen as
    // erased.
    if (property == VTERM_PROP_ALTSCREEN) {
      VirtualTerminal& terminal = Of(self);
      terminal.MarkErased(0, terminal.rows_, 0, terminal.columns_, true);
    }
    return 1;
  }

  static constexpr VTermStateCallbacks kState = {
      .putglyph = &Glyph,
      .movecursor = nullptr,
      .scrollrect = nullptr,
      .moverect = &Move,
      .erase = &Erase,
      .initpen = nullptr,
      .setpenattr = nullptr,
      .settermprop = &TerminalProperty,
      .bell = nullptr,
      .resize = nullptr,
      .setlineinfo = nullptr,
  };
};

// Builds both terminals and hooks them up before resetting them, so that what a reset reports
// already reaches the hooks. erased_ is sized from the parameters because it is declared, and so
// initialised, before rows_ and columns_.
VirtualTerminal::VirtualTerminal(int rows, int columns)
    : vterm_(vterm_new(rows, columns)),
      screen_(nullptr),
      eraseTracker_(vterm_new(rows, columns)),
      erased_(static_cast<std::size_t>(rows * columns), true),
      rows_(rows),
      columns_(columns) {
  if (vterm_ == nullptr || eraseTracker_ == nullptr) throw std::runtime_error("libvterm could not make a terminal");
  vterm_set_utf8(eraseTracker_, 1);
  // Its answers to queries are the first terminal's to give.
  vterm_output_set_callback(eraseTracker_, [](const char*, std::size_t, void*) {}, nullptr);
  VTermState* tracked = vterm_obtain_state(eraseTracker_);
  // The hooks keep a pointer to this object, so it must stay at its address; the deleted copy
  // operations see to that.
  vterm_state_set_callbacks(tracked, &EraseCallbacks::kState, this);
  vterm_state_reset(tracked, 1);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &Callbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Gives the screen layer a second buffer. Without it libvterm refuses the switch to the
  // alternate screen, and the program would draw over the main one.
  vterm_screen_enable_altscreen(screen_, 1);
  // Bold text in one of the eight colours shows in its bright form, as xterm and
  // the Linux console show it: that is how a bright colour reaches a terminal of
  // eight colours.
  vterm_state_set_bold_highbright(vterm_obtain_state(vterm_), 1);
  vterm_screen_set_callbacks(screen_, &Callbacks::kScreen, this);
  vterm_screen_reset(screen_, 1);
}

// screen_ belongs to vterm_ and is freed with it, so it needs no call of its own.
VirtualTerminal::~VirtualTerminal() {
  vterm_free(eraseTracker_);
  vterm_free(vterm_);
}

// Escape sequences and UTF-8 characters may be split between calls, since libvterm keeps its
// parsing state. Both terminals must get the same bytes, or erased_ would no longer describe the
// cells shown.
void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
  vterm_input_write(eraseTracker_, bytes.data(), bytes.size());
}

// columns_ is also the row stride of erased_, so the flags have to be rebuilt whenever it changes.
// They all start as erased again until the program draws.
void VirtualTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  vterm_set_size(eraseTracker_, rows, columns);
  // What a resize keeps of a cell depends on the terminal.
  erased_.assign(static_cast<std::size_t>(rows * columns), true);
}

// Takes a half-open range counted from 0 and clips it to the screen: a glyph two cells wide at
// column 79 of 80 asks for 79 and 80, and 79 alone is marked.
void VirtualTerminal::MarkErased(int top, int bottom, int left, int right, bool erased) {
  for (int row = std::max(top, 0); row < std::min(bottom, rows_); ++row) {
    for (int column = std::max(left, 0); column < std::min(right, columns_); ++column) {
      erased_[static_cast<std::size_t>(row * columns_ + column)] = erased;
    }
  }
}

// Counts from 1, unlike MarkErased: row 2, column 3 of an 80-column screen is flag 82. A position
// off the screen counts as erased.
bool VirtualTerminal::Erased(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return true;
  return erased_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

// Goes through the terminal that has seen the program's output, so the encoding follows the modes
// the program has set. The bytes come out through Callbacks::Output into replies_.
void VirtualTerminal::Press(Key key) { vterm_keyboard_key(vterm_, VTermKeyOf(key), VTERM_MOD_NONE); }

void VirtualTerminal::Type(std::string_view utf8) {
  for (const std::uint32_t code : DecodeUtf8(utf8)) vterm_keyboard_unichar(vterm_, code, VTERM_MOD_NONE);
}

// Leaves replies_ empty, so no byte is handed over twice.
std::string VirtualTerminal::TakeReplies() { return std::exchange(replies_, {}); }

// Reads cell by cell, with positions off the screen as blanks. The result is UTF-8, so its size in
// bytes can exceed width: a line-drawing character takes three.
std::string VirtualTerminal::Text(int row, int column, int width) const {
  std::string text;
  for (int c = column; c < column + width; ++c) {
    VTermScreenCell cell{};
    if (row < 1 || row > rows_ || c < 1 || c > columns_ ||
        vterm_screen_get_cell(screen_, VTermPos{.row = row - 1, .col = c - 1}, &cell) == 0) {
      text += ' ';
      continue;
    }
    // The left half has already given the whole glyph, so this cell adds nothing. A span that
    // starts on a right half therefore lacks that glyph.
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide glyph
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A cell may hold a base character followed by combining ones; a zero ends the list unless the
    // cell is full.
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) AppendUtf8(text, cell.chars[k]);
  }
  return text;
}

std::string VirtualTerminal::Line(int row) const { return Text(row, 1, columns_); }

// Searches row by row, so text that wraps onto the next row is not found.
bool VirtualTerminal::Shows(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (Line(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The ruler has two rows, tens above units, so column 80 reads 8 over 0. Its five leading blanks
// match the three-place row number, the blank and the bar before a line.
std::string NumberedLines(const std::vector<std::string>& lines, int columns) {
  std::string out = "     ";
  for (int c = 1; c <= columns; ++c) out += c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ';
  out += "\n     ";
  for (int c = 1; c <= columns; ++c) out += static_cast<char>('0' + c % 10);
  out += '\n';
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::string number = std::to_string(row + 1);
    // The inner minimum keeps the subtraction from wrapping below zero when a row number has more
    // than three digits.
    out += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + " |" + lines[row] + "|\n";
  }
  return out;
}

std::string VirtualTerminal::Dump() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= rows_; ++row) lines.push_back(Line(row));
  std::string out = NumberedLines(lines, columns_);
  std::ostringstream cursor;
  cursor << Cursor() << (alternateScreen_ ? "; alternate screen" : "; main screen");
  return out + cursor.str();
}

// Reports reverse video as a flag and leaves the two colours unswapped; PcForegroundOf and
// PcBackgroundOf do the swap. Any underline style counts as underlined.
CellStyle VirtualTerminal::Style(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{.row = row - 1, .col = column - 1}, &cell);
  CellStyle style;
  style.foreground = ColourOf(cell.fg);
  style.background = ColourOf(cell.bg);
  style.bold = cell.attrs.bold != 0;
  style.blink = cell.attrs.blink != 0;
  style.reverse = cell.attrs.reverse != 0;
  style.underline = cell.attrs.underline != 0;
  return style;
}

std::optional<int> PcColourOfPaletteColour(const TerminalColour& colour, bool isBackground) {
  switch (colour.kind) {
    case TerminalColour::Kind::kDefault:
      return isBackground ? pc::kBlack : pc::kLightGrey;
    case TerminalColour::Kind::kIndexed:
      // The terminal palette and the PC number their colours differently: 1 is red in the first
      // and blue in the second. The index is therefore converted, not returned as it is.
      if (colour.index >= 0 && colour.index < 16) return PcColourOfPaletteIndex(colour.index);
      break;
    case TerminalColour::Kind::kRgb:
      break;
  }
  return std::nullopt;
}

// Tries the direct mapping first, then compares RGB values. Extended palette colour 16, black by
// value, matches palette entry 0 if that is black too. The match must be exact, and the lowest
// index wins among equal entries.
int VirtualTerminal::PcColourOf(const TerminalColour& colour, bool isBackground) const {
  if (const std::optional<int> plain = PcColourOfPaletteColour(colour, isBackground)) return *plain;
  // A colour given by value, or from the extended palette: the PC colour whose
  // palette entry has exactly that value, if any.
  VTermColor wanted;
  if (colour.kind == TerminalColour::Kind::kIndexed) {
    vterm_color_indexed(&wanted, static_cast<std::uint8_t>(colour.index));
    vterm_screen_convert_color_to_rgb(screen_, &wanted);
  } else {
    vterm_color_rgb(&wanted, colour.red, colour.green, colour.blue);
  }
  for (int index = 0; index < 16; ++index) {
    VTermColor entry;
    vterm_color_indexed(&entry, static_cast<std::uint8_t>(index));
    vterm_screen_convert_color_to_rgb(screen_, &entry);
    if (entry.rgb.red == wanted.rgb.red && entry.rgb.green == wanted.rgb.green && entry.rgb.blue == wanted.rgb.blue) {
      return PcColourOfPaletteIndex(index);
    }
  }
  return -1;
}

int VirtualTerminal::PcForeground(int row, int column) const { return PcForegroundOf(Style(row, column)); }

int VirtualTerminal::PcBackground(int row, int column) const { return PcBackgroundOf(Style(row, column)); }

// Under reverse video the colours swap places, but a default colour keeps its own meaning: the
// flag passed says where it came from. Default text reversed is thus black on light grey.
int VirtualTerminal::PcForegroundOf(const CellStyle& style) const {
  return style.reverse ? PcColourOf(style.background, true) : PcColourOf(style.foreground, false);
}

int VirtualTerminal::PcBackgroundOf(const CellStyle& style) const {
  return style.reverse ? PcColourOf(style.foreground, false) : PcColourOf(style.background, true);
}

// Asks the state layer, since the pen may have changed without a cell having been drawn with it.
CellStyle VirtualTerminal::Pen() const {
  const VTermState* state = vterm_obtain_state(vterm_);
  const auto attribute = [state](VTermAttr which) {
    VTermValue value{};
    vterm_state_get_penattr(state, which, &value);
    return value;
  };
  CellStyle style;
  style.foreground = ColourOf(attribute(VTERM_ATTR_FOREGROUND).color);
  style.background = ColourOf(attribute(VTERM_ATTR_BACKGROUND).color);
  style.bold = attribute(VTERM_ATTR_BOLD).boolean != 0;
  style.blink = attribute(VTERM_ATTR_BLINK).boolean != 0;
  style.reverse = attribute(VTERM_ATTR_REVERSE).boolean != 0;
  // libvterm holds underline as a number for its style, unlike the boolean attributes above.
  style.underline = attribute(VTERM_ATTR_UNDERLINE).number != 0;
  return style;
}

// The position is asked of libvterm, while visibility is what the property hook last recorded.
CursorView VirtualTerminal::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return CursorView{.row = position.row + 1, .column = position.col + 1, .visible = cursorVisible_};
}

// The styles lie row after row, so the one for (row, column) is at (row - 1) * columns_ + column -
// 1.
ScreenImage VirtualTerminal::Image() const {
  ScreenImage image;
  image.cursor = Cursor();
  for (int row = 1; row <= rows_; ++row) {
    image.lines.push_back(Line(row));
    for (int column = 1; column <= columns_; ++column) image.styles.push_back(Style(row, column));
  }
  return image;
}

}  // namespace basket::e2e

/*
 * Parses the text tmux prints for a pane into lines of characters and a style for each cell, and
 * its cursor line into a CursorView. ParseCapture splits the text into rows; ReadRow takes each
 * apart, handing escape sequences to ApplySgr and giving each character the style then in force.
 * That style is carried from row to row, so rows must be read in order. Whatever is not understood
 * ends in Refuse, which throws.
 */
#include "tmux_capture.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace basket::e2e {

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("tmux capture: " + what); }

// The whole text must be the number: "12x" is refused, and so is an empty text, which SgrCodes
// therefore handles itself.
int NumberIn(std::string_view text, std::string_view context) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Refuse("not a number: \"" + std::string(text) + "\" in " + std::string(context));
  return value;
}

// The parameters of one SGR sequence; an empty one counts as 0, as a terminal takes it.
std::vector<int> SgrCodes(std::string_view parameters) {
  // Colons would group values within one parameter, which the flat list of codes cannot express.
  if (parameters.find(':') != std::string_view::npos) Refuse("a sub-parameter in SGR " + std::string(parameters));
  std::vector<int> codes;
  // Leaves only after the piece behind the last ';', so "1;;31" gives 1, 0, 31 and an empty string
  // gives a single 0, a reset.
  for (std::size_t start = 0;;) {
    const std::size_t end = parameters.find(';', start);
    const std::string_view code = parameters.substr(start, end == std::string_view::npos ? end : end - start);
    codes.push_back(code.empty() ? 0 : NumberIn(code, "SGR " + std::string(parameters)));
    if (end == std::string_view::npos) return codes;
    start = end + 1;
  }
}

// 38 and 48 take a colour from the 256-colour palette (5;n) or by value (2;r;g;b).
std::size_t ReadExtendedColour(const std::vector<int>& codes, std::size_t at, TerminalColour& colour) {
  // Returns the index of the last code used, not the one after it, because the loop in ApplySgr
  // still adds one. For 38;5;196;1 starting at 0 it returns 2, and the loop goes on with the 1 as
  // bold.
  if (at + 2 < codes.size() && codes[at + 1] == 5) {
    colour = TerminalColour{.kind = TerminalColour::Kind::kIndexed, .index = codes[at + 2]};
    return at + 2;
  }
  if (at + 4 < codes.size() && codes[at + 1] == 2) {
    colour = TerminalColour{.kind = TerminalColour::Kind::kRgb,
                            .red = static_cast<std::uint8_t>(codes[at + 2]),
                            .green = static_cast<std::uint8_t>(codes[at + 3]),
                            .blue = static_cast<std::uint8_t>(codes[at + 4])};
    return at + 4;
  }
  Refuse("an incomplete extended colour");
}

TerminalColour Indexed(int index) { return TerminalColour{.kind = TerminalColour::Kind::kIndexed, .index = index}; }

// Codes act from left to right on the style as it stands, so 0;1;94 clears it, then sets bold and
// foreground 12. Codes without a branch, such as those that switch off a single attribute, are
// refused.
void ApplySgr(std::string_view parameters, CellStyle& style) {
  const std::vector<int> codes = SgrCodes(parameters);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      style = CellStyle{};
    } else if (code == 1) {
      style.bold = true;
    } else if (code == 4) {
      style.underline = true;
    } else if (code == 5) {
      style.blink = true;
    } else if (code == 7) {
      style.reverse = true;
    } else if (code >= 30 && code <= 37) {
      style.foreground = Indexed(code - 30);
    } else if (code >= 90 && code <= 97) {
      style.foreground = Indexed(code - 90 + 8);
    } else if (code == 39) {
      style.foreground = TerminalColour{};
    } else if (code >= 40 && code <= 47) {
      style.background = Indexed(code - 40);
    } else if (code >= 100 && code <= 107) {
      style.background = Indexed(code - 100 + 8);
    } else if (code == 49) {
      style.background = TerminalColour{};
    } else if (code == 38) {
      i = ReadExtendedColour(codes, i, style.foreground);
    } else if (code == 48) {
      i = ReadExtendedColour(codes, i, style.background);
    } else {
      Refuse("an attribute the tests do not follow: SGR " + std::to_string(code));
    }
  }
}

// The tests run from the highest lead byte down, so their order matters. What is left, 0x80 to
// 0xBF, can only continue a character and is refused as a start.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  Refuse("a broken UTF-8 sequence");
}

// One row of the capture into cells, the style running on from the row before
// (tmux prints only the changes from the cell before, across rows too).
void ReadRow(std::string_view row, int columns, CellStyle& style, ScreenImage& image) {
  std::string text;
  int cells = 0;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b') {
      const std::size_t end = row.find('m', i);
      // Anything between "[" and the next 'm' that is not a list of numbers is refused later, in
      // NumberIn.
      if (i + 1 >= row.size() || row[i + 1] != '[' || end == std::string_view::npos) {
        Refuse("an escape sequence other than SGR");
      }
      ApplySgr(row.substr(i + 2, end - i - 2), style);
      i = end + 1;
      continue;
    }
    const std::size_t length = Utf8Length(static_cast<unsigned char>(row[i]));
    if (i + length > row.size()) Refuse("a UTF-8 sequence cut short");
    text.append(row.substr(i, length));
    // One style for each character, never for an escape sequence: index n of the styles belongs to
    // the nth cell of the image.
    image.styles.push_back(style);
    ++cells;
    i += length;
  }
  if (cells > columns) Refuse("a row of " + std::to_string(cells) + " cells");
  for (; cells < columns; ++cells) {
    text += ' ';
    // The default style, not the running one: these cells were not printed, and the running style
    // must stay untouched for the next row.
    image.styles.push_back(CellStyle{});
  }
  image.lines.push_back(std::move(text));
}

}  // namespace

ScreenImage ParseCapture(std::string_view capture, int rows, int columns) {
  ScreenImage image;
  // Lives outside the loop because a row may begin in the colours the last one ended with.
  CellStyle style;
  while (!capture.empty()) {
    const std::size_t end = capture.find('\n');
    // Every row needs its '\n', the last too; an empty row is valid and becomes a row of blanks.
    if (end == std::string_view::npos) Refuse("a last row without its line end");
    ReadRow(capture.substr(0, end), columns, style, image);
    capture.remove_prefix(end + 1);
  }
  if (static_cast<int>(image.lines.size()) != rows) {
    Refuse(std::to_string(image.lines.size()) + " rows, not " + std::to_string(rows));
  }
  return image;
}

// Bytes of the form 10xxxxxx join the character before them, so '─', three bytes long, is one
// text.
std::vector<std::string> CellTextsOf(std::string_view line) {
  std::vector<std::string> texts;
  for (const char byte : line) {
    const bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    if (continues && !texts.empty()) {
      texts.back() += byte;
    } else {
      texts.emplace_back(1, byte);
    }
  }
  return texts;
}

// Reads the first three fields and ignores the rest, which lets TmuxSession::Read pass its longer
// status line.
CursorView ParseCursor(std::string_view line) {
  std::istringstream in{std::string(line)};
  int x = -1;
  int y = -1;
  int flag = -1;
  if (!(in >> x >> y >> flag) || x < 0 || y < 0 || (flag != 0 && flag != 1)) {
    Refuse("not a cursor: \"" + std::string(line) + "\"");
  }
  // tmux gives the column first and counts from 0: "5 2 1" is row 3, column 6, visible.
  return CursorView{.row = y + 1, .column = x + 1, .visible = flag == 1};
}

}  // namespace basket::e2e

#include "terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <system_error>

#include "base/cp437.h"
#include "base/letter_case.h"
#include "terminal/crash_restore.h"
#include "terminal/terminal_signals.h"

// curses.h defines function-like macros (erase, move, clear ...), so it comes
// last and stays out of the headers.
#include <curses.h>

namespace basket {

namespace {

// The colour map counts colours as curses does.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 && COLOR_BLUE == 4 &&
              COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

bool LocaleIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8" || codeset == "utf-8";
}

void RequireTerminal() {
  if (isatty(STDIN_FILENO) == 0) throw NotATerminal("standard input is not a terminal");
  if (isatty(STDOUT_FILENO) == 0) throw NotATerminal("standard output is not a terminal");
  RequireDrawableTerminal();
}

// What a terminal too small for the screen shows: its size, the size needed,
// and the way out. Curses wraps the lines on a narrow terminal.
std::string SizeNotice() {
  const auto size = [](int columns, int rows) { return std::to_string(columns) + " x " + std::to_string(rows); };
  return "This terminal is " + size(COLS, LINES) + "; Basketnavigator needs at least " +
         size(ScreenMemory::kColumns, ScreenMemory::kRows) + ".\nMake the window larger, or press Q to quit.";
}

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nothing more can be done for a terminal that has gone
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

KeyDecoder::Milliseconds Now() {
  return std::chrono::duration_cast<KeyDecoder::Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// How long poll() may sleep: for ever unless a sequence is unfinished.
int PollTimeout(std::optional<KeyDecoder::Milliseconds> deadline) {
  if (!deadline) return -1;
  const auto left = *deadline - Now();
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

attr_t AttributesOf(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

// The terminal's own line-drawing characters (they exist only once curses runs).
chtype LineCharacter(cp437::LineDrawing line) {
  using cp437::LineDrawing;
  switch (line) {
    case LineDrawing::kHorizontal: return ACS_HLINE;
    case LineDrawing::kVertical: return ACS_VLINE;
    case LineDrawing::kTopLeft: return ACS_ULCORNER;
    case LineDrawing::kTopRight: return ACS_URCORNER;
    case LineDrawing::kBottomLeft: return ACS_LLCORNER;
    case LineDrawing::kBottomRight: return ACS_LRCORNER;
    case LineDrawing::kLeftTee: return ACS_LTEE;
    case LineDrawing::kRightTee: return ACS_RTEE;
    case LineDrawing::kBottomTee: return ACS_BTEE;
    case LineDrawing::kTopTee: return ACS_TTEE;
    case LineDrawing::kCross: return ACS_PLUS;
    case LineDrawing::kNone: break;
  }
  return ' ';
}

chtype NarrowGlyph(std::uint8_t code) {
  const cp437::LineDrawing line = cp437::LineDrawingOf(code);
  if (line != cp437::LineDrawing::kNone) return LineCharacter(line);
  return static_cast<chtype>(static_cast<unsigned char>(cp437::AsciiOf(code)));
}

// endwin puts back the modes, the main screen, the cursor and the colours;
// `after` is sent once it has. A script that started the program shares its
// Ctrl-Z and stops at once, so the shell may own the terminal already; setting
// the modes from the background would then stop us half-way with SIGTTOU
// unless it is held off.
void GiveTerminalBack(std::string_view after = {}) {
  sigset_t terminalOutput{};
  sigset_t previousMask{};
  sigemptyset(&terminalOutput);
  sigaddset(&terminalOutput, SIGTTOU);
  sigprocmask(SIG_BLOCK, &terminalOutput, &previousMask);
  endwin();
  WriteToTerminal(after);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

}  // namespace

TerminalBackend::TerminalBackend(std::uint8_t restingAttribute) : utf8_(LocaleIsUtf8()) {
  RequireTerminal();
  try {
    WatchSignals();
    OpenScreen();
    ArmForCrash();
    SetModes();
    SetUpColours(restingAttribute);
  } catch (...) {
    Stop();
    throw;
  }
}

TerminalBackend::~TerminalBackend() { Stop(); }

void TerminalBackend::Stop() { undo_.Unwind(); }

// The handlers go in before curses starts, so that curses leaves these signals
// to us instead of installing its own.
void TerminalBackend::WatchSignals() {
  wakeFd_ = StartWatchingSignals();
  undo_.Push([] { StopWatchingSignals(); });
}

void TerminalBackend::OpenScreen() {
  if (tcgetattr(STDOUT_FILENO, &foundModes_) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw NotATerminal("the terminal cannot be set up");
  undo_.Push([screen] {
    GiveTerminalBack(ClearingForTheShell(LINES));
    delscreen(screen);
  });
}

void TerminalBackend::SetModes() {
  cbreak();
  noecho();
  nonl();
  // Keys are decoded here from the raw bytes, never by curses.
  keypad(stdscr, FALSE);
  // meta() is not called: it would turn on the terminal's 8-bit meta mode
  // (smm), which endwin never turns off, and keys are read as raw bytes anyway.
  // A screen is always sent whole, even when keys are already waiting.
  typeahead(-1);
}

// One loop over the attributes sets every pair from the same function that
// draws the cells.
void TerminalBackend::SetUpColours(std::uint8_t restingAttribute) {
  if (!has_colors() || start_color() == ERR) return;
  colours_ = ChooseColourModel(true, COLORS, COLOR_PAIRS, restingAttribute);
  if (colours_.depth == ColourDepth::kNone) return;
  const CellStyle resting = StyleOf(colours_.restingAttribute, colours_);
  if (assume_default_colors(resting.foreground, resting.background) == ERR) {
    colours_.restingAttribute = kLightGreyOnBlack;  // pair 0 stays curses' white on black
  }
  for (int attribute = 0; attribute < kColourAttributes; ++attribute) {
    const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), colours_);
    if (style.pair != 0) init_pair(style.pair, style.foreground, style.background);
  }
}

// As soon as curses has the terminal, before any mode is changed.
void TerminalBackend::ArmForCrash() {
  ArmCrashRestore(STDOUT_FILENO, foundModes_, RestoringAfterCrash(LINES));
  undo_.Push([] { DisarmCrashRestore(); });
}

std::uint8_t TerminalBackend::ReadKey(const ScreenMemory& screen, const CursorState& cursor) {
  if (undo_.Empty()) throw std::logic_error("the terminal has been given back");
  if (pendingScanCode_) {
    const std::uint8_t scanCode = *pendingScanCode_;
    pendingScanCode_.reset();
    return scanCode;
  }
  for (;;) {
    HandleSignals();
    Show(screen, cursor);
    if (const std::optional<std::uint8_t> key = NextKey()) return *key;
    WaitForInput();
  }
}

void TerminalBackend::Beep() {
  if (!undo_.Empty()) beep();
}

void TerminalBackend::HandleSignals() {
  const SignalEvents events = TakeSignalEvents();
  if (events.ending != 0) throw EndedBySignal(events.ending);
  if (events.suspend) Suspend();
  if (events.suspend || events.resize) FollowTerminalSize();
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped.
// Curses takes it again (modes, alternate screen) at the next update, also
// where the stop was let go.
void TerminalBackend::Suspend() {
  GiveTerminalBack();
  StopLikeAJob();
}

// After a resize or a resume the whole screen is sent again: the terminal may
// have been cleared or reflowed meanwhile.
void TerminalBackend::FollowTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  ChangeCrashRestoreBytes(RestoringAfterCrash(LINES));
  erase();
  clearok(curscr, TRUE);
}

bool TerminalBackend::TerminalTooSmall() const {
  return LINES < ScreenMemory::kRows || COLS < ScreenMemory::kColumns;
}

void TerminalBackend::Show(const ScreenMemory& screen, const CursorState& cursor) {
  if (TerminalTooSmall()) {
    ShowSizeNotice();
    return;
  }
  // Hidden before drawing and shown after, so the cursor is never seen
  // running across the screen.
  if (!cursor.visible) curs_set(0);
  PaintCells(screen);
  move(cursor.row - 1, cursor.column - 1);
  wnoutrefresh(stdscr);
  doupdate();
  if (cursor.visible) curs_set(1);
}

void TerminalBackend::ShowSizeNotice() {
  curs_set(0);
  erase();
  mvaddstr(0, 0, SizeNotice().c_str());
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::PaintCells(const ScreenMemory& screen) {
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
      PaintCell(column, row, screen.At(column, row));
    }
  }
}

void TerminalBackend::PaintCell(int column, int row, Cell cell) {
  const CellStyle style = StyleOf(cell.attribute, colours_);
  const attr_t attributes = AttributesOf(style);
  if (utf8_) {
    const std::array<wchar_t, 2> text{static_cast<wchar_t>(cp437::ToUnicode(cell.character)), L'\0'};
    cchar_t glyph{};
    setcchar(&glyph, text.data(), attributes, style.pair, nullptr);
    mvadd_wch(row - 1, column - 1, &glyph);
  } else {
    mvaddch(row - 1, column - 1, NarrowGlyph(cell.character) | attributes | COLOR_PAIR(style.pair));
  }
}

std::optional<std::uint8_t> TerminalBackend::NextKey() {
  while (decoder_.HasKey()) {
    const DecodedKey key = decoder_.TakeKey();
    if (TerminalTooSmall()) {
      if (key.kind == DecodedKey::Kind::kCharacter && UpCase(key.code) == 'Q') throw QuitAtSizeNotice();
      continue;  // typed blind: the program is not on screen
    }
    switch (key.kind) {
      case DecodedKey::Kind::kCharacter:
        return key.code;
      case DecodedKey::Kind::kExtended:
        pendingScanCode_ = key.code;
        return key::kExtended;
      case DecodedKey::Kind::kUntypable:
        Beep();
        break;
    }
  }
  return std::nullopt;
}

// Sleeps until a key byte or a signal arrives, or an unfinished sequence has
// waited long enough.
void TerminalBackend::WaitForInput() {
  std::array<pollfd, 2> sources{{{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
  const int ready = poll(sources.data(), sources.size(), PollTimeout(decoder_.Deadline()));
  if (ready < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "waiting for a key");
  }
  if (ready == 0) {
    decoder_.Expire(Now());
    return;
  }
  // A signal's wake-up is taken by HandleSignals on the next round.
  if (sources[0].revents != 0) ReadInput();
}

void TerminalBackend::ReadInput() {
  std::array<std::uint8_t, 256> bytes{};
  const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) throw EndedBySignal(SIGHUP);  // the terminal has gone away
  const KeyDecoder::Milliseconds now = Now();
  for (ssize_t i = 0; i < count; ++i) decoder_.Feed(bytes[static_cast<std::size_t>(i)], now);
}

}  // namespace basket

#include "terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "base/letter_case.h"
#include "terminal/crash_restore.h"
#include "terminal/signals_held.h"
#include "terminal/terminal_signals.h"

namespace basket {

namespace {

bool LocaleIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8" || codeset == "utf-8";
}

TerminalCapabilities RequireTerminal() {
  if (isatty(STDIN_FILENO) == 0) throw NotATerminal("standard input is not a terminal");
  if (isatty(STDOUT_FILENO) == 0) throw NotATerminal("standard output is not a terminal");
  return RequireDrawableTerminal();
}

// What a terminal too small for the screen shows: its size, the size needed,
// and the way out. Before the program's first screen, Q leaves; once the user
// is at work, a typed key may be meant for the screen that is hidden, so only
// Ctrl-C ends the program, and the notice says what that costs.
std::string SizeNoticeText(int columns, int rows, bool atWork) {
  const auto size = [](int across, int down) { return std::to_string(across) + " x " + std::to_string(down); };
  const std::string needed = "This terminal is " + size(columns, rows) + "; Basketnavigator needs at least " +
                             size(ScreenMemory::kColumns, ScreenMemory::kRows) + ".\n";
  if (!atWork) return needed + "Make the window larger, or press Q to quit.";
  return needed +
         "Make the window larger to go on; keys typed meanwhile are dropped.\n"
         "Ctrl-C quits, and what was typed and not saved is then lost.";
}

// The environment variable's value as a number above 0; none for anything else.
std::optional<int> PositiveNumberIn(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return std::nullopt;
  int number = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, number);
  if (error != std::errc() || stop != end || number <= 0) return std::nullopt;
  return number;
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

// Sends the bytes whole. A terminal that has gone takes nothing more; the
// next read of the keyboard finds it gone. A write that an ending signal
// interrupts (a terminal held by Ctrl-S) ends the program there, or, while the
// terminal is given back, where nothing may throw, ends the write.
enum class OnEndingSignal : std::uint8_t { kEndTheProgram, kEndTheWrite };

void WriteToTerminal(std::string_view bytes, OnEndingSignal onEnding = OnEndingSignal::kEndTheProgram) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      if (PendingEndingSignal() == 0) continue;
      if (onEnding == OnEndingSignal::kEndTheWrite) return;
      EndIfSignalled();
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{STDOUT_FILENO, POLLOUT, 0};
      poll(&writable, 1, -1);
    } else {
      return;
    }
  }
}

// The bytes the terminal has sent that wait in the kernel to be read.
std::size_t BytesWaiting() {
  int count = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

// Reads and forgets that many bytes of input, never waiting for more: a
// terminal that has gone meanwhile is found by the next wait for a key.
void DiscardInput(std::size_t count) {
  std::array<std::uint8_t, 256> bytes{};
  while (count > 0) {
    pollfd readable{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&readable, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    const ssize_t got = read(STDIN_FILENO, bytes.data(), std::min(count, bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    count -= static_cast<std::size_t>(got);
  }
}

// A script that started the program shares its Ctrl-Z and stops at once, so the
// shell may own the terminal already; setting the modes from the background
// would then stop us half-way with SIGTTOU unless it is held off.
constexpr std::array kTerminalOutputStop{SIGTTOU};

}  // namespace

TerminalBackend::TerminalBackend() : utf8_(LocaleIsUtf8()), capabilities_(RequireTerminal()) {
  writer_.emplace(capabilities_, utf8_);
  try {
    WatchSignals();
    TakeTerminal();
  } catch (...) {
    Stop();
    throw;
  }
}

TerminalBackend::~TerminalBackend() { Stop(); }

void TerminalBackend::Stop() { undo_.Unwind(); }

// The handlers go in before anything else, so that a signal during the set-up
// is not lost.
void TerminalBackend::WatchSignals() {
  wakeFd_ = StartWatchingSignals();
  undo_.Push([] { StopWatchingSignals(); });
}

void TerminalBackend::TakeTerminal() {
  if (tcgetattr(STDOUT_FILENO, &foundModes_) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  FollowTerminalSize();
  ArmForCrash();
  EnterProgramModes();
  undo_.Push([this] { GiveTerminalBack(); });
}

// The screen itself is taken with the first frame, in its write.
void TerminalBackend::EnterProgramModes() {
  termios modes = foundModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG;
  // Enter arrives as CR and Ctrl-J as LF, as the keys are.
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  // The frame's bytes reach the terminal as written: a line feed only moves down.
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  const SignalsHeld held{kTerminalOutputStop};
  if (tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "setting the terminal modes");
  }
  drawn_ = false;
}

std::string TerminalBackend::TakingOverBytes() const {
  std::string bytes = capabilities_.enterAlternateScreen + capabilities_.exitInsertMode;
  if (!capabilities_.scrollRegion.empty()) bytes += Expand(capabilities_.scrollRegion, 0, size_.rows - 1);
  if (!utf8_) bytes += capabilities_.enableLineDrawing;
  return bytes;
}

// The modes are set at once, not after the output has drained: bytes already
// written have had their output processing, and a terminal held by Ctrl-S
// would otherwise keep the program from ending.
void TerminalBackend::GiveTerminalBack() {
  const SignalsHeld held{kTerminalOutputStop};
  if (drawn_) WriteToTerminal(GivingBackBytes(capabilities_, size_.rows), OnEndingSignal::kEndTheWrite);
  drawn_ = false;
  tcsetattr(STDOUT_FILENO, TCSANOW, &foundModes_);
}

// As soon as the modes to give back are known, before any mode is changed.
void TerminalBackend::ArmForCrash() {
  ArmCrashRestore(STDOUT_FILENO, foundModes_, GivingBackBytes(capabilities_, size_.rows));
  undo_.Push([] { DisarmCrashRestore(); });
}

void TerminalBackend::ExpectTerminalHeld() const {
  if (undo_.Empty()) throw std::logic_error("the terminal has been given back");
}

std::uint8_t TerminalBackend::ReadKey(const ScreenMemory& screen, const CursorState& cursor) {
  ExpectTerminalHeld();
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

// Everything the terminal sent before the frame is type-ahead, and everything
// after it may be the answer, however soon it comes: a script answers within
// microseconds of the paint. So the bytes in the kernel are counted before the
// frame goes out and just as many are dropped after it, where flushing the
// kernel's queue after the write could take a quick answer with it. The
// program asks the terminal nothing (its size comes from the kernel), so no
// reply it waits for can be among the bytes dropped.
void TerminalBackend::DropTypeAhead(const ScreenMemory& screen, const CursorState& cursor) {
  ExpectTerminalHeld();
  HandleSignals();
  const std::size_t typedAhead = BytesWaiting();
  Show(screen, cursor);
  DiscardInput(typedAhead);
  decoder_.Drop();
  pendingScanCode_.reset();
}

void TerminalBackend::Paint(const ScreenMemory& screen, const CursorState& cursor) {
  ExpectTerminalHeld();
  HandleSignals();
  Show(screen, cursor);
}

void TerminalBackend::Beep() {
  if (!undo_.Empty()) WriteToTerminal(capabilities_.audibleBell);
}

void TerminalBackend::HandleSignals() {
  const SignalEvents events = TakeSignalEvents();
  if (events.ending != 0) throw EndedBySignal(events.ending);
  if (events.suspend) Suspend();
  if (events.suspend || events.resize) {
    FollowTerminalSize();
    ChangeCrashRestoreBytes(GivingBackBytes(capabilities_, size_.rows));
  }
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped, and
// the program takes it again once continued (also where the stop was let go).
void TerminalBackend::Suspend() {
  GiveTerminalBack();
  StopLikeAJob();
  EnterProgramModes();
}

// After a resize or a resume the whole screen is sent again: the terminal may
// have been cleared or reflowed meanwhile.
void TerminalBackend::FollowTerminalSize() {
  size_ = MeasureTerminal();
  writer_->Forget(size_.rows, size_.columns);
}

// The size the terminal reports; LINES and COLUMNS, where set, in its place, as
// for every program on the terminal description library; then the size its
// description gives; then the screen's own.
TerminalBackend::Size TerminalBackend::MeasureTerminal() const {
  Size measured;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) measured = Size{size.ws_row, size.ws_col};
  measured.rows = PositiveNumberIn("LINES").value_or(measured.rows);
  measured.columns = PositiveNumberIn("COLUMNS").value_or(measured.columns);
  if (measured.rows <= 0 || measured.columns <= 0) measured = {capabilities_.describedRows, capabilities_.describedColumns};
  if (measured.rows <= 0 || measured.columns <= 0) measured = {ScreenMemory::kRows, ScreenMemory::kColumns};
  return measured;
}

bool TerminalBackend::TerminalTooSmall() const {
  return size_.rows < ScreenMemory::kRows || size_.columns < ScreenMemory::kColumns;
}

void TerminalBackend::Show(const ScreenMemory& screen, const CursorState& cursor) {
  frame_ = drawn_ ? std::string() : TakingOverBytes();
  if (TerminalTooSmall()) {
    writer_->Compose(SizeNotice(), CursorState{.column = 1, .row = 1, .visible = false}, frame_);
  } else {
    writer_->Compose(screen, cursor, frame_);
    programShown_ = true;
  }
  if (frame_.empty()) return;
  WriteToTerminal(frame_);
  drawn_ = true;
}

// The notice, in the screen's own colours, its lines wrapped at the
// terminal's width.
ScreenMemory TerminalBackend::SizeNotice() const {
  ScreenMemory notice;
  const int width = std::clamp(size_.columns, 1, ScreenMemory::kColumns);
  int row = 1;
  int column = 1;
  for (const char character : SizeNoticeText(size_.columns, size_.rows, programShown_)) {
    if (character == '\n' || column > width) {
      ++row;
      column = 1;
    }
    if (character == '\n') continue;
    notice.Put(column++, row, Cell{static_cast<std::uint8_t>(character), kLightGreyOnBlack});
  }
  return notice;
}

std::optional<std::uint8_t> TerminalBackend::NextKey() {
  while (decoder_.HasKey()) {
    const DecodedKey key = decoder_.TakeKey();
    if (TerminalTooSmall()) {
      const bool quits = !programShown_ && key.kind == DecodedKey::Kind::kCharacter && UpCase(key.code) == 'Q';
      if (quits) throw QuitAtSizeNotice();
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

#include "terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "terminal/colour_map.h"
#include "terminal/terminal_signals.h"

namespace basket {

namespace {

constexpr std::string_view kSizeNotice = "Please make the terminal at least 80 x 25";

bool LocaleIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8" || codeset == "utf-8";
}

void RequireTerminal() {
  if (isatty(STDIN_FILENO) == 0) throw NotATerminal("standard input is not a terminal");
  if (isatty(STDOUT_FILENO) == 0) throw NotATerminal("standard output is not a terminal");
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

ColourModel ColourModelOf(const TerminalCapabilities& capabilities) {
  const bool hasColours = capabilities.colours > 0 && capabilities.colourPairs > 0 &&
                          !capabilities.setForeground.empty() && !capabilities.setBackground.empty();
  return ChooseColourModel(hasColours, capabilities.colours, capabilities.colourPairs);
}

// Sends the bytes whole. A terminal that has gone takes nothing more; the
// next read of the keyboard finds it gone.
void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{STDOUT_FILENO, POLLOUT, 0};
      poll(&writable, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return;
    }
  }
}

// A script that started the program shares its Ctrl-Z and stops at once, so the
// shell may own the terminal already; setting the modes from the background
// would then stop us half-way with SIGTTOU unless it is held off.
class TerminalOutputHeld {
 public:
  TerminalOutputHeld() {
    sigset_t terminalOutput{};
    sigemptyset(&terminalOutput);
    sigaddset(&terminalOutput, SIGTTOU);
    sigprocmask(SIG_BLOCK, &terminalOutput, &previousMask_);
  }
  ~TerminalOutputHeld() { sigprocmask(SIG_SETMASK, &previousMask_, nullptr); }
  TerminalOutputHeld(const TerminalOutputHeld&) = delete;
  TerminalOutputHeld& operator=(const TerminalOutputHeld&) = delete;

 private:
  sigset_t previousMask_{};
};

}  // namespace

EndedBySignal::EndedBySignal(int signal)
    : std::runtime_error("ended by signal " + std::to_string(signal)), signal_(signal) {}

TerminalBackend::TerminalBackend() : utf8_(LocaleIsUtf8()) {
  RequireTerminal();
  try {
    WatchSignals();
    ReadDescription();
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

void TerminalBackend::ReadDescription() {
  if (!SetUpDescription(STDOUT_FILENO)) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') throw NotATerminal("the terminal type is not set (TERM)");
    throw NotATerminal("the terminal type \"" + std::string(type) + "\" is not known");
  }
  undo_.Push([] { ReleaseDescription(); });
  capabilities_ = ReadCapabilities();
  writer_.emplace(capabilities_, utf8_, ColourModelOf(capabilities_));
}

void TerminalBackend::TakeTerminal() {
  if (tcgetattr(STDIN_FILENO, &foundModes_) != 0) {
    throw std::system_error(errno, std::generic_category(), "reading the terminal modes");
  }
  EnterProgramModes();
  undo_.Push([this] { GiveTerminalBack(); });
  FollowTerminalSize();
}

// The alternate screen and the line-drawing set are taken with the first
// frame, in its write.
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
  const TerminalOutputHeld held;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "setting the terminal modes");
  }
  takingOver_ = capabilities_.enterAlternateScreen;
  if (!utf8_) takingOver_ += capabilities_.enableLineDrawing;
  drawn_ = false;
}

void TerminalBackend::GiveTerminalBack() {
  const TerminalOutputHeld held;
  if (drawn_) WriteToTerminal(GivingBackBytes());
  drawn_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &foundModes_);
}

// Colours and attributes off, the cursor shown, and the main screen back; a
// terminal without an alternate screen is cleared instead, with the cursor on
// its last row, so that the shell's prompt comes on a clean screen.
std::string TerminalBackend::GivingBackBytes() const {
  std::string bytes = capabilities_.exitAttributes;
  if (capabilities_.exitAttributes.find(capabilities_.exitLineDrawing) == std::string::npos) {
    bytes += capabilities_.exitLineDrawing;
  }
  bytes += capabilities_.cursorNormal;
  if (!capabilities_.enterAlternateScreen.empty()) {
    bytes += capabilities_.exitAlternateScreen;
  } else {
    bytes += capabilities_.clearScreen;
    bytes += Expand(capabilities_.cursorAddress, size_.rows - 1, 0);
  }
  return bytes;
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
  if (!undo_.Empty()) WriteToTerminal(capabilities_.audibleBell);
}

void TerminalBackend::HandleSignals() {
  const SignalEvents events = TakeSignalEvents();
  if (events.ending != 0) throw EndedBySignal(events.ending);
  if (events.suspend) Suspend();
  if (events.suspend || events.resize) FollowTerminalSize();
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

TerminalBackend::Size TerminalBackend::MeasureTerminal() const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return Size{size.ws_row, size.ws_col};
  }
  if (capabilities_.describedRows > 0 && capabilities_.describedColumns > 0) {
    return Size{capabilities_.describedRows, capabilities_.describedColumns};
  }
  return Size{ScreenMemory::kRows, ScreenMemory::kColumns};
}

bool TerminalBackend::TerminalTooSmall() const {
  return size_.rows < ScreenMemory::kRows || size_.columns < ScreenMemory::kColumns;
}

void TerminalBackend::Show(const ScreenMemory& screen, const CursorState& cursor) {
  frame_ = drawn_ ? std::string() : takingOver_;
  if (TerminalTooSmall()) {
    writer_->Compose(SizeNotice(), CursorState{.column = 1, .row = 1, .visible = false}, frame_);
  } else {
    writer_->Compose(screen, cursor, frame_);
  }
  if (frame_.empty()) return;
  WriteToTerminal(frame_);
  drawn_ = true;
}

// The notice, in the screen's own colours, wrapped at the terminal's width.
ScreenMemory TerminalBackend::SizeNotice() const {
  ScreenMemory notice;
  const int width = std::clamp(size_.columns, 1, ScreenMemory::kColumns);
  for (std::size_t i = 0; i < kSizeNotice.size(); ++i) {
    const int at = static_cast<int>(i);
    notice.Put(at % width + 1, at / width + 1, Cell{static_cast<std::uint8_t>(kSizeNotice[i]), kLightGreyOnBlack});
  }
  return notice;
}

std::optional<std::uint8_t> TerminalBackend::NextKey() {
  while (decoder_.HasKey()) {
    const DecodedKey key = decoder_.TakeKey();
    if (TerminalTooSmall()) continue;  // typed blind: the program is not on screen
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

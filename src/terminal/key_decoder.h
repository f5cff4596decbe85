#pragma once
// Turns the bytes a terminal sends for the keyboard into PC keys. It is a pure
// function of the bytes and the times they arrived, so the Esc-versus-sequence
// timing is tested without a terminal.
//
// What comes out: characters in code page 437 (typed UTF-8 goes through the
// code page table), Enter 13 for CR or LF, Backspace 8 for DEL or BS, Tab 9,
// Esc 27; the cursor and function keys as PC scan codes, from the forms the
// xterm, VT220 and rxvt families and the Linux console send (CSI and SS3, with
// or without modifier parameters, which are ignored). Other control bytes are
// Ctrl with a letter, 1 to 26, as on the PC. A typed character that has no
// place in the code page comes out as untypable, so the caller can beep.
// Everything else is dropped: unknown or broken sequences, invalid UTF-8,
// NUL, and Alt chords (ESC and a key together), for which the program has no
// use. So are the terminal's replies to queries, which another program may
// have sent: reports with private parameters (device attributes), mode
// reports, cursor position reports (except on the first row, where one looks
// exactly like F3 with modifiers), and control strings (DCS, OSC, APC, PM and
// SOS, up to ST or BEL). The bytes are always read as UTF-8, whatever the
// locale: that is what terminals send today, and invalid input is dropped
// anyway.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/utf8.h"

namespace basket {

struct DecodedKey {
  enum class Kind : std::uint8_t {
    kCharacter,  // code is the CP437 character, never 0
    kExtended,   // code is the scan code (a value from namespace scan)
    kUntypable,  // a typed character code page 437 lacks, or the glyph of a
                 // control code (which would act as that key); code is 0
  };
  Kind kind = Kind::kCharacter;
  std::uint8_t code = 0;
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
 public:
  using Milliseconds = std::chrono::milliseconds;

  // An ESC followed by nothing for this long is the Esc key, and an unfinished
  // sequence is dropped. A terminal writes a whole sequence at once, so its
  // bytes arrive together; nobody types Esc and the next key this close.
  static constexpr Milliseconds kEscapeDelay{25};

  // A byte that arrived at `now`, on any clock that never goes back.
  void Feed(std::uint8_t byte, Milliseconds now);
  // Nothing more arrived by `now`.
  void Expire(Milliseconds now);
  // When Expire will have something to do if no byte comes first; none while
  // no sequence is unfinished, so a caller can wait without a timeout.
  [[nodiscard]] std::optional<Milliseconds> Deadline() const;

  // Forgets every key decoded and not taken, and the sequence or character
  // half received: the next byte is read as if it were the first.
  void Drop();

  [[nodiscard]] bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; only when HasKey().
  DecodedKey TakeKey();

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,              // ESC seen
    kControlSequence,     // ESC [
    kSingleShift,         // ESC O
    kConsoleFunctionKey,  // ESC [ [ (the Linux console's F1-F5)
    kControlString,       // ESC P, ESC ], ESC _, ESC ^ or ESC X, to its end
    kUtf8,                // inside a multi-byte character
  };

  void OnGround(std::uint8_t byte);
  void AfterEscape(std::uint8_t byte);
  void InSequence(std::uint8_t byte);
  void AfterConsoleBracket(std::uint8_t byte);
  void InControlString(std::uint8_t byte);
  void StartUtf8(std::uint8_t byte);
  void InUtf8(std::uint8_t byte);
  void EnterSequence(State state);
  void FinishSequence(std::uint8_t finalByte);
  // A sequence or character broken by `byte`: drop what came before and let
  // the byte start afresh.
  void Abandon(std::uint8_t byte);
  [[nodiscard]] std::optional<std::uint8_t> ScanCodeOfSequence(std::uint8_t finalByte) const;

  void EmitCharacter(std::uint8_t code);
  void EmitExtended(std::uint8_t scanCode);
  void EmitTyped(char32_t character);

  std::deque<DecodedKey> keys_;
  State state_ = State::kGround;
  Milliseconds lastByte_{0};
  // Parameter bytes of the sequence being read, kept only up to a bound.
  std::string parameters_;
  bool parametersOverflowed_ = false;
  bool hasIntermediate_ = false;
  // The multi-byte character being read.
  Utf8Decoder utf8_;
};

}  // namespace basket

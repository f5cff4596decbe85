#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "base/line_end.h"
#include "console/backend.h"

namespace basket {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kBackspaceByte = 0x08;

// No key sends more parameter bytes than this ("1;5" and the like); a longer
// run is read to its end and dropped.
constexpr std::size_t kMaxParameterBytes = 16;

constexpr std::uint8_t FunctionKey(int n) { return static_cast<std::uint8_t>(scan::kF1 + n - 1); }

struct LetterKey {
  char finalByte;
  std::uint8_t scanCode;
};

// Keys named by the final letter of CSI or SS3 (xterm, VT100 cursor keys in
// either mode, and xterm's F1-F4, "ESC O P" or with modifiers "ESC [ 1 ; 2 P").
constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', scan::kUp},
    {'B', scan::kDown},
    {'C', scan::kRight},
    {'D', scan::kLeft},
    {'H', scan::kHome},
    {'F', scan::kEnd},
    {'P', FunctionKey(1)},
    {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)},
    {'S', FunctionKey(4)},
}};

struct NumberedKey {
  int number;
  std::uint8_t scanCode;
};

// Keys named by number in "ESC [ n ~" (VT220, xterm, the Linux console; rxvt
// ends modified forms with ^ @ $ instead of ~).
constexpr std::array<NumberedKey, 18> kNumberedKeys{{
    {1, scan::kHome},  // VT220 Find, the Linux console's Home
    {2, scan::kInsert},
    {3, scan::kDelete},
    {4, scan::kEnd},  // VT220 Select, the Linux console's End
    {5, scan::kPageUp},
    {6, scan::kPageDown},
    {7, scan::kHome},  // rxvt
    {8, scan::kEnd},   // rxvt
    {11, FunctionKey(1)},
    {12, FunctionKey(2)},
    {13, FunctionKey(3)},
    {14, FunctionKey(4)},
    {15, FunctionKey(5)},
    {17, FunctionKey(6)},  // 16 was never assigned
    {18, FunctionKey(7)},
    {19, FunctionKey(8)},
    {20, FunctionKey(9)},
    {21, FunctionKey(10)},
}};

bool IsParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsNumberedKeyEnd(std::uint8_t byte) { return byte == '~' || byte == '^' || byte == '@' || byte == '$'; }

// What ESC and this byte begin: a control string, which a terminal's replies
// to some queries are (DCS, OSC, APC, PM, SOS).
bool OpensControlString(std::uint8_t byte) {
  return byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X';
}

// Parameters that open with < = > ? are private replies, not keys.
bool IsPrivate(const std::string& parameters) {
  return !parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?';
}

bool IsOneNumber(const std::string& parameters) {
  return !parameters.empty() && std::all_of(parameters.begin(), parameters.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
}

// rxvt's '$' follows a key's number alone ("3$"); after anything else it is
// the intermediate byte of a mode report (CSI ? 2004 ; 2 $ y), not a key.
bool EndsNumberedKey(std::uint8_t byte, const std::string& parameters) {
  return IsNumberedKeyEnd(byte) && (byte != '$' || IsOneNumber(parameters));
}

// A letter key with modifiers comes as CSI 1 ; modifier and the letter. A
// cursor position report, CSI row ; column R, looks like F3 so; it is one
// wherever its first number is not 1.
bool IsLetterKeyForm(const std::string& parameters) {
  return parameters.find(';') == std::string::npos || parameters.starts_with("1;");
}

// The number before the first separator; none when it is missing or longer
// than any key number.
std::optional<int> FirstParameter(const std::string& parameters) {
  constexpr std::size_t kMaxDigits = 3;
  int value = 0;
  std::size_t digits = 0;
  for (; digits < parameters.size() && parameters[digits] >= '0' && parameters[digits] <= '9'; ++digits) {
    if (digits == kMaxDigits) return std::nullopt;
    value = value * 10 + (parameters[digits] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> LetterKeyScanCode(std::uint8_t finalByte) {
  const auto found = std::find_if(kLetterKeys.begin(), kLetterKeys.end(),
                                  [finalByte](const LetterKey& k) { return k.finalByte == finalByte; });
  if (found == kLetterKeys.end()) return std::nullopt;
  return found->scanCode;
}

std::optional<std::uint8_t> NumberedKeyScanCode(std::optional<int> number) {
  if (!number) return std::nullopt;
  const auto found = std::find_if(kNumberedKeys.begin(), kNumberedKeys.end(),
                                  [number](const NumberedKey& k) { return k.number == *number; });
  if (found == kNumberedKeys.end()) return std::nullopt;
  return found->scanCode;
}

}  // namespace

void KeyDecoder::Feed(std::uint8_t byte, Milliseconds now) {
  Expire(now);
  lastByte_ = now;
  switch (state_) {
    case State::kGround:
      OnGround(byte);
      return;
    case State::kEscape:
      AfterEscape(byte);
      return;
    case State::kControlSequence:
    case State::kSingleShift:
      InSequence(byte);
      return;
    case State::kConsoleFunctionKey:
      AfterConsoleBracket(byte);
      return;
    case State::kControlString:
      InControlString(byte);
      return;
    case State::kUtf8:
      InUtf8(byte);
      return;
  }
}

void KeyDecoder::Expire(Milliseconds now) {
  if (state_ == State::kGround || now - lastByte_ < kEscapeDelay) return;
  if (state_ == State::kEscape) EmitCharacter(key::kEscape);
  state_ = State::kGround;
  // A character cut off here is forgotten, or the next one typed would be
  // taken for its continuation and lost.
  utf8_ = Utf8Decoder();
}

std::optional<KeyDecoder::Milliseconds> KeyDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return lastByte_ + kEscapeDelay;
}

void KeyDecoder::Drop() { *this = KeyDecoder(); }

DecodedKey KeyDecoder::TakeKey() {
  const DecodedKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::OnGround(std::uint8_t byte) {
  switch (byte) {
    case kEsc:
      state_ = State::kEscape;
      return;
    case kCarriageReturn:
    case kLineFeed:
      EmitCharacter(key::kEnter);
      return;
    case kDelete:
    case kBackspaceByte:
      EmitCharacter(key::kBackspace);
      return;
    case 0:
      return;  // Ctrl-Space; a lone 0 would read as the start of an extended key
    default:
      break;
  }
  // Other control bytes are Ctrl with a letter, which the PC keyboard also
  // gives as the bytes 1 to 26.
  if (byte < 0x80) {
    EmitCharacter(byte);
  } else {
    StartUtf8(byte);
  }
}

void KeyDecoder::AfterEscape(std::uint8_t byte) {
  switch (byte) {
    case '[':
      EnterSequence(State::kControlSequence);
      return;
    case 'O':
      EnterSequence(State::kSingleShift);
      return;
    case kEsc:
      // The first ESC was Alt on the second; the second may begin a sequence
      // (some terminals send Alt with an arrow as ESC ESC [ A).
      return;
    default:
      // An Alt chord is dropped with its key. Alt with one of the letters
      // that open a control string reads as one, but a key typed after it
      // comes later than the escape delay, and ends it.
      state_ = OpensControlString(byte) ? State::kControlString : State::kGround;
      return;
  }
}

void KeyDecoder::EnterSequence(State state) {
  state_ = state;
  parameters_.clear();
  parametersOverflowed_ = false;
  hasIntermediate_ = false;
}

void KeyDecoder::InSequence(std::uint8_t byte) {
  const bool controlSequence = state_ == State::kControlSequence;
  if (controlSequence && byte == '[' && parameters_.empty() && !hasIntermediate_) {
    state_ = State::kConsoleFunctionKey;
  } else if (IsParameterByte(byte) && !hasIntermediate_) {
    if (parameters_.size() < kMaxParameterBytes) {
      parameters_.push_back(static_cast<char>(byte));
    } else {
      parametersOverflowed_ = true;
    }
  } else if (controlSequence && EndsNumberedKey(byte, parameters_) && !hasIntermediate_) {
    FinishSequence(byte);  // rxvt's '$' would otherwise be read as an intermediate
  } else if (IsIntermediateByte(byte)) {
    hasIntermediate_ = true;
  } else if (IsFinalByte(byte)) {
    FinishSequence(byte);
  } else {
    Abandon(byte);
  }
}

void KeyDecoder::AfterConsoleBracket(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'E') {
    EmitExtended(FunctionKey(byte - 'A' + 1));
    state_ = State::kGround;
  } else if (IsFinalByte(byte)) {
    state_ = State::kGround;  // not a key the console sends this way
  } else {
    Abandon(byte);
  }
}

// The string's content is dropped as it comes. ESC ends it: with a backslash
// that is the string's own end (ST), dropped as an Alt chord is; a sequence
// that follows the ESC instead is read as usual.
void KeyDecoder::InControlString(std::uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte == kBell) {
    state_ = State::kGround;
  }
}

void KeyDecoder::FinishSequence(std::uint8_t finalByte) {
  const std::optional<std::uint8_t> scanCode = ScanCodeOfSequence(finalByte);
  state_ = State::kGround;
  if (scanCode) EmitExtended(*scanCode);
}

std::optional<std::uint8_t> KeyDecoder::ScanCodeOfSequence(std::uint8_t finalByte) const {
  if (parametersOverflowed_ || hasIntermediate_ || IsPrivate(parameters_)) return std::nullopt;
  if (state_ == State::kControlSequence && IsNumberedKeyEnd(finalByte)) {
    return NumberedKeyScanCode(FirstParameter(parameters_));
  }
  if (!IsLetterKeyForm(parameters_)) return std::nullopt;
  return LetterKeyScanCode(finalByte);
}

void KeyDecoder::Abandon(std::uint8_t byte) {
  state_ = State::kGround;
  OnGround(byte);
}

// A byte that starts no character is dropped.
void KeyDecoder::StartUtf8(std::uint8_t byte) {
  if (utf8_.Take(byte) == Utf8Decoder::Step::kMore) state_ = State::kUtf8;
}

// A character broken off is dropped, and the byte that broke it read afresh.
void KeyDecoder::InUtf8(std::uint8_t byte) {
  switch (utf8_.Take(byte)) {
    case Utf8Decoder::Step::kMore:
      return;
    case Utf8Decoder::Step::kCharacter:
      state_ = State::kGround;
      EmitTyped(utf8_.Character());
      return;
    case Utf8Decoder::Step::kMalformed:
      Abandon(byte);
      return;
  }
}

void KeyDecoder::EmitCharacter(std::uint8_t code) { keys_.push_back({DecodedKey::Kind::kCharacter, code}); }

void KeyDecoder::EmitExtended(std::uint8_t scanCode) { keys_.push_back({DecodedKey::Kind::kExtended, scanCode}); }

void KeyDecoder::EmitTyped(char32_t character) {
  // A glyph of a control code (♪ is 13) would act as that key, so a pasted ♪
  // could end a line: it is refused like a character the code page lacks.
  const std::optional<std::uint8_t> code = cp437::FromUnicode(character);
  if (code && *code >= 0x20) {
    EmitCharacter(*code);
  } else {
    keys_.push_back({DecodedKey::Kind::kUntypable, 0});
  }
}

}  // namespace basket

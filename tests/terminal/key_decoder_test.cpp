/*
 * Feeds raw terminal input bytes with made-up arrival times to a KeyDecoder and compares the keys
 * that come out with the expected ones. Three tables of cases share one pattern, a fresh decoder
 * per case: bytes arriving together, bytes spread over time, and bytes on both sides of a Drop.
 * Keys gather in the decoder while bytes go in and are taken out at the end, so a case checks
 * which keys came and in what order, not when. The last test follows the deadline that tells a
 * caller how long an unfinished sequence may still wait. Time is only ever passed in, so nothing
 * sleeps and results do not depend on the machine's speed.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace basket {

// Readable failures: "char 0x61", "scan 0x48", "untypable".
void PrintTo(const DecodedKey& key, std::ostream* out) {
  switch (key.kind) {
    // The braces widen the code to int, so the stream prints its number and not the character
    // itself: the letter a comes out as "char 97".
    case DecodedKey::Kind::kCharacter:
      *out << "char " << int{key.code};
      return;
    case DecodedKey::Kind::kExtended:
      *out << "scan " << int{key.code};
      return;
    case DecodedKey::Kind::kUntypable:
      *out << "untypable";
      return;
  }
}

namespace {

using namespace std::chrono_literals;
using Keys = std::vector<DecodedKey>;

// The code is a code page 437 one, not Unicode: a typed é is expected as Char(0x82), although it
// arrives as the two bytes C3 A9.
DecodedKey Char(std::uint8_t code) { return {DecodedKey::Kind::kCharacter, code}; }
DecodedKey Scan(std::uint8_t code) { return {DecodedKey::Kind::kExtended, code}; }
// Expected for a valid character that has no key to stand for it, such as the euro sign. Invalid
// bytes are different: they must give no key at all.
const DecodedKey kUntypable{DecodedKey::Kind::kUntypable, 0};
const DecodedKey kEsc = Char(key::kEscape);
// Counts on the scan codes of F1 to F10 being consecutive: F(5) is kF1 + 4. The cases stay within
// 1 to 10; a larger number would yield some other scan code without complaint.
DecodedKey F(int n) { return Scan(static_cast<std::uint8_t>(scan::kF1 + n - 1)); }

// Empties the decoder, oldest key first. HasKey is asked before every TakeKey, so a decoder with
// nothing ready gives an empty list, which is what the cases for dropped input expect.
Keys TakeAll(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

// All the bytes at once, then long enough for anything unfinished to end.
Keys DecodeAtOnce(std::string_view bytes) {
  KeyDecoder decoder;
  // Every byte carries the same time, so the escape delay cannot fall between two of them: ESC and
  // x are read as one Alt chord here, while 30 ms apart they are two keys.
  for (char byte : bytes) decoder.Feed(static_cast<std::uint8_t>(byte), 0ms);
  // One second is far past the escape delay. Without this call a lone ESC would still be waiting
  // for the rest of a sequence and the lone_esc case would get no key; a half-read sequence or
  // character is given up here too.
  decoder.Expire(1s);
  return TakeAll(decoder);
}

struct DecodeCase {
  // Becomes part of the test's name, so it must be unique within its table and made of letters,
  // digits and underscores only, or GoogleTest refuses it.
  const char* name;
  // A hex escape swallows every hex digit after it, so a byte followed by the letter a is written
  // as two adjoining literals. A zero byte needs the length spelled out, as in nul_dropped,
  // because a string built from a bare literal ends at the first zero.
  std::string bytes;
  // In the order typed; empty where the bytes must produce nothing.
  Keys expected;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside DecodeCase.
// Without it a failure would show the struct as a dump of raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// Works for any case type with a name member, which lets the tables of all three fixtures share
// it.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

class KeyDecoderBytesTest : public ::testing::TestWithParam<DecodeCase> {};

// One body for several tables. The table's prefix is part of the full test name, so two tables may
// use the same case name, as cut_short_at_the_end does.
TEST_P(KeyDecoderBytesTest, Decode) { EXPECT_EQ(DecodeAtOnce(GetParam().bytes), GetParam().expected); }

// Different bytes for one key must meet in one code: CR and LF both give 13, DEL and BS both give
// 8. In keys_around_a_sequence the A ends the sequence, so the c after it is a letter again.
INSTANTIATE_TEST_SUITE_P(PlainKeys, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"letter", "a", {Char('a')}},
    DecodeCase{"several", "Q1 ~", {Char('Q'), Char('1'), Char(' '), Char('~')}},
    DecodeCase{"enter_cr", "\r", {Char(13)}},
    DecodeCase{"enter_lf", "\n", {Char(13)}},
    DecodeCase{"backspace_del", "\x7f", {Char(8)}},
    DecodeCase{"backspace_bs", "\b", {Char(8)}},
    DecodeCase{"tab", "\t", {Char(9)}},
    DecodeCase{"ctrl_letter", "\x01\x1a", {Char(1), Char(26)}},
    DecodeCase{"nul_dropped", std::string("\0a", 2), {Char('a')}},
    DecodeCase{"lone_esc", "\x1b", {kEsc}},
    DecodeCase{"keys_around_a_sequence", "ab\x1b[Ac", {Char('a'), Char('b'), Scan(scan::kUp), Char('c')}}),
    CaseName<DecodeCase>);

// Modifiers are read and ignored: in ESC [ 3 ; 2 ~ the 3 picks Delete and the 2 for Shift changes
// nothing. The rxvt forms carry the modifier in the last byte instead, with ^, $ or @ where ~
// would stand, and must give the same key.
INSTANTIATE_TEST_SUITE_P(CursorKeys, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"up", "\x1b[A", {Scan(scan::kUp)}},
    DecodeCase{"down", "\x1b[B", {Scan(scan::kDown)}},
    DecodeCase{"right", "\x1b[C", {Scan(scan::kRight)}},
    DecodeCase{"left", "\x1b[D", {Scan(scan::kLeft)}},
    DecodeCase{"up_application_mode", "\x1bOA", {Scan(scan::kUp)}},
    DecodeCase{"left_application_mode", "\x1bOD", {Scan(scan::kLeft)}},
    DecodeCase{"ctrl_up", "\x1b[1;5A", {Scan(scan::kUp)}},
    DecodeCase{"shift_alt_right", "\x1b[1;4C", {Scan(scan::kRight)}},
    DecodeCase{"two_in_a_row", "\x1b[A\x1b[B", {Scan(scan::kUp), Scan(scan::kDown)}},
    DecodeCase{"home_xterm", "\x1b[H", {Scan(scan::kHome)}},
    DecodeCase{"home_application_mode", "\x1bOH", {Scan(scan::kHome)}},
    DecodeCase{"home_vt220", "\x1b[1~", {Scan(scan::kHome)}},
    DecodeCase{"home_rxvt", "\x1b[7~", {Scan(scan::kHome)}},
    DecodeCase{"end_xterm", "\x1b[F", {Scan(scan::kEnd)}},
    DecodeCase{"end_application_mode", "\x1bOF", {Scan(scan::kEnd)}},
    DecodeCase{"end_vt220", "\x1b[4~", {Scan(scan::kEnd)}},
    DecodeCase{"end_rxvt", "\x1b[8~", {Scan(scan::kEnd)}},
    DecodeCase{"ctrl_end", "\x1b[1;5F", {Scan(scan::kEnd)}},
    DecodeCase{"page_up", "\x1b[5~", {Scan(scan::kPageUp)}},
    DecodeCase{"page_down", "\x1b[6~", {Scan(scan::kPageDown)}},
    DecodeCase{"insert", "\x1b[2~", {Scan(scan::kInsert)}},
    DecodeCase{"delete", "\x1b[3~", {Scan(scan::kDelete)}},
    DecodeCase{"shift_delete", "\x1b[3;2~", {Scan(scan::kDelete)}},
    DecodeCase{"ctrl_delete_rxvt", "\x1b[3^", {Scan(scan::kDelete)}},
    DecodeCase{"shift_delete_rxvt", "\x1b[3$", {Scan(scan::kDelete)}},
    DecodeCase{"ctrl_shift_delete_rxvt", "\x1b[3@", {Scan(scan::kDelete)}}),
    CaseName<DecodeCase>);

// The numbers have a gap, 15 for F5 but 17 for F6, so they cannot be turned into keys by one
// subtraction. A final R is F3 after 1;5, yet a cursor report after 25;80 or 12;1 further down, so
// the whole first number has to be looked at, not just its first digit. F11 is consumed to its end
// without a key, and the x after it still counts.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"f1_ss3", "\x1bOP", {F(1)}},
    DecodeCase{"f2_ss3", "\x1bOQ", {F(2)}},
    DecodeCase{"f3_ss3", "\x1bOR", {F(3)}},
    DecodeCase{"f4_ss3", "\x1bOS", {F(4)}},
    DecodeCase{"f1_vt220", "\x1b[11~", {F(1)}},
    DecodeCase{"f4_vt220", "\x1b[14~", {F(4)}},
    DecodeCase{"f5", "\x1b[15~", {F(5)}},
    DecodeCase{"f6", "\x1b[17~", {F(6)}},
    DecodeCase{"f7", "\x1b[18~", {F(7)}},
    DecodeCase{"f8", "\x1b[19~", {F(8)}},
    DecodeCase{"f9", "\x1b[20~", {F(9)}},
    DecodeCase{"f10", "\x1b[21~", {F(10)}},
    DecodeCase{"f1_console", "\x1b[[A", {F(1)}},
    DecodeCase{"f5_console", "\x1b[[E", {F(5)}},
    DecodeCase{"shift_f1", "\x1b[1;2P", {F(1)}},
    DecodeCase{"ctrl_f4_old_xterm", "\x1bO5S", {F(4)}},
    DecodeCase{"ctrl_f5", "\x1b[15;5~", {F(5)}},
    DecodeCase{"ctrl_f3", "\x1b[1;5R", {F(3)}},
    DecodeCase{"f11_has_no_place", "\x1b[23~x", {Char('x')}}),
    CaseName<DecodeCase>);

// Typed characters arrive as UTF-8 and go through the code page table.
INSTANTIATE_TEST_SUITE_P(TypedCharacters, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"e_acute", "\xC3\xA9", {Char(0x82)}},
    DecodeCase{"capital_a_diaeresis", "\xC3\x84", {Char(0x8E)}},
    DecodeCase{"pound", "\xC2\xA3", {Char(0x9C)}},
    DecodeCase{"no_break_space", "\xC2\xA0", {Char(0xFF)}},
    DecodeCase{"light_shade", "\xE2\x96\x91", {Char(0xB0)}},
    DecodeCase{"house", "\xE2\x8C\x82", {Char(0x7F)}},
    DecodeCase{"word", "gr\xC3\xBCn", {Char('g'), Char('r'), Char(0x81), Char('n')}},
    DecodeCase{"euro_not_in_code_page", "\xE2\x82\xAC", {kUntypable}},
    DecodeCase{"emoji_not_in_code_page", "\xF0\x9F\x98\x80", {kUntypable}},
    DecodeCase{"c1_control_not_in_code_page", "\xC2\x9B", {kUntypable}},
    // Glyphs of control codes would act as those keys: ♪ is Enter, ← is Esc.
    DecodeCase{"note_is_not_enter", "\xE2\x99\xAA", {kUntypable}},
    DecodeCase{"arrow_is_not_esc", "\xE2\x86\x90", {kUntypable}},
    DecodeCase{"smiley", "\xE2\x98\xBA", {kUntypable}}),
    CaseName<DecodeCase>);

// Nothing invalid comes through, and what follows it is still read.
INSTANTIATE_TEST_SUITE_P(InvalidUtf8, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"stray_continuation", "\x80" "a", {Char('a')}},
    DecodeCase{"overlong_two_bytes", "\xC0\x80" "a", {Char('a')}},
    DecodeCase{"overlong_three_bytes", "\xE0\x80\x80" "a", {Char('a')}},
    DecodeCase{"overlong_four_bytes", "\xF0\x80\x80\x80" "a", {Char('a')}},
    DecodeCase{"surrogate", "\xED\xA0\x80" "a", {Char('a')}},
    DecodeCase{"beyond_unicode", "\xF4\x90\x80\x80" "a", {Char('a')}},
    DecodeCase{"never_used_lead", "\xF5\x80\x80\x80\xFF" "a", {Char('a')}},
    DecodeCase{"cut_short_by_ascii", "\xC3" "a", {Char('a')}},
    DecodeCase{"cut_short_by_a_new_character", "\xE2\x82\xC3\xA9", {Char(0x82)}},
    DecodeCase{"cut_short_by_esc", "\xC3\x1b[A", {Scan(scan::kUp)}},
    DecodeCase{"cut_short_at_the_end", "\xE2\x82", {}}),
    CaseName<DecodeCase>);

// Unknown sequences are read to their end and dropped; a broken one is
// dropped and the byte that broke it read afresh.
INSTANTIATE_TEST_SUITE_P(UnknownAndBrokenSequences, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"unknown_number", "\x1b[99~x", {Char('x')}},
    DecodeCase{"number_missing", "\x1b[~x", {Char('x')}},
    DecodeCase{"number_too_long", "\x1b[0000000001~x", {Char('x')}},
    DecodeCase{"back_tab", "\x1b[Zx", {Char('x')}},
    DecodeCase{"private_reply", "\x1b[?1;2cx", {Char('x')}},
    DecodeCase{"private_marker_on_a_letter", "\x1b[>A", {}},
    DecodeCase{"with_intermediate", "\x1b[1 Ax", {Char('x')}},
    DecodeCase{"unknown_ss3", "\x1bOxy", {Char('y')}},
    DecodeCase{"unknown_console_key", "\x1b[[Fa", {Char('a')}},
    DecodeCase{"overlong_parameters", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1Ax", {Char('x')}},
    DecodeCase{"broken_by_enter", "\x1b[1;5\r", {Char(13)}},
    DecodeCase{"broken_by_esc", "\x1b[1\x1b[B", {Scan(scan::kDown)}},
    DecodeCase{"broken_ss3", "\x1bO\x7f", {Char(8)}},
    DecodeCase{"broken_console_key", "\x1b[[\t", {Char(9)}},
    DecodeCase{"cut_short_at_the_end", "\x1b[1;5", {}},
    DecodeCase{"alt_letter", "\x1bxy", {Char('y')}},
    DecodeCase{"alt_enter", "\x1b\r" "a", {Char('a')}},
    DecodeCase{"alt_arrow", "\x1b\x1b[A", {Scan(scan::kUp)}},
    DecodeCase{"two_escapes_at_once", "\x1b\x1b", {kEsc}}),
    CaseName<DecodeCase>);

// The terminal's answers to queries another program sent: none is a key, and
// the key after one still is.
INSTANTIATE_TEST_SUITE_P(TerminalReplies, KeyDecoderBytesTest, ::testing::Values(
    DecodeCase{"cursor_position", "\x1b[25;80Rx", {Char('x')}},
    DecodeCase{"cursor_position_on_a_row_from_ten", "\x1b[12;1Rx", {Char('x')}},
    DecodeCase{"cursor_position_with_page", "\x1b[?25;80;1Rx", {Char('x')}},
    DecodeCase{"private_question_mark_on_a_letter", "\x1b[?Ax", {Char('x')}},
    DecodeCase{"primary_device_attributes", "\x1b[?62;22cx", {Char('x')}},
    DecodeCase{"secondary_device_attributes", "\x1b[>1;4000;0cx", {Char('x')}},
    DecodeCase{"tertiary_device_attributes", "\x1bP!|00000000\x1b\\x", {Char('x')}},
    DecodeCase{"terminal_version", "\x1bP>|xterm(380)\x1b\\x", {Char('x')}},
    DecodeCase{"setting", "\x1bP1$r0m\x1b\\x", {Char('x')}},
    DecodeCase{"capability", "\x1bP1+r636f6c6f7273=323536\x1b\\x", {Char('x')}},
    DecodeCase{"colour_ended_by_st", "\x1b]11;rgb:0000/0000/0000\x1b\\x", {Char('x')}},
    DecodeCase{"colour_ended_by_bel", "\x1b]11;rgb:0000/0000/0000\x07x", {Char('x')}},
    DecodeCase{"application_program_command", "\x1b_Gi=1;OK\x1b\\x", {Char('x')}},
    DecodeCase{"string_cut_by_a_sequence", "\x1b]11;rgb\x1b[A", {Scan(scan::kUp)}},
    DecodeCase{"private_mode", "\x1b[?2004;2$yx", {Char('x')}},
    DecodeCase{"ansi_mode", "\x1b[4;1$yx", {Char('x')}},
    DecodeCase{"status", "\x1b[0nx", {Char('x')}},
    DecodeCase{"window_size", "\x1b[8;25;80tx", {Char('x')}}),
    CaseName<DecodeCase>);

// Bytes with the times they arrived; an empty string is a wait that ends
// with nothing arriving.
struct TimedEvent {
  // Counted from the start of the case. Times must not run backwards within one, since the decoder
  // measures the gap since the latest byte.
  int atMs;
  std::string bytes;
};

struct TimingCase {
  const char* name;
  // Played in the order listed.
  std::vector<TimedEvent> events;
  Keys expected;
};


void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderTimingTest : public ::testing::TestWithParam<TimingCase> {};

// Plays the events in order and looks at the keys only after the last one. No final Expire is
// added, so a case that ends with something unfinished must list its own closing wait, as
// two_escs_apart does at 60 ms.
TEST_P(KeyDecoderTimingTest, Decode) {
  KeyDecoder decoder;
  for (const TimedEvent& event : GetParam().events) {
    const KeyDecoder::Milliseconds at{event.atMs};
    // Stands for a wait that ran out. Feed is given the time as well, so a late byte alone must
    // settle what came before it: esc_then_a_letter has no wait, yet its x at 30 ms expects Esc
    // first.
    if (event.bytes.empty()) decoder.Expire(at);
    for (char byte : event.bytes) decoder.Feed(static_cast<std::uint8_t>(byte), at);
  }
  EXPECT_EQ(TakeAll(decoder), GetParam().expected);
}

// The first two cases pin the limit: at 24 ms the ESC is still open, at 25 ms it is a key. In
// slow_sequence 60 ms pass in all, but no gap exceeds 20, so the sequence survives. In
// unfinished_sequence_dropped the wait at 30 ms discards ESC [, which leaves the A at 31 ms a
// plain letter.
INSTANTIATE_TEST_SUITE_P(EscapeDelay, KeyDecoderTimingTest, ::testing::Values(
    TimingCase{"esc_not_yet_taken", {{0, "\x1b"}, {24, ""}}, {}},
    TimingCase{"esc_taken_after_the_delay", {{0, "\x1b"}, {25, ""}}, {kEsc}},
    TimingCase{"sequence_in_pieces_within_the_delay", {{0, "\x1b"}, {10, "["}, {20, "A"}}, {Scan(scan::kUp)}},
    // The delay counts from the latest byte, so a slow link still delivers keys.
    TimingCase{"slow_sequence", {{0, "\x1b"}, {20, "["}, {40, "6"}, {60, "~"}}, {Scan(scan::kPageDown)}},
    TimingCase{"esc_then_a_letter", {{0, "\x1b"}, {30, "x"}}, {kEsc, Char('x')}},
    TimingCase{"esc_then_a_bracket", {{0, "\x1b"}, {30, "["}}, {kEsc, Char('[')}},
    TimingCase{"esc_then_an_arrow", {{0, "\x1b"}, {30, "\x1b[A"}}, {kEsc, Scan(scan::kUp)}},
    TimingCase{"two_escs_apart", {{0, "\x1b"}, {30, "\x1b"}, {60, ""}}, {kEsc, kEsc}},
    TimingCase{"unfinished_sequence_dropped", {{0, "\x1b["}, {30, ""}, {31, "A"}}, {Char('A')}},
    TimingCase{"unfinished_character_dropped", {{0, "\xC3"}, {30, "\xA9"}}, {}},
    TimingCase{"a_character_after_an_unfinished_one", {{0, "\xC3"}, {30, "\xC3\xA9"}}, {Char(0x82)}},
    // Alt with P opens what a reply's string opens with; the key typed next is not part of it.
    TimingCase{"alt_p_then_a_key", {{0, "\x1bP"}, {30, "x"}}, {Char('x')}},
    TimingCase{"reply_in_pieces", {{0, "\x1bP>|xt"}, {10, "erm\x1b"}, {20, "\\x"}}, {Char('x')}}),
    CaseName<TimingCase>);

// Bytes received before a drop, and bytes after it, all at one moment, so
// that no escape delay ends anything: only keys of the bytes after come out,
// read as if nothing had come before them.
struct DropCase {
  const char* name;
  // May hold complete keys, half a sequence or half a character; none of it may show in the
  // result.
  std::string before;
  std::string after;
  Keys expected;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(KeyDecoderDropTest, LeavesOnlyTheKeysAfterIt) {
  KeyDecoder decoder;
  for (char byte : GetParam().before) decoder.Feed(static_cast<std::uint8_t>(byte), 0ms);
  // Has two things to clear: keys already decoded but not taken, as after "Yogurt\r", and the
  // state of a sequence begun but not ended, as after ESC O.
  decoder.Drop();
  EXPECT_EQ(decoder.Deadline(), std::nullopt) << "nothing unfinished is left to wait for";
  for (char byte : GetParam().after) decoder.Feed(static_cast<std::uint8_t>(byte), 0ms);
  // No Expire comes before this, so the bytes after the drop must form complete keys by
  // themselves; a trailing ESC would not be counted.
  EXPECT_EQ(TakeAll(decoder), GetParam().expected);
}

// Each half is chosen so that the bytes after it would complete it if it survived: ESC O with P
// would be F1, and C3 with A9 would be é. After the drop A9 is a stray continuation byte, which
// gives nothing, and only the Y remains.
INSTANTIATE_TEST_SUITE_P(Drop, KeyDecoderDropTest, ::testing::Values(
    DropCase{"decoded_keys", "Yogurt\r", "N", {Char('N')}},
    DropCase{"a_whole_extended_key", "\x1b[2~", "L", {Char('L')}},
    // Left in place, the sequence would take the answer for its end: F3.
    DropCase{"a_half_control_sequence", "\x1b[1;2", "R", {Char('R')}},
    DropCase{"a_half_single_shift", "\x1bO", "P", {Char('P')}},
    // Left in place, ESC would make the answer an Alt chord, which is dropped.
    DropCase{"a_lone_escape", "\x1b", "Y", {Char('Y')}},
    DropCase{"a_half_character", "\xC3", "\xA9Y", {Char('Y')}}),
    CaseName<DropCase>);

// Walks one decoder through a letter, an arrow in pieces and a character cut short. The steps
// build on each other, so their order and rising times matter.
TEST(KeyDecoderDeadlineTest, OnlyWhileSomethingIsUnfinished) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed('a', 100ms);
  // A plain letter is complete at once, so it leaves no deadline even though its key has not been
  // taken yet.
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed(0x1B, 100ms);
  EXPECT_EQ(decoder.Deadline(), 100ms + KeyDecoder::kEscapeDelay);
  decoder.Feed('[', 110ms);
  // The second byte moves the deadline on by the 10 ms that passed; it is not fixed by the ESC
  // that opened the sequence.
  EXPECT_EQ(decoder.Deadline(), 110ms + KeyDecoder::kEscapeDelay);
  decoder.Expire(120ms);  // too early: nothing changes
  EXPECT_EQ(decoder.Deadline(), 110ms + KeyDecoder::kEscapeDelay);
  decoder.Feed('B', 120ms);
  // The B completes the arrow, and with that the deadline goes.
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  // The first byte of a three-byte UTF-8 character: unfinished text sets a deadline just as an
  // escape sequence does.
  decoder.Feed(0xE2, 130ms);
  EXPECT_EQ(decoder.Deadline(), 130ms + KeyDecoder::kEscapeDelay);
  decoder.Expire(1s);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  // The half character expired without leaving a key. The parentheses keep the commas inside the
  // braces from being read as further macro arguments.
  EXPECT_EQ(TakeAll(decoder), (Keys{Char('a'), Scan(scan::kDown)}));
}

}  // namespace
}  // namespace basket

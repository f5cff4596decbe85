// Words for the shell: as they stand where that is safe, else quoted, and
// read back by a real shell as they were.

#include "basketlist/text/shell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_without_terminal.h"

namespace basket::basketlist {
namespace {

// The file as text: a word as a caller holds it, and the exact characters ShellWord must give for
// it. Both tests walk the same list.
struct WordCase {
  std::string word;
  std::string written;
};

// An apostrophe can't stand inside single quotes, so the quotes are closed, \' is written and they
// are opened again: Kid's cereal becomes 'Kid'\''s cereal'. The empty word needs '' or the shell
// would drop it.
const std::vector<WordCase> kWords = {
    {"Milk", "Milk"},
    {"stores/Sample.DAT", "stores/Sample.DAT"},
    {"-2", "-2"},
    {"100%", "100%"},
    {"", "''"},
    {"Oat milk", "'Oat milk'"},
    {"Kid's cereal", "'Kid'\\''s cereal'"},
    {"''", "''\\'''\\'''"},
    {"\"quoted\"", "'\"quoted\"'"},
    {"back\\slash", "'back\\slash'"},
    {"$HOME", "'$HOME'"},
    {"`date`", "'`date`'"},
    {"a;b&c|d", "'a;b&c|d'"},
    {"~/x", "'~/x'"},
    {"x=1", "'x=1'"},
    {"*.DAT", "'*.DAT'"},
    {"#1", "'#1'"},
    {"Cr\xC3\xA8me", "'Cr\xC3\xA8me'"},
    {"two\nlines", "'two\nlines'"},
};

TEST(ShellWordsTest, QuotesWhatAShellWouldReadOtherwise) {
  for (const WordCase& each : kWords) EXPECT_EQ(ShellWord(each.word), each.written) << each.word;
}

TEST(ShellWordsTest, AShellReadsTheLineBackAsTheWordsWere) {
  // printf uses its format again for each further argument, so every word comes back in brackets
  // of its own and a lost or split word shows.
  std::vector<std::string> words{"printf", "[%s]"};
  std::string expected;
  for (const WordCase& each : kWords) {
    words.push_back(each.word);
    expected += "[" + each.word + "]";
  }
  const e2e::PlainRun run = e2e::RunWithoutTerminal({"/bin/sh", {"-c", ShellLine(words)}, "", std::nullopt});
  EXPECT_EQ(run.status.ShellStatus(), 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, expected);
}

}  // namespace
}  // namespace basket::basketlist

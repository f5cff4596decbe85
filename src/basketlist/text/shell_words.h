#pragma once
// Words for a command line that a POSIX shell reads back as they were: the
// lines basketlist prints for the user to run, and the commands it writes
// into git's configuration, which git runs through the shell.

#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

// The word as it stands where every character of it means itself to a shell
// (letters, digits and "_-.,/:+@%"), else in single quotes, a quote inside it
// as '\''. An empty word is ''.
[[nodiscard]] std::string ShellWord(std::string_view word);

// The words, each a ShellWord, one blank between them.
[[nodiscard]] std::string ShellLine(const std::vector<std::string>& words);

}  // namespace basket::basketlist

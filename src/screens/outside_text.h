#pragma once
// Text that comes from outside the program (the system's messages, a print
// command's error line), in UTF-8, as the code-page bytes the console shows:
// each character through the code-page table, a character the code page lacks
// as '?', and control characters as blanks, so that none moves the cursor.
// Bytes that are not UTF-8 keep their ASCII and show '?' for the rest.

#include <cstddef>
#include <string>
#include <string_view>

namespace basket {

// At most `width` characters of the text.
[[nodiscard]] std::string CodePageText(std::string_view utf8, std::size_t width);

}  // namespace basket

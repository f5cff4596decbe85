#pragma once
// What rewriting a hand-edited data file in the program's exact format
// changes in it, line by line, for normalize to say.

#include <string_view>
#include <vector>

#include "basketlist/stores/store_checker.h"

namespace basket::basketlist {

// The differences between a file's bytes and the bytes it is rewritten as:
// one finding (at line 0, for the whole file) for each kind of line end
// other than CR LF, then, by line, each line whose text changes, each line
// dropped and each line added. Nothing when the two are the same bytes.
[[nodiscard]] std::vector<Finding> DescribeRewrite(std::string_view before, std::string_view after);

}  // namespace basket::basketlist

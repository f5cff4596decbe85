#pragma once
// A store's file as a person reads it in a diff (what git's textconv shows):
// one item a line, in UTF-8, its name without padding and its aisle
// ("Crème fraîche, aisle 2"), in the file's order, so that a change of one
// item is one line out and one line in. The count, which changes with every
// item added, is left out unless it disagrees with the item lines ("count
// 49, 50 items"); line 2 shows only where it holds something; a line that
// does not read as an item (a conflict marker a text merge left behind)
// shows as it stands, converted as a name is. Any bytes make some text: no
// file stops a diff. Every line ends in LF, and no control character
// reaches the text as itself.

#include <string>
#include <string_view>

namespace basket::basketlist {

[[nodiscard]] std::string ItemLinesText(std::string_view bytes);

}  // namespace basket::basketlist

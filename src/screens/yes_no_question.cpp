/*
 * Puts a question and its key hint on the screen in one form, then waits for one of the two keys,
 * so that N always gives false.
 */
#include "screens/yes_no_question.h"

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "screens/coloured_text.h"

namespace basket {

bool AskYesOrNo(Console& console, std::string_view question) {
  WritePieces(console, {{pc::kWhite, question},
                        {pc::kWhite, " ["},
                        {pc::kYellow, "Y"},
                        {pc::kWhite, "/"},
                        {pc::kYellow, "N"},
                        {pc::kWhite, "]"}});
  return ReadAnswerAmong(console, "YN") == 'Y';
}

}  // namespace basket

#include "terminal/terminfo_string.h"

#include <fcntl.h>
#include <unistd.h>

// term.h defines a macro for every capability name, so it stays in this file.
#include <curses.h>
#include <term.h>

namespace basket::testing {

std::string TerminfoString(const std::string& type, const char* capability) {
  TERMINAL* const previous = cur_term;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int status = 0;
  std::string value;
  if (setupterm(type.c_str(), nowhere, &status) == OK) {
    const char* found = tigetstr(const_cast<char*>(capability));
    if (found != nullptr && found != reinterpret_cast<char*>(-1)) value = found;
    del_curterm(cur_term);
  }
  set_curterm(previous);
  if (nowhere >= 0) close(nowhere);
  return value;
}

}  // namespace basket::testing

// basketlist: Basketnavigator's shopping lists and store files as text in and
// text out, for use beside the full-screen program.

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "basketlist/commands/basketlist.h"
#include "basketlist/commands/descriptor_streams.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with its error, which is said, as
  // in the full-screen program, rather than the limit's signal ending
  // basketlist in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Standard input and output through buffers that keep the system's reason
  // for a failure, which the messages give.
  basket::basketlist::InputDescriptorBuffer inBuffer(STDIN_FILENO);
  basket::basketlist::OutputDescriptorBuffer outBuffer(STDOUT_FILENO);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  basket::basketlist::Streams streams{in, out, std::cerr};
  return basket::basketlist::RunBasketlist(words, streams);
}

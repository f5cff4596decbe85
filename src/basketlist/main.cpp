// basketlist: Basketnavigator's shopping lists and store files as text in and
// text out, for use beside the full-screen program.

#include <iostream>
#include <string>
#include <vector>

#include "basketlist/basketlist.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  basket::basketlist::Streams streams{std::cin, std::cout, std::cerr};
  return basket::basketlist::RunBasketlist(words, streams);
}

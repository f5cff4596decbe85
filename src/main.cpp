// Basketnavigator: a shopping-list database for the terminal.

#include <clocale>
#include <cstdio>
#include <exception>

#include "console/runtime_error.h"
#include "screens/program.h"

int main() {
  std::setlocale(LC_ALL, "");
  return 0;
}

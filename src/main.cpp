// Basketnavigator: a shopping-list database for the terminal. main takes the
// terminal, runs the program on it and, whichever way the program ends, gives
// the terminal back before anything is said on standard error.

#include <clocale>
#include <cstdio>
#include <exception>

#include "base/ending_signal.h"
#include "base/runtime_error.h"
#include "screens/program.h"
#include "terminal/terminal_backend.h"

namespace {

int RunOnTerminal() {
  basket::TerminalBackend terminal;
  try {
    basket::Program program(terminal);
    const int code = program.Run();
    terminal.Stop();
    return code;
  } catch (const basket::RuntimeError& error) {
    terminal.Stop();
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return error.Code();
  } catch (const basket::EndedBySignal& ended) {
    terminal.Stop();
    return ended.ExitCode();
  } catch (const basket::QuitAtSizeNotice&) {
    terminal.Stop();
    return 0;
  } catch (const std::exception& error) {
    terminal.Stop();
    std::fprintf(stderr, "basketnavigator: %s\n", error.what());
    return 1;
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  try {
    return RunOnTerminal();
  } catch (const basket::NotATerminal& error) {
    std::fprintf(stderr, "basketnavigator: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "basketnavigator: %s\n", error.what());
    return 1;
  }
}

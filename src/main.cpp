// Basketnavigator: a shopping-list database for the terminal. main answers
// --help and --version; otherwise it takes the terminal, runs the program on
// it with the printer that the command line or the environment names and,
// whichever way the program ends, gives the terminal back before anything is
// said on standard error.
//
// The layers, one folder of src/ each; every arrow points down, and a layer
// includes only what its arrows reach:
//
//   main ──► program (the command line, the program's start)
//    │          │
//    │          ▼
//    │       screens (menus, prompts, listings) ───────────┐
//    │          │              │                           │
//    │          ▼              ▼                           │
//    │       windows         items (lists, data files,     │
//    │       (frames, saved   the merge, the listing's     │
//    │        regions)        layout)                      │
//    │          │              │                           │
//    ▼          │              ▼                           │
//   terminal    │            printer (the printout, LPT1,  │
//   (frame      │             the print command) ◄─────────┤
//    writer on  │              │                           │
//    terminfo)  │              ▼                           │
//    │          ▼            files (the file-system seam,  │
//    └─────► console          one locked file, one         │
//            (screen memory,  temporary file, the redo     │
//             console)        copy) ◄──────────────────────┘
//               │              │
//               ▼              ▼
//              base (short string, run-time error, heap, ...)
//
// basketlist (src/basketlist, with a main of its own) stands beside program
// and uses items, printer, files and base only; its own rooms stand one over
// another: commands, reading, listings, stores, text.
//
// The console paints nothing itself: a back end shows its screen memory when
// the program waits for a key, the terminal back end on the user's terminal,
// the headless one (tests/support) into the tests.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>

#include "base/ending_signal.h"
#include "base/runtime_error.h"
#include "program/command_line.h"
#include "program/program.h"
#include "terminal/terminal_backend.h"

namespace {

int RunOnTerminal(const basket::PrinterSetting& printer) {
  basket::TerminalBackend terminal;
  try {
    basket::Program program(terminal, ".", basket::DefaultFileSystem(), printer);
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

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  // The arguments after the program's own name (argv[0], when there is one).
  const std::span<char* const> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const basket::CommandLine commandLine = basket::ReadCommandLine(arguments, std::getenv, stdout, stderr);
  if (commandLine.exitCode) return *commandLine.exitCode;
  try {
    return RunOnTerminal(commandLine.printer);
  } catch (const basket::NotATerminal& error) {
    std::fprintf(stderr, "basketnavigator: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "basketnavigator: %s\n", error.what());
    return 1;
  }
}

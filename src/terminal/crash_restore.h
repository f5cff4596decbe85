#pragma once
// A crash (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL) leaves no time for the
// back end's own way out or for unwinding. While armed, its handler gives the
// terminal back with async-signal-safe calls only: it writes bytes made
// beforehand (see GivingBackBytes) and sets the terminal modes saved at start, then lets
// the signal take its default effect (the program ends, with a core dump if
// the user allows them).

#include <termios.h>

#include <string_view>

namespace basket {

// Installs the handlers. There is one set per process: one arming at a time.
// Bytes longer than the handler can hold (512) are left out.
void ArmCrashRestore(int terminal, const termios& modes, std::string_view restoringBytes);
// New bytes for an armed handler, say after a resize moved the last row.
void ChangeCrashRestoreBytes(std::string_view restoringBytes);
// Puts back the handlers that were there before.
void DisarmCrashRestore();

}  // namespace basket

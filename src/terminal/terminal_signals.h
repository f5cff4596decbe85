#pragma once
// The signals the program handles while it runs on the terminal. The handlers
// only record the signal and write a byte to a pipe, so that a poll() waiting
// for a key wakes at once; the key loop does the work, never the handler.
//
// - SIGINT, SIGTERM, SIGHUP, SIGQUIT end the program (see base/ending_signal.h);
//   they interrupt a blocked write or wait, which then ends the program too.
// - SIGTSTP (Ctrl-Z) and SIGWINCH (a resize) are taken at the next key wait.
// - SIGPIPE and SIGXFSZ are ignored: the write fails with its error instead.
// Crashes are handled apart, in crash_restore.h.

namespace basket {

struct SignalEvents {
  int ending = 0;        // SIGINT, SIGTERM, SIGHUP or SIGQUIT; 0 when none came
  bool suspend = false;  // SIGTSTP (Ctrl-Z)
  bool resize = false;   // SIGWINCH
};

// Installs the handlers and returns the read end of the wake pipe, to be polled
// beside the keyboard. There is one set of handlers per process, so only one
// watch may run at a time. Throws std::system_error when the pipe cannot be made.
int StartWatchingSignals();

// Puts back the handlers that were there before and closes the pipe.
void StopWatchingSignals();

// What arrived since the last call; empties the pipe. An ending signal stays
// recorded.
[[nodiscard]] SignalEvents TakeSignalEvents();

// Stops the program as the terminal's suspend key stops any job: SIGTSTP with
// its default action, and the watch put back once the program continues. In a
// process group that no shell's job control watches (the program started in
// place of a shell, as by xterm -e), nothing could continue a stopped program,
// so the kernel lets such a stop go and this returns at once.
void StopLikeAJob();

}  // namespace basket

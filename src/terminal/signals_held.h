#pragma once
// Signals held back for a scope: blocked when made, the mask as it was given back
// when it ends. A signal that comes meanwhile waits, and acts once the scope ends.

#include <signal.h>


namespace basket {

class SignalsHeld {
 public:
  template <typename Signals>
  explicit SignalsHeld(const Signals& signals) {
    sigset_t held{};
    sigemptyset(&held);
    for (const int signal : signals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace basket

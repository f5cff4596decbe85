#pragma once
// The processes of a session that are still alive, read from /proc: what a
// command run in a session of its own has left behind. A zombie, which is dead
// and waits only to be reaped by whoever inherited it, is not counted.

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace basket::e2e {

[[nodiscard]] std::vector<pid_t> LiveProcessesInSession(pid_t session);

// Those of them that outlive a kill: a killed process ends a moment after the
// signal, not at once (on a busy machine, some milliseconds later), so this
// waits up to `patience` for the session to empty and gives what is left.
[[nodiscard]] std::vector<pid_t> ProcessesOutlivingAKill(pid_t session,
                                                         std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace basket::e2e

#pragma once
// The processes of a session that are still alive, read from /proc: what a
// command run in a session of its own has left behind. A zombie, which is dead
// and waits only to be reaped by whoever inherited it, is not counted.

#include <sys/types.h>

#include <vector>

namespace basket::e2e {

[[nodiscard]] std::vector<pid_t> LiveProcessesInSession(pid_t session);

}  // namespace basket::e2e

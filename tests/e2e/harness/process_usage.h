#pragma once
// What a running process has used so far, read from /proc: processor time, how
// often it has been woken, and how many write calls it has made. A process that
// blocks in a read adds to none of them. And the state it is in.

#include <sys/types.h>

#include <optional>

namespace basket::e2e {

struct ProcessUsage {
  long cpuTicks = 0;  // user + system time, in clock ticks
  long wakeUps = 0;   // voluntary + involuntary context switches
  long writeCalls = 0;  // write system calls of any kind, to any file
};

[[nodiscard]] std::optional<ProcessUsage> ReadProcessUsage(pid_t pid);

// The state letter of /proc/<pid>/stat: R running, S sleeping, T stopped, Z a
// zombie (ended, not yet waited for)...; nullopt when there is no such process.
[[nodiscard]] std::optional<char> ReadProcessState(pid_t pid);

}  // namespace basket::e2e

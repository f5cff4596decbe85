#pragma once
// What a running process has used so far, read from /proc: processor time, and how
// often it has been woken. A process that blocks in a read adds to neither.

#include <sys/types.h>

#include <optional>

namespace basket::e2e {

struct ProcessUsage {
  long cpuTicks = 0;  // user + system time, in clock ticks
  long wakeUps = 0;   // voluntary + involuntary context switches
};

[[nodiscard]] std::optional<ProcessUsage> ReadProcessUsage(pid_t pid);

}  // namespace basket::e2e

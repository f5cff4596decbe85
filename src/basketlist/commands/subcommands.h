#pragma once
// The subcommands of basketlist, each a function of the parsed command line
// and the three standard streams that gives the exit status.

#include <istream>
#include <ostream>

#include "basketlist/commands/arguments.h"

namespace basket::basketlist {

inline constexpr int kAllWell = 0;
// sort: items not found; check: findings; diff: the stores differ; set,
// rename and remove: no item of that name; merge: ours kept at a conflict, or
// items left out.
inline constexpr int kSomethingToSee = 1;
// A usage error, or a file that cannot be read or written.
inline constexpr int kFailed = 2;

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

int RunSort(const Arguments& arguments, Streams& streams);
int RunShow(const Arguments& arguments, Streams& streams);
int RunDiff(const Arguments& arguments, Streams& streams);
int RunCheck(const Arguments& arguments, Streams& streams);
int RunImport(const Arguments& arguments, Streams& streams);
int RunExport(const Arguments& arguments, Streams& streams);
int RunAdd(const Arguments& arguments, Streams& streams);
int RunSet(const Arguments& arguments, Streams& streams);
int RunRename(const Arguments& arguments, Streams& streams);
int RunRemove(const Arguments& arguments, Streams& streams);
int RunNormalize(const Arguments& arguments, Streams& streams);
int RunMerge(const Arguments& arguments, Streams& streams);
int RunTextconv(const Arguments& arguments, Streams& streams);
int RunGitSetup(const Arguments& arguments, Streams& streams);

}  // namespace basket::basketlist

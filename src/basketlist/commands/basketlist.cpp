/*
 * Runs one basketlist command from its words to its exit status. The words are parsed, help and
 * version are answered directly, and other requests go to the function for their subcommand.
 * Failures thrown on the way become a message on the error stream, or a signal's exit code, so
 * callers get a status. Output counts as delivered only after a final flush succeeds.
 */
#include "basketlist/commands/basketlist.h"

#include <exception>

#include "base/ending_signal.h"
#include "basketlist/commands/arguments.h"
#include "basketlist/commands/descriptor_streams.h"
#include "basketlist/commands/help_text.h"
#include "basketlist/text/command_failure.h"

namespace basket::basketlist {

namespace {

// Each subcommand returns its own status, passed on unchanged. A value that matches no case falls
// through to kFailed.
int RunSubcommand(const Arguments& arguments, Streams& streams) {
  switch (arguments.subcommand) {
    case Subcommand::kSort:
      return RunSort(arguments, streams);
    case Subcommand::kShow:
      return RunShow(arguments, streams);
    case Subcommand::kDiff:
      return RunDiff(arguments, streams);
    case Subcommand::kCheck:
      return RunCheck(arguments, streams);
    case Subcommand::kImport:
      return RunImport(arguments, streams);
    case Subcommand::kExport:
      return RunExport(arguments, streams);
    case Subcommand::kAdd:
      return RunAdd(arguments, streams);
    case Subcommand::kSet:
      return RunSet(arguments, streams);
    case Subcommand::kRename:
      return RunRename(arguments, streams);
    case Subcommand::kRemove:
      return RunRemove(arguments, streams);
    case Subcommand::kNormalize:
      return RunNormalize(arguments, streams);
    case Subcommand::kMerge:
      return RunMerge(arguments, streams);
    case Subcommand::kTextconv:
      return RunTextconv(arguments, streams);
    case Subcommand::kGitSetup:
      return RunGitSetup(arguments, streams);
  }
  return kFailed;
}

// Help is tested before version, so giving both prints the help. Neither goes on to a subcommand,
// whose field would hold just its default if none was named.
int Run(const std::vector<std::string>& words, Streams& streams) {
  const Arguments arguments = ParseArguments(words);
  if (arguments.help) {
    streams.out << HelpText();
    return kAllWell;
  }
  if (arguments.version) {
    streams.out << VersionText() << '\n';
    return kAllWell;
  }
  return RunSubcommand(arguments, streams);
}

}  // namespace

// Exceptions derived from std::exception end here as a status. The handlers return at once, so the
// output check below applies to runs that ended without an exception.
int RunBasketlist(const std::vector<std::string>& words, Streams& streams) {
  int status = kFailed;
  try {
    status = Run(words, streams);
  } catch (const CommandFailure& failure) {
    streams.err << failure.what() << '\n';
    return kFailed;
  } catch (const EndedBySignal& ended) {
    // Ctrl-C while printing: nothing to say, and the status a shell gives a
    // program that a signal ended.
    return ended.ExitCode();
  } catch (const std::exception& error) {
    // Handlers are tried in order, so this general one stands last and leaves the two special
    // cases to those above. It adds the program's name to the message.
    streams.err << "basketlist: " << error.what() << '\n';
    return kFailed;
  }
  // Buffered text may not have been written yet, so a write error such as a full disk might show
  // only now. Testing the stream before flushing could miss it.
  streams.out.flush();
  if (!streams.out) {
    const std::string reason = StreamFailureReason(streams.out);
    // The colon and reason are added only if a reason is known. The failure replaces the
    // subcommand's status, even one that reported success.
    streams.err << "basketlist: standard output: cannot be written" << (reason.empty() ? "" : ": " + reason) << '\n';
    return kFailed;
  }
  return status;
}

}  // namespace basket::basketlist

// basketlist git-setup: sets the git clone the current folder is in up to
// merge store files item by item (basketlist merge) and to show them one
// item a line in its diffs (basketlist textconv). It adds the attribute line
// to the work tree's top .gitattributes, which every clone takes from the
// repository once it is committed, and sets the clone's own configuration of
// the merge driver and the diff, which git keeps per clone, naming this very
// basketlist by its full path. What is there already as it would set it is
// left as it is, so a second run changes nothing; anything else set for the
// driver or the diff, and a folder outside a work tree, are refused before
// anything is written.

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_characters.h"
#include "basketlist/commands/git_process.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/file_error_reason.h"
#include "basketlist/stores/store.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/shell_words.h"
#include "files/file_error.h"
#include "files/safe_read.h"
#include "files/safe_replace.h"
#include "items/load_refusal.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kAttributeLine = "*.DAT -text merge=basketlist diff=basketlist";
constexpr std::string_view kMergeName = "Basketnavigator stores, merged item by item";
// The sections of the configuration that are the driver's and the diff's.
constexpr std::string_view kSections = R"(^(merge|diff)\.basketlist\.)";
constexpr std::string_view kSubcommand = "git-setup";

struct ConfigLine {
  std::string key;
  std::string value;
};

std::string OverTheSizeLimit() { return RefusalReason(LoadRefusal::kTooLarge, ReasonForm::kPhrase); }

[[noreturn]] void Refuse(const std::string& reason) {
  throw CommandFailure(std::string(kSubcommand), reason + "; nothing was changed");
}

// The top of the work tree, as a path from the current folder: git says
// "true" inside a work tree (not in a repository's own folder), then the
// "../" that lead up to its top, none at the top itself.
std::filesystem::path WorkTreeTop() {
  const GitRun run = RunGit({"rev-parse", "--is-inside-work-tree", "--show-cdup"});
  if (run.status != 0) Refuse("not in a git work tree (" + GitSaid(run) + ")");
  std::istringstream lines(run.output);
  std::string inside;
  std::string up;
  std::getline(lines, inside);
  std::getline(lines, up);
  if (inside != "true") Refuse("not in a git work tree, but in a repository's own folder");
  return up.empty() ? std::filesystem::path(".") : std::filesystem::path(up);
}

// This basketlist's full path, as git is to run it.
std::string ThisProgram() {
  std::array<char, 4096> link{};
  const ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) == link.size()) {
    Refuse("the path of this basketlist cannot be found in /proc/self/exe");
  }
  const std::string path(link.data(), static_cast<std::size_t>(length));
  for (const char c : path) {
    if (IsControlByte(static_cast<std::uint8_t>(c))) {
      Refuse("this basketlist's path, " + ShownPath(path) +
             ", holds a control character, which a command in git's configuration cannot be trusted to carry: "
             "install it in a folder whose path has none");
    }
  }
  struct stat running {};
  struct stat named {};
  if (::stat("/proc/self/exe", &running) != 0 || ::stat(path.c_str(), &named) != 0 || running.st_dev != named.st_dev ||
      running.st_ino != named.st_ino) {
    Refuse("this basketlist is no longer at " + ShownPath(path) + " (replaced or removed since it started)");
  }
  return path;
}

// git puts the file names for %O, %A, %B and %P in the driver's command, and
// reads %% as a %: a % of the path's own is doubled to stay itself. The
// textconv command is run as it stands, with the file's name after it.
std::string PercentsDoubled(std::string_view text) {
  std::string doubled;
  for (const char c : text) {
    doubled.push_back(c);
    if (c == '%') doubled.push_back('%');
  }
  return doubled;
}

std::vector<ConfigLine> DriverLines(const std::string& program) {
  const std::string command = ShellWord(program);
  return {{"merge.basketlist.name", std::string(kMergeName)},
          {"merge.basketlist.driver", PercentsDoubled(command) + " merge %O %A %B %P"},
          {"diff.basketlist.textconv", command + " textconv"}};
}

struct SetEntry {
  std::string origin;  // where git read it: "file:.git/config"
  ConfigLine line;
  bool hasValue = true;
};

// Every merge.basketlist.* and diff.basketlist.* as git reads them, in every
// file it reads.
std::vector<SetEntry> EntriesSet() {
  const GitRun run = RunGit({"config", "-z", "--show-origin", "--get-regexp", std::string(kSections)});
  if (run.status == 1) return {};  // none
  if (run.status != 0) Refuse("git config cannot be read (" + GitSaid(run) + ")");
  std::vector<std::string> fields;
  std::string_view rest = run.output;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    fields.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::vector<SetEntry> entries;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::string& keyAndValue = fields[i + 1];
    const std::size_t newline = keyAndValue.find('\n');
    SetEntry entry{fields[i], {keyAndValue.substr(0, newline), ""}, newline != std::string::npos};
    if (entry.hasValue) entry.line.value = keyAndValue.substr(newline + 1);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsWanted(const SetEntry& entry, const std::vector<ConfigLine>& wanted) {
  for (const ConfigLine& line : wanted) {
    if (entry.hasValue && entry.line.key == line.key && entry.line.value == line.value) return true;
  }
  return false;
}

void RefuseForeign(const std::vector<SetEntry>& entries, const std::vector<ConfigLine>& wanted) {
  for (const SetEntry& entry : entries) {
    if (IsWanted(entry, wanted)) continue;
    const std::string section = entry.line.key.substr(0, entry.line.key.rfind('.'));
    Refuse(entry.line.key + " is set already, " +
           (entry.hasValue ? "to " + QuotedUtf8(entry.line.value) : "without a value") + " (" +
           ShownPath(entry.origin) + "), and not as git-setup sets it (git config --remove-section " + section +
           " clears it)");
  }
}

std::vector<ConfigLine> LinesToSet(const std::vector<SetEntry>& entries, const std::vector<ConfigLine>& wanted) {
  std::vector<ConfigLine> missing;
  for (const ConfigLine& line : wanted) {
    bool set = false;
    for (const SetEntry& entry : entries) set = set || entry.line.key == line.key;
    if (!set) missing.push_back(line);
  }
  return missing;
}

bool HoldsAttributeLine(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == kAttributeLine) return true;
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

// What the file holds now; none where there is none yet.
std::optional<FileContent> ReadAttributes(const std::filesystem::path& path) {
  try {
    return ReadFileSafely(path, DefaultFileSystem()).content;
  } catch (const FileError& error) {
    if (error.Error() == ENOENT) return std::nullopt;
    Refuse(ShownPath(path) + " cannot be read: " + error.Reason());
  }
}

bool NeedsAttributeLine(const std::optional<FileContent>& content) {
  return !content || (!content->tooLarge && !HoldsAttributeLine(content->bytes));
}

std::string WithAttributeLine(const std::optional<FileContent>& current) {
  std::string bytes = current ? current->bytes : std::string();
  if (!NeedsAttributeLine(current)) return bytes;
  if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n');
  return bytes + std::string(kAttributeLine) + "\n";
}

void AddAttributeLine(const std::filesystem::path& path) {
  try {
    ReplaceFileSafely(
        path,
        [&](const std::optional<FileContent>& current) {
          if (current && current->tooLarge) throw FileError(EFBIG, OverTheSizeLimit());
          return WithAttributeLine(current);
        },
        DefaultFileSystem(), kSubcommand);
  } catch (const RuntimeError& error) {
    throw CommandFailure(ShownPath(path), "cannot be written: " + FileErrorReason(error));
  } catch (const FileError& error) {
    throw CommandFailure(ShownPath(path), "cannot be written: " + error.Reason());
  }
}

void SetLine(const ConfigLine& line) {
  const GitRun run = RunGit({"config", "--local", line.key, line.value});
  if (run.status != 0) throw CommandFailure("git config", line.key + " cannot be set: " + GitSaid(run));
}

}  // namespace

int RunGitSetup(const Arguments& /*arguments*/, Streams& streams) {
  const std::filesystem::path attributes = WorkTreeTop() / ".gitattributes";
  const std::vector<ConfigLine> wanted = DriverLines(ThisProgram());
  const std::vector<SetEntry> entries = EntriesSet();
  RefuseForeign(entries, wanted);
  const std::optional<FileContent> present = ReadAttributes(attributes);
  if (present && present->tooLarge) Refuse(ShownPath(attributes) + " is " + OverTheSizeLimit());
  const std::vector<ConfigLine> missing = LinesToSet(entries, wanted);
  const bool addLine = NeedsAttributeLine(present);
  if (missing.empty() && !addLine) {
    streams.out << "Nothing changed: this clone is set up already.\n";
    return kAllWell;
  }
  for (const ConfigLine& line : missing) SetLine(line);
  if (addLine) AddAttributeLine(attributes);
  if (!missing.empty()) {
    streams.out << "Set in this clone's git configuration:\n";
    for (const ConfigLine& line : missing) streams.out << "  " << line.key << " = " << line.value << '\n';
    streams.out << "Every other clone keeps its own: run basketlist git-setup in each.\n";
  }
  if (addLine) {
    streams.out << "Added to " << ShownPath(attributes) << ": " << kAttributeLine << '\n'
                << "Commit it, so that every clone has it.\n";
  }
  return kAllWell;
}

}  // namespace basket::basketlist

// The basketlist binary run as a process: what it writes to standard output
// and standard error, and its exit status.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/faulty_file_system.h"
#include "support/left_redo_copy.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

// Writes the bytes to the pipe and closes it; gives how many it could not
// write. SIGPIPE is held back in this thread alone, so that a child that has
// ended without reading makes the write fail with EPIPE rather than end the
// test program; the signal stays pending on this thread, and goes with it.
std::size_t Feed(int pipe, std::string_view bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  while (!bytes.empty()) {
    const ssize_t written = ::write(pipe, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(pipe);
  return bytes.size();
}

// Whether the child is meant to read all of its input, or to end before it
// reads any (as on a folder that is not there).
enum class Input { kTaken, kMayBeLeft };

// Runs the binary in `folder` with the words, feeding `input` to it; its
// standard output goes to `output` instead where one is given, and its
// standard input comes from `source`. `prepare` runs in the child before the
// binary starts (a limit, a variable of its environment). Unless the input may
// be left, the run fails the test where the child ended without reading all of
// it: the test keeps the pipe's reading end, so what the child left is still
// there to count.
Outcome RunProcessWith(const std::string& folder, const std::vector<std::string>& words, const std::string& input,
                       Input use, int output = -1, int source = -1, const std::function<void()>& prepare = {}) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(source >= 0 ? source : in[0], 0);
    ::dup2(output >= 0 ? output : out[1], 1);
    ::dup2(err[1], 2);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    if (prepare) prepare();
    std::vector<char*> argv;
    std::string program = BASKETLIST_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies(words);
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  for (const int fd : {out[1], err[1]}) ::close(fd);
  std::size_t unwritten = 0;
  std::thread feeder([&] { unwritten = Feed(in[1], input); });
  Outcome outcome;
  std::thread errors([&] { outcome.err = ReadAll(err[0]); });
  outcome.out = ReadAll(out[0]);
  errors.join();
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  int unread = 0;
  ::ioctl(in[0], FIONREAD, &unread);
  ::close(in[0]);  // a feeder still writing to the ended child stops with EPIPE
  feeder.join();
  if (use == Input::kTaken) {
    EXPECT_EQ(unwritten + static_cast<std::size_t>(unread), 0u) << "bytes of its input basketlist left unread";
  }
  return outcome;
}

Outcome RunProcess(const std::string& folder, const std::vector<std::string>& words, const std::string& input = "",
                   int output = -1, int source = -1, const std::function<void()>& prepare = {}) {
  return RunProcessWith(folder, words, input, Input::kTaken, output, source, prepare);
}

// Where basketlist is meant to end before it reads its input.
Outcome RunProcessLeavingInput(const std::string& folder, const std::vector<std::string>& words,
                               const std::string& input) {
  return RunProcessWith(folder, words, input, Input::kMayBeLeft);
}

class CommandProcessTest : public ::testing::Test {
 protected:
  StoreFolder folder{{{"Home.DAT", DataFileBytes({{"Milk", 3}, {"Bread", 1}})},
                      {"Bad.DAT", "2\r\n \r\nMilk           3\r\nSalt           x\r\n"},
                      {"Zero.DAT", DataFileBytes({{"Salt", 0}})}}};
};

TEST_F(CommandProcessTest, AllFoundIsStatus0WithTheListingOnStandardOutput) {
  EXPECT_EQ(RunProcess(folder.Path(), {"sort", "Home"}, "milk\nBread\n"),
            (Outcome{0, "Aisle 1\n  Bread\n\nAisle 3\n  Milk\n", ""}));
}

TEST_F(CommandProcessTest, ItemsNotFoundAreStatus1WithANoteForAnotherStoreThatCannotBeLoaded) {
  EXPECT_EQ(RunProcess(folder.Path(), {"sort", "Home", "-"}, "Milk\nMilks\n"),
            (Outcome{1, "Aisle 3\n  Milk\n\nNot found\n  Milks\n    maybe: Milk\n",
                     "basketlist: Bad.DAT: left out of the other stores: a number that is not an integer: the "
                     "program stops loading it with run-time error 106 (basketlist check shows where)\n"}));
}

TEST_F(CommandProcessTest, TheListMayBeAFile) {
  folder.Add("list.txt", "Bread\n");
  EXPECT_EQ(RunProcess(folder.Path(), {"sort", "Home", "list.txt"}), (Outcome{0, "Aisle 1\n  Bread\n", ""}));
}

TEST_F(CommandProcessTest, CheckFindingsAreStatus1) {
  EXPECT_EQ(RunProcess(folder.Path(), {"check", "Zero"}),
            (Outcome{1, "Zero.DAT:3: \"Salt\" has aisle 0: the program never lists it\n", ""}));
  EXPECT_EQ(RunProcess(folder.Path(), {"check", "Home"}), (Outcome{0, "Home.DAT: sound, 2 items\n", ""}));
}

TEST_F(CommandProcessTest, AStoreThatCannotBeFoundOrReadIsStatus2WithOneLine) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"show", "Corner"}, {"--dir", "./", "show", "Corner"}}) {
    EXPECT_EQ(RunProcess(folder.Path(), words),
              (Outcome{2, "", "basketlist: Corner: no such store in the current folder\n"}));
  }
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "Bad"}),
            (Outcome{2, "",
                     "basketlist: Bad.DAT: a number that is not an integer: the program stops loading it with "
                     "run-time error 106 (basketlist check shows where)\n"}));
  EXPECT_EQ(RunProcess(folder.Path(), {"sort", "Home", "missing.txt"}),
            (Outcome{2, "", "basketlist: missing.txt: No such file or directory\n"}));
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "Home.DAT/"}),
            (Outcome{2, "", "basketlist: Home.DAT/: Not a directory\n"}));
}

TEST_F(CommandProcessTest, CheckGoesOnAfterAFileItCannotRead) {
  EXPECT_EQ(RunProcess(folder.Path(), {"check", "Nowhere", "Home"}),
            (Outcome{2, "Home.DAT: sound, 2 items\n", "basketlist: Nowhere: no such store in the current folder\n"}));
}

TEST_F(CommandProcessTest, AUsageErrorIsStatus2) {
  EXPECT_EQ(RunProcess(folder.Path(), {"sort"}),
            (Outcome{2, "", "basketlist: sort takes STORE [FILE] (basketlist --help tells how)\n"}));
  EXPECT_EQ(RunProcess(folder.Path(), {}),
            (Outcome{2, "", "basketlist: no subcommand given (basketlist --help tells how)\n"}));
}

TEST_F(CommandProcessTest, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunProcess(folder.Path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: basketlist [OPTION]... SUBCOMMAND OPERAND...\n")) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(RunProcess(folder.Path(), {"--version"}), (Outcome{0, "basketlist 2.0\n", ""}));
}

TEST_F(CommandProcessTest, AStoreThatIsNoPlainFileIsRefused) {
  std::filesystem::create_directory(folder / "Folder.DAT");
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "Folder"}), (Outcome{2, "", "basketlist: Folder.DAT: not a plain file\n"}));
}

TEST_F(CommandProcessTest, AFullOutputIsAFailureWithTheSystemsReason) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "Home"}, "", full),
            (Outcome{2, "", "basketlist: standard output: cannot be written: No space left on device\n"}));
  ::close(full);
}

TEST_F(CommandProcessTest, AnInputThatCannotBeReadGivesTheSystemsReason) {
  const int directory = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  EXPECT_EQ(RunProcess(folder.Path(), {"sort", "Home"}, "", -1, directory),
            (Outcome{2, "", "basketlist: standard input: cannot be read: Is a directory\n"}));
  ::close(directory);
}

TEST_F(CommandProcessTest, AFolderThatIsNotThereIsNamedAsSuch) {
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "--dir", "/nonexistent", "Corner"}),
            (Outcome{2, "", "basketlist: /nonexistent: no such folder\n"}));
  EXPECT_EQ(RunProcessLeavingInput(folder.Path(), {"import", "--dir", "nowhere/stores", "Corner", "-"}, "Milk,3\n"),
            (Outcome{2, "", "basketlist: nowhere/stores: no such folder\n"}));
  EXPECT_EQ(RunProcess(folder.Path(), {"show", "--dir", "Home.DAT", "Corner"}),
            (Outcome{2, "", "basketlist: Home.DAT: not a folder\n"}));
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Bad.DAT", "Home.DAT", "Zero.DAT"}));
}

// A save of Home cut short after its copy was written, whose finish needs
// more than the file-size limit the next run has: that run says so, with
// status 2, rather than being ended by the limit's signal or loading the
// store half saved; a run without the limit finishes it.
TEST_F(CommandProcessTest, AHalfSavedStoreThatCannotBeFinishedUnderASizeLimitIsStatus2WithItsReason) {
  const basket::testing::TempDirectory state;
  basket::testing::FaultyFileSystem files;
  files.SetStateFolder(state / "basketnavigator");
  const std::string before = folder.Read("Home.DAT");
  std::vector<std::pair<std::string, int>> full;
  for (int i = 1; i <= 300; ++i) full.emplace_back("Item " + std::to_string(i), i % 20 + 1);
  const std::string saved = DataFileBytes(full);
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(saved.size(), kLimit);
  basket::testing::LeaveRedoCopy(files, folder / "Home.DAT", before, saved);
  const auto withState = [&state] { ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1); };

  EXPECT_EQ(RunProcess(folder.Path(), {"show", "Home"}, "", -1, -1,
                       [&withState] {
                         withState();
                         const rlimit limit{kLimit, kLimit};
                         ::setrlimit(RLIMIT_FSIZE, &limit);
                       }),
            (Outcome{2, "", "basketlist: Home.DAT: Half saved: file size limit\n"}));
  EXPECT_EQ(folder.Read("Home.DAT"), before);
  const Outcome finished = RunProcess(folder.Path(), {"check", "Home"}, "", -1, -1, withState);
  EXPECT_EQ(finished, (Outcome{0, "Home.DAT: sound, 300 items\n", ""}));
  EXPECT_EQ(folder.Read("Home.DAT"), saved);
}

TEST_F(CommandProcessTest, DiffIsStatus1WhenTheStoresDiffer) {
  folder.Add("Copy.DAT", DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Milk", 8}}));
  // The second Milk, which the program never finds, makes no difference.
  EXPECT_EQ(RunProcess(folder.Path(), {"diff", "Home", "Copy"}).status, 0);
  EXPECT_EQ(RunProcess(folder.Path(), {"diff", "Home", "Zero"}).status, 1);
  folder.Add("Moved.DAT", DataFileBytes({{"Milk", 4}, {"Bread", 1}}));
  EXPECT_EQ(RunProcess(folder.Path(), {"diff", "Home", "Moved"}).status, 1);
  folder.Add("Less.DAT", DataFileBytes({{"Milk", 3}}));
  EXPECT_EQ(RunProcess(folder.Path(), {"diff", "Less", "Home"}).status, 1);
}

}  // namespace
}  // namespace basket::basketlist

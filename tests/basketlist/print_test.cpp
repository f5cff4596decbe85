// sort and show with --print: the listing in the printer's layout to the
// print command, which --print-command or the environment names.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "basketlist/commands/arguments.h"
#include "basketlist/text/command_failure.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

TEST(PrintArgumentsTest, PrintAndItsCommandStandAnywhere) {
  const Arguments arguments = ParseArguments({"--print", "show", "Home", "--print-command", "lp -d Kitchen"});
  EXPECT_TRUE(arguments.print);
  EXPECT_EQ(arguments.printCommand, "lp -d Kitchen");
  EXPECT_EQ(ParseArguments({"sort", "Home", "--print-command=lpr -P office", "--print"}).printCommand,
            "lpr -P office");
  EXPECT_FALSE(ParseArguments({"sort", "Home"}).print);
  EXPECT_EQ(ParseArguments({"sort", "--print", "Home"}).printCommand, std::nullopt);
}

// The environment's print command and timeout, as the test sets them, and
// given back afterwards.
class PrintTest : public ::testing::Test {
 protected:
  PrintTest() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~PrintTest() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  // A command that writes what it is given to the file "printed" of the folder.
  [[nodiscard]] std::string Capturing() const { return "cat > '" + (folder / "printed").string() + "'"; }

  static constexpr const char* kVariables[] = {"BASKETNAVIGATOR_PRINT_COMMAND", "BASKETNAVIGATOR_PRINTER_TIMEOUT"};
  StoreFolder folder{{{"Home.DAT", DataFileBytes({{"Milk", 3}, {"Caf\x82 au lait", 3}, {"Bread", 1}, {"Salt", 0}})}}};

 private:
  std::vector<std::optional<std::string>> saved_;
};

// A page as the full-screen program prints it, in UTF-8 for the spooler.
const std::string kHeading =
    "\r\n"
    "                             Basketnavigator v2.0\r\n"
    "  \r\n"
    "                             Item           Aisle\r\n"
    "                             --------------------\r\n";
const std::string kHomePrinted =
    kHeading +
    "                             Bread............1\r\n"
    " \r\n"
    "                             Milk.............3\r\n"
    "                             Caf\u00E9 au lait.....3\r\n";

TEST_F(PrintTest, ShowPrintsTheStoreInThePrintersLayoutAndWritesNothing) {
  const Outcome outcome = folder.Run({"show", "--print", "--print-command", Capturing(), "Home"});
  EXPECT_EQ(outcome, (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("printed"), kHomePrinted);
}

TEST_F(PrintTest, TheEnvironmentNamesTheCommandAndTheOptionWins) {
  setenv("BASKETNAVIGATOR_PRINT_COMMAND", Capturing().c_str(), 1);
  EXPECT_EQ(folder.Run({"show", "--print", "Home"}), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("printed"), kHomePrinted);

  setenv("BASKETNAVIGATOR_PRINT_COMMAND", "exit 9", 1);
  EXPECT_EQ(folder.Run({"show", "--print", "--print-command=" + Capturing(), "Home"}).status, 0);
}

// Items the store does not have are left off the paper, as the program
// leaves them out, and said on standard error as sort says them.
TEST_F(PrintTest, SortPrintsWhatTheStoreHasAndSaysWhatItHasNot) {
  const Outcome outcome =
      folder.Run({"sort", "--print", "--print-command=" + Capturing(), "Home"}, "milk\nBread\nMlik\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Not found\n  Mlik\n    maybe: Milk\n");
  EXPECT_EQ(folder.Read("printed"),
            kHeading +
            "                             Bread............1\r\n"
            " \r\n"
            "                             Milk.............3\r\n");
}

// One line an item, as the program prints it, and after the aisle how many
// the list asks for where that is more than one: the count of units is no
// count of items, however large.
TEST_F(PrintTest, AQuantityStandsAfterTheAisleOfTheItemsOneLine) {
  struct Case {
    std::string list;
    std::string items;
  };
  const Case cases[] = {
      {"2 x milk\nBread\nmilk\n",
       "                             Bread............1\r\n"
       " \r\n"
       "                             Milk.............3  x3\r\n"},
      {"1 Bread\ncaf\u00E9 au lait (12)\n",
       "                             Bread............1\r\n"
       " \r\n"
       "                             Caf\u00E9 au lait.....3  x12\r\n"},
      {"Bread x400\n9999 x salt\n", "                             Bread............1  x400\r\n"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(folder.Run({"sort", "--print", "--print-command=" + Capturing(), "Home"}, each.list),
              (Outcome{0, "", ""}))
        << each.list;
    EXPECT_EQ(folder.Read("printed"), kHeading + each.items) << each.list;
  }
}

TEST_F(PrintTest, PrintWithoutACommandIsAUsageErrorBeforeAnyFileIsRead) {
  const Outcome outcome = folder.Run({"show", "--print", "Nowhere"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "basketlist: --print needs a print command: --print-command=COMMAND or BASKETNAVIGATOR_PRINT_COMMAND "
            "(basketlist --help tells how)\n");

  setenv("BASKETNAVIGATOR_PRINT_COMMAND", "  ", 1);
  EXPECT_EQ(folder.Run({"show", "--print", "Home"}).err, outcome.err) << "blanks name no command";

  setenv("BASKETNAVIGATOR_PRINT_COMMAND", "lp", 1);
  setenv("BASKETNAVIGATOR_PRINTER_TIMEOUT", "soon", 1);
  EXPECT_EQ(folder.Run({"show", "--print", "Home"}),
            (Outcome{2, "", "basketlist: BASKETNAVIGATOR_PRINTER_TIMEOUT is not a number of seconds from 0 to 86400: "
                            "'soon'\n"}));
}

TEST_F(PrintTest, APrinterFaultIsAFailureWithTheCommandsReason) {
  EXPECT_EQ(folder.Run({"show", "--print", "--print-command=cat > /dev/null; echo 'lp: no such printer' >&2; exit 1",
                        "Home"}),
            (Outcome{2, "", "basketlist: cannot print: lp: no such printer\n"}));
  setenv("BASKETNAVIGATOR_PRINTER_TIMEOUT", "0", 1);
  EXPECT_EQ(folder.Run({"show", "--print", "--print-command=sleep 1000", "Home"}),
            (Outcome{2, "", "basketlist: cannot print: Still running 0 seconds after the printout\n"}));
}

// Whether the process is still alive: a zombie, dead and waiting for whoever
// inherited it to reap it, is not.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Ctrl-C reaches basketlist, not the command in its own session: basketlist
// ends as a signal ends a program, and kills the command with what it
// started. Here the command itself sends the signal, while basketlist waits.
TEST_F(PrintTest, AnEndingSignalEndsThePrintoutAndTheCommand) {
  const std::string started = (folder / "started").string();
  const Outcome outcome = folder.Run(
      {"show", "--print", "--print-command=sleep 1000 & echo $! > '" + started + "'; kill -INT $PPID; wait", "Home"});
  EXPECT_EQ(outcome, (Outcome{128 + SIGINT, "", ""}));
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler is given back";
  // Killed, the sleep ends a moment later.
  const auto sleeper = static_cast<pid_t>(std::stol(folder.Read("started")));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Alive(sleeper) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(Alive(sleeper)) << "the command's sleep is left";
}

}  // namespace
}  // namespace basket::basketlist

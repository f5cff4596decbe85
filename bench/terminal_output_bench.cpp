// What the program costs the user's terminal: the bytes it writes for the main menu's
// first frame, for a key that changes nothing, for the instructions and the menu after
// them, for echoing one typed character and for the menu after the store-name prompt;
// the time from start to the first complete frame; and whether it uses any processor
// time while it waits for a key. Then a walk through the sample store's listing (the
// menu, 2, Sample, Enter, S, three pages, N), step by step: the bytes written, the
// write calls, and a lower bound of the bytes computed from the screens before and
// after the step (see output_lower_bound.h). The real program runs under a
// pseudo-terminal, as the end-to-end tests run it.
//
//   terminal_output_bench [--runs N] [--program PATH] [--bytes-only]
//
// Prints one row per figure with its budget, and exits 1 if a figure is over its
// budget or could not be measured. --bytes-only measures the bytes and the write calls
// alone: they do not depend on the machine, so the test command checks their budgets
// on every run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main_menu_screen.h"
#include "output_lower_bound.h"
#include "process_usage.h"
#include "program_under_test.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

using std::chrono::duration;

constexpr milliseconds kIdleSpell{1000};
constexpr milliseconds kScreenPatience{3000};  // for a screen that may not exist yet
// Each step of the walk at most this many times its lower bound, and the whole
// walk at most the second.
constexpr double kStepBudget = 1.2;
constexpr double kWalkBudget = 1.1;

struct Samples {
  std::vector<double> values;
  void Add(std::optional<double> value) {
    if (value) values.push_back(*value);
  }
  [[nodiscard]] std::optional<double> Max() const {
    if (values.empty()) return std::nullopt;
    return *std::max_element(values.begin(), values.end());
  }
  [[nodiscard]] std::optional<double> Median() const {
    if (values.empty()) return std::nullopt;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

struct Figures {
  Samples firstFrameBytes;
  Samples unchangedBytes;          // a key the main menu ignores
  Samples firstFrameMilliseconds;
  Samples idleCpuTicks;
  Samples idleWakeUps;
  Samples instructionsBytes;       // the instructions' first page over the menu
  Samples menuAfterInstructionsBytes;  // the menu over the instructions' second page
  Samples echoBytes;               // one character typed at the store-name prompt
  Samples menuAfterPromptBytes;    // the menu drawn over the store-name prompt
};

// Bytes the program writes in answer to the input, once it waits again.
std::optional<double> BytesFor(PtySession& session, const std::function<void()>& input) {
  const std::size_t before = session.BytesWritten();
  input();
  if (!session.Settle()) return std::nullopt;
  return static_cast<double>(session.BytesWritten() - before);
}

// Processor time and wake-ups while the program waits for a key.
void MeasureIdle(PtySession& session, Figures& figures) {
  const auto before = ReadProcessUsage(session.Pid());
  session.WaitUntil([](const VirtualTerminal&) { return false; }, kIdleSpell);
  const auto after = ReadProcessUsage(session.Pid());
  if (before && after) {
    figures.idleCpuTicks.Add(static_cast<double>(after->cpuTicks - before->cpuTicks));
    figures.idleWakeUps.Add(static_cast<double>(after->wakeUps - before->wakeUps));
  }
}

bool MeasureMenu(const LaunchOptions& options, bool bytesOnly, Figures& figures) {
  PtySession session(options);
  if (!main_menu::WaitUntilShown(session)) {
    std::fprintf(stderr, "The main menu did not appear:\n%s\n", session.Screen().Dump().c_str());
    return false;
  }
  figures.firstFrameMilliseconds.Add(duration<double, std::milli>(session.LastOutput() - session.Started()).count());
  session.Settle();
  figures.firstFrameBytes.Add(static_cast<double>(session.BytesWritten()));

  if (!bytesOnly) MeasureIdle(session, figures);
  figures.unchangedBytes.Add(BytesFor(session, [&] { session.Type("x"); }));

  figures.instructionsBytes.Add(BytesFor(session, [&] { session.Type("I"); }));
  if (!session.Screen().Shows("Welcome to Basketnavigator")) return true;
  session.Type("\r");
  if (!session.WaitForText("4) Create a New List", kScreenPatience) || !session.Settle()) return true;
  const auto menu = BytesFor(session, [&] { session.Type("\r"); });
  if (menu && main_menu::IsShown(session.Screen())) figures.menuAfterInstructionsBytes.Add(menu);
  return true;
}

void MeasurePrompt(const LaunchOptions& options, Figures& figures) {
  PtySession session(options);
  if (!main_menu::WaitUntilShown(session) || !session.Settle()) return;
  session.Type("4");
  if (!session.WaitForText("Enter the Name of the DataFile", kScreenPatience) || !session.Settle()) return;
  figures.echoBytes.Add(BytesFor(session, [&] { session.Type("S"); }));
  session.Press(Key::kBackspace);
  session.Settle();
  const std::size_t before = session.BytesWritten();
  session.Press(Key::kEnter);
  if (main_menu::WaitUntilShown(session, kScreenPatience) && session.Settle()) {
    figures.menuAfterPromptBytes.Add(static_cast<double>(session.BytesWritten() - before));
  }
}

struct Row {
  const char* figure;
  std::optional<double> value;
  std::optional<double> budget;  // none: reported only
  const char* unit;
};

std::string Format(std::optional<double> value, const char* unit, const char* absent) {
  if (!value) return absent;
  char text[48];
  if (*value == static_cast<double>(static_cast<long>(*value))) {
    std::snprintf(text, sizeof text, "%ld %s", static_cast<long>(*value), unit);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", *value, unit);
  }
  return text;
}

bool PrintRows(const std::vector<Row>& rows) {
  bool withinBudget = true;
  std::printf("%-56s %12s %10s  %s\n", "figure", "measured", "budget", "verdict");
  for (const Row& row : rows) {
    const std::string measured = Format(row.value, row.unit, "n/a");
    const std::string budget = Format(row.budget, row.unit, "-");
    std::string verdict = row.value ? "reported" : "not measured";
    if (row.budget) {
      // A figure with a budget that could not be measured fails as well: the
      // screen it needs did not come.
      const bool ok = row.value && *row.value <= *row.budget;
      verdict = !row.value ? "NOT MEASURED" : ok ? "within budget" : "OVER BUDGET";
      withinBudget = withinBudget && ok;
    }
    std::printf("%-56s %12s %10s  %s\n", row.figure, measured.c_str(), budget.c_str(), verdict.c_str());
  }
  return withinBudget;
}

// One step of the walk: keys typed one by one, each answered by one frame, and the
// screen the step ends on.
struct Step {
  const char* name;
  std::string_view keys;
  std::function<bool(const VirtualTerminal&)> reached;
};

struct StepFigures {
  Samples bytes;
  Samples writeCalls;
  Samples lowerBound;
  Samples frames;
};

bool Showing(const VirtualTerminal& screen, std::string_view text) { return screen.Shows(text); }

const std::vector<Step>& Walk() {
  static const std::vector<Step> steps = {
      {"first main menu frame", "", main_menu::IsShown},
      {"2: the store-name prompt", "2", [](const VirtualTerminal& s) { return Showing(s, "INPUT FILENAME"); }},
      {"Sample typed", "Sample", [](const VirtualTerminal& s) { return Showing(s, "Sample"); }},
      {"Enter: screen or printer", "\r", [](const VirtualTerminal& s) { return Showing(s, "VIEWER SELECTION"); }},
      {"S: listing page 1", "S", [](const VirtualTerminal& s) { return Showing(s, "Onions"); }},
      {"Enter: listing page 2", "\r", [](const VirtualTerminal& s) { return Showing(s, "Bacon"); }},
      {"Enter: listing page 3", "\r", [](const VirtualTerminal& s) { return Showing(s, "Flour"); }},
      {"Enter: view the list again", "\r", [](const VirtualTerminal& s) { return !Showing(s, "Flour"); }},
      {"N: the main menu again", "N", main_menu::IsShown},
  };
  return steps;
}

std::optional<long> WriteCalls(const PtySession& session) {
  const auto usage = ReadProcessUsage(session.Pid());
  if (!usage) return std::nullopt;
  return usage->writeCalls;
}

// False when a step's screen did not come: the figures of the steps after it
// would not mean anything. The bound of a step is the sum of its frames' bounds,
// each frame from the picture the one before it left.
bool TakeStep(PtySession& session, const Step& step, const TerminalCapabilities& description, Picture& picture,
              StepFigures& figures) {
  const std::size_t bytesBefore = session.BytesWritten();
  // A program that has just started has made no write call (its counts begin
  // at 0 with its process); reading them could come after its first frame.
  const std::optional<long> writesBefore = step.keys.empty() ? std::optional<long>(0) : WriteCalls(session);
  std::size_t frames = 0;
  std::size_t bound = 0;
  const auto frameDrawn = [&] {
    const Picture after = PictureOf(session.Screen());
    bound += LowerBound(description, picture, after);
    picture = after;
    ++frames;
  };
  if (step.keys.empty()) {
    if (!session.Settle()) return false;
    frameDrawn();
  }
  for (const char key : step.keys) {
    session.Type(std::string_view(&key, 1));
    if (!session.Settle()) return false;
    frameDrawn();
  }
  if (!step.reached(session.Screen())) {
    std::fprintf(stderr, "The walk did not reach \"%s\":\n%s\n", step.name, session.Screen().Dump().c_str());
    return false;
  }
  const std::optional<long> writesAfter = WriteCalls(session);
  figures.bytes.Add(static_cast<double>(session.BytesWritten() - bytesBefore));
  if (writesBefore && writesAfter) figures.writeCalls.Add(static_cast<double>(*writesAfter - *writesBefore));
  figures.lowerBound.Add(static_cast<double>(bound));
  figures.frames.Add(static_cast<double>(frames));
  return true;
}

void MeasureWalk(const LaunchOptions& options, std::vector<StepFigures>& figures) {
  std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", options.workingDirectory / "Sample.DAT",
                             std::filesystem::copy_options::overwrite_existing);
  // The terminal as it is before the program starts: blank, the cursor at home.
  const VirtualTerminal blank(options.rows, options.columns);
  Picture picture = PictureOf(blank);
  const std::optional<TerminalCapabilities> description = CapabilitiesOf(TerminalUnderTest().type);
  if (!description) {
    std::fprintf(stderr, "No description of the terminal type %s\n", TerminalUnderTest().type.c_str());
    return;
  }
  PtySession session(options);
  figures.resize(Walk().size());
  for (std::size_t i = 0; i < Walk().size(); ++i) {
    if (!TakeStep(session, Walk()[i], *description, picture, figures[i])) return;
  }
}

std::string Ratio(std::optional<double> bytes, std::optional<double> bound) {
  if (!bytes || !bound) return "n/a";
  if (*bound == 0) return *bytes == 0 ? "-" : "inf";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", *bytes / *bound);
  return text;
}

// Bytes within the bound's budget (none at all where the bound is 0) and one write
// call per frame at most. Fewer bytes than the bound mean that the bound misses
// something the program sends, and measures nothing.
enum class Verdict { kWithin, kOver, kBelowTheBound, kNotMeasured };

Verdict Judge(std::optional<double> bytes, std::optional<double> bound, std::optional<double> writes,
              std::optional<double> frames, double budget) {
  if (!bytes || !bound || !writes || !frames) return Verdict::kNotMeasured;
  if (*bytes < *bound) return Verdict::kBelowTheBound;
  return *bytes <= budget * *bound && *writes <= *frames ? Verdict::kWithin : Verdict::kOver;
}

const char* Describe(Verdict verdict) {
  switch (verdict) {
    case Verdict::kWithin: return "within budget";
    case Verdict::kOver: return "OVER BUDGET";
    case Verdict::kBelowTheBound: return "BELOW THE BOUND: it sends what it may not, or the bound misses something";
    case Verdict::kNotMeasured: break;
  }
  return "NOT MEASURED";
}

bool PrintWalk(const std::vector<StepFigures>& steps) {
  std::printf("\nThe walk through the sample store's listing; budget: each step at most %.1f x its lower bound, "
              "the whole walk %.1f x, one write per frame\n\n",
              kStepBudget, kWalkBudget);
  std::printf("%-30s %7s %7s %7s %12s %6s  %s\n", "step", "frames", "bytes", "writes", "lower bound", "ratio", "verdict");
  bool withinBudget = steps.size() == Walk().size();
  double totalBytes = 0, totalBound = 0, totalWrites = 0, totalFrames = 0;
  bool totalsComplete = withinBudget;
  for (std::size_t i = 0; i < Walk().size(); ++i) {
    const StepFigures empty;
    const StepFigures& step = i < steps.size() ? steps[i] : empty;
    const auto bytes = step.bytes.Max();
    const auto bound = step.lowerBound.Max();
    const auto writes = step.writeCalls.Max();
    const auto frames = step.frames.Max();
    const Verdict verdict = Judge(bytes, bound, writes, frames, kStepBudget);
    withinBudget = withinBudget && verdict == Verdict::kWithin;
    if (verdict != Verdict::kNotMeasured) {
      totalBytes += *bytes;
      totalBound += *bound;
      totalWrites += *writes;
      totalFrames += *frames;
    } else {
      totalsComplete = false;
    }
    std::printf("%-30s %7s %7s %7s %12s %6s  %s\n", Walk()[i].name, Format(frames, "", "n/a").c_str(),
                Format(bytes, "", "n/a").c_str(), Format(writes, "", "n/a").c_str(), Format(bound, "", "n/a").c_str(),
                Ratio(bytes, bound).c_str(), Describe(verdict));
  }
  const std::optional<double> bytes = totalsComplete ? std::optional(totalBytes) : std::nullopt;
  const std::optional<double> bound = totalsComplete ? std::optional(totalBound) : std::nullopt;
  const Verdict verdict = Judge(bytes, bound, totalWrites, totalFrames, kWalkBudget);
  std::printf("%-30s %7s %7s %7s %12s %6s  %s\n", "the whole walk", Format(totalFrames, "", "n/a").c_str(),
              Format(bytes, "", "n/a").c_str(), Format(totalWrites, "", "n/a").c_str(), Format(bound, "", "n/a").c_str(),
              Ratio(bytes, bound).c_str(), Describe(verdict));
  return withinBudget && verdict == Verdict::kWithin;
}

int Run(int runs, const std::filesystem::path& program, bool bytesOnly) {
  Figures figures;
  std::vector<StepFigures> walk;
  for (int run = 0; run < runs; ++run) {
    ScratchDirectory directory;
    const LaunchOptions options = ProgramIn(directory.Path(), program);
    if (!MeasureMenu(options, bytesOnly, figures)) return 2;
    MeasurePrompt(options, figures);
    MeasureWalk(options, walk);
  }
  std::printf("Terminal output of %s\n80 x 25, TERM=xterm-256color, C.UTF-8; %d runs, the largest figure of the runs (time: median, max)\n\n",
              program.c_str(), runs);
  std::vector<Row> rows = {
      {"first complete frame of the main menu", figures.firstFrameBytes.Max(), 4096, "bytes"},
      {"a key that changes nothing on the main menu (x)", figures.unchangedBytes.Max(), 0, "bytes"},
      {"instructions' first page over the main menu (I)", figures.instructionsBytes.Max(), std::nullopt, "bytes"},
      {"main menu again after the instructions' second page", figures.menuAfterInstructionsBytes.Max(), std::nullopt, "bytes"},
      {"echo of one character typed at the store-name prompt", figures.echoBytes.Max(), 16, "bytes"},
      {"main menu again after the store-name prompt (4, Enter)", figures.menuAfterPromptBytes.Max(), std::nullopt, "bytes"},
      // The median before the frame writer, with curses painting: no worse than that.
      {"start to first complete frame, median", figures.firstFrameMilliseconds.Median(), 4.9, "ms"},
      {"start to first complete frame, slowest", figures.firstFrameMilliseconds.Max(), std::nullopt, "ms"},
      {"processor time while waiting 1 s for a key", figures.idleCpuTicks.Max(), 0, "ticks"},
      {"wake-ups while waiting 1 s for a key", figures.idleWakeUps.Max(), 0, "times"},
  };
  if (bytesOnly) std::erase_if(rows, [](const Row& row) { return std::string_view(row.unit) != "bytes"; });
  const bool figuresWithinBudget = PrintRows(rows);
  const bool walkWithinBudget = PrintWalk(walk);
  return figuresWithinBudget && walkWithinBudget ? 0 : 1;
}

}  // namespace
}  // namespace basket::e2e

int main(int argc, char** argv) {
  int runs = 5;
  std::filesystem::path program = BASKET_PROGRAM_PATH;
  bool bytesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (argument == "--bytes-only") {
      bytesOnly = true;
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--program PATH] [--bytes-only]\n", argv[0]);
      return 2;
    }
  }
  return basket::e2e::Run(runs, program, bytesOnly);
}

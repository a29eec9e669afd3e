// The explorer's settings: the command line and the page read every value with the one
// list and the one parser, so that they accept and refuse the same settings; the help and
// the manual name every setting of the list.
#include "exploration/exploration.h"
#include "front_ends/front_ends.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// A plan as text, every field of it, to compare plans and to show them when they differ.
std::string Described(const Plan &Planned) {
  std::ostringstream Text;
  Text.precision(17);
  Text << "size " << Planned.Size << ", seed " << Planned.Seed << ", ";
  if (const auto *Replayed = std::get_if<ReplayOf>(&Planned.Searched)) {
    Text << "replay of " << Replayed->File;
  } else {
    Text << DescribePattern(std::get<Pattern>(Planned.Searched));
  }
  if (const auto *Traced = std::get_if<TracePlan>(&Planned.Work)) {
    Text << ", trace of " << Traced->Searches;
  } else {
    const auto &Simulation = std::get<SimulationPlan>(Planned.Work);
    Text << ", " << Simulation.Runs << " runs of " << Simulation.Searches << ", axis "
         << (Simulation.Axis == Spacing::Linear ? "linear" : "log");
  }
  return Text.str();
}

// The command line's reading of the page's settings: the page always asks for the CSV and
// the SVG but for a trace, its chart in plain words, so the command line is given them too.
std::variant<Plan, FrontEndEnded> ReadByCommandLine(const Arguments &Given) {
  Arguments Full{"transposition-explore"};
  Full.insert(Full.end(), Given.begin(), Given.end());
  if (std::find(Given.begin(), Given.end(), "--trace") == Given.end()) {
    Full.insert(Full.end(), {"--csv", "csv", "--svg", "svg", "--chart-words", "plain"});
  }
  std::vector<const char *> Pointers;
  for (const std::string &Argument : Full) {
    Pointers.push_back(Argument.c_str());
  }
  std::variant<CommandLineRun, FrontEndEnded> Read = CommandLinePlan(Pointers, 1);
  if (auto *Run = std::get_if<CommandLineRun>(&Read)) {
    return std::move(Run->Planned);
  }
  return std::get<FrontEndEnded>(std::move(Read));
}

// The plan's text, or the refusal's.
std::string Outcome(const std::variant<Plan, FrontEndEnded> &Read) {
  if (const auto *Planned = std::get_if<Plan>(&Read)) {
    return Described(*Planned);
  }
  return std::get<FrontEndEnded>(Read).Errors;
}

struct Case {
  Arguments Given;
  std::string Accepted; // the plan both read, or empty: both refuse
  Setting Refused;      // the setting both refusals name
};

// Settings as a link or a command line may give them, and what both front ends make of them.
std::vector<Case> BadAndGoodSettings() {
  return {
      // Leading zeros are decimal, not octal: ten numbers.
      {{"--size", "010", "--runs", "5"},
       "size 10, seed 20261215, zipf s=1, 5 runs of 1000, axis log",
       {}},
      // Hex, a sign, blanks and digits of other scripts are no counts.
      {{"--seed", "0x10"}, "", Setting::Seed},
      {{"--seed", "-1"}, "", Setting::Seed},
      {{"--size", "+5"}, "", Setting::Size},
      {{"--size", " 5"}, "", Setting::Size},
      {{"--size", "\xd9\xa1\xd9\xa2"}, "", Setting::Size},
      // The seed's whole range, and one past it.
      {{"--seed", "18446744073709551615"},
       "size 11, seed 18446744073709551615, zipf s=1, 10000 runs of 1000, axis log",
       {}},
      {{"--seed", "18446744073709551616"}, "", Setting::Seed},
      // NaN and the infinities pass no range; nor do hex floats or an empty field.
      {{"--exponent", "nan"}, "", Setting::Exponent},
      {{"--pattern", "geometric", "--ratio", "nan"}, "", Setting::Ratio},
      {{"--exponent", "inf"}, "", Setting::Exponent},
      {{"--exponent", "1e999"}, "", Setting::Exponent},
      {{"--exponent", "0x1p3"}, "", Setting::Exponent},
      {{"--exponent", ""}, "", Setting::Exponent},
      {{"--exponent", "1,5"}, "", Setting::Exponent},
      // Decimal numbers with an exponent, and the ranges' very ends.
      {{"--exponent", "15e-1", "--runs", "5"},
       "size 11, seed 20261215, zipf s=1.5, 5 runs of 1000, axis log",
       {}},
      {{"--pattern", "geometric", "--ratio", "0.000001", "--runs", "5"},
       "size 11, seed 20261215, geometric r=1e-06, 5 runs of 1000, axis log",
       {}},
      {{"--exponent", "20.000001"}, "", Setting::Exponent},
      {{"--size", "1000000000"}, "", Setting::Size},
      {{"--runs", "abc"}, "", Setting::Runs},
      {{"--trace", "0"}, "", Setting::Trace},
      // Words: only the table's.
      {{"--pattern", "bogus"}, "", Setting::Pattern},
      {{"--pattern", "Zipf"}, "", Setting::Pattern},
      {{"--x-axis", "linear", "--runs", "5"},
       "size 11, seed 20261215, zipf s=1, 5 runs of 1000, axis linear",
       {}},
      {{"--x-axis", "lin"}, "", Setting::XAxis},
      // Settings that cannot go together.
      {{"--pattern", "phases", "--working-set", "20"}, "", Setting::WorkingSet},
      {{"--pattern", "uniform", "--exponent", "2"}, "", Setting::Exponent},
      {{"--pattern", "alternate", "--runs", "5"}, "", Setting::Runs},
      {{"--against", "bit", "--pattern", "adversary"}, "", Setting::Against},
      {{"--against", "timestamp"}, "", Setting::Against},
      {{"--size", "11", "--size", "12"}, "", Setting::Size},
      // The page's replay and its trace, read alike.
      {{"--replay", "-", "--trace", "1000000"},
       "size 11, seed 20261215, replay of -, trace of 1000000",
       {}},
  };
}

TEST(Settings, TheCommandLineAndThePageAcceptAndRefuseTheSame) {
  for (const Case &Each : BadAndGoodSettings()) {
    std::string Shown;
    for (const std::string &Argument : Each.Given) {
      Shown += Argument + ' ';
    }
    const std::variant<Plan, FrontEndEnded> ByCommandLine = ReadByCommandLine(Each.Given);
    const std::variant<Plan, FrontEndEnded> ByPage = PagePlan(Each.Given);
    if (!Each.Accepted.empty()) {
      EXPECT_EQ(Outcome(ByCommandLine), Each.Accepted) << Shown;
      EXPECT_EQ(Outcome(ByPage), Each.Accepted) << Shown;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<FrontEndEnded>(ByCommandLine)) << Shown;
    ASSERT_TRUE(std::holds_alternative<FrontEndEnded>(ByPage)) << Shown;
    const SettingInfo &Info = InfoOf(Each.Refused);
    const std::string CommandLine = std::get<FrontEndEnded>(ByCommandLine).Errors;
    const std::string Page = std::get<FrontEndEnded>(ByPage).Errors;
    // Each in its reader's words: the option on the command line, the field on the page.
    EXPECT_EQ(CommandLine.rfind("transposition-explore: --" + std::string(Info.Name) + ":", 0), 0U)
        << Shown << CommandLine;
    EXPECT_EQ(Page.rfind(std::string(Info.Label) + ":", 0), 0U) << Shown << Page;
    EXPECT_EQ(Page.find("--"), std::string::npos) << Shown << Page;
  }
}

// A value refused says what the setting takes, and what was given, quoted and escaped.
TEST(Settings, RefusalsSayWhatTheSettingTakes) {
  EXPECT_EQ(std::get<FrontEndEnded>(PagePlan(Arguments{"--exponent", ""})).Errors,
            "How strongly small numbers are favoured (s): a number from 0 to 20, not \"\"\n");
  EXPECT_EQ(
      std::get<FrontEndEnded>(PagePlan(Arguments{"--pattern", "phases", "--working-set", "20"}))
          .Errors,
      "Numbers searched in each phase: 20 is more than the 11 numbers in the table\n");
  EXPECT_EQ(std::get<FrontEndEnded>(ReadByCommandLine({"--seed", "-1"})).Errors,
            "transposition-explore: --seed: a whole number from 0 to 18446744073709551615, not "
            "\"-1\" (try --help)\n");
  EXPECT_EQ(
      std::get<FrontEndEnded>(PagePlan(Arguments{"--pattern", "<b>\n"})).Errors,
      "Pattern: zipf, uniform, geometric, phases, alternate or adversary, not \"<b>\\x0a\"\n");
  // The page has no files, and no setting for threads or the reports' files.
  EXPECT_EQ(std::get<FrontEndEnded>(PagePlan(Arguments{"--replay", "notes.txt"})).Errors,
            "Replay my searches: the name of a file, not \"notes.txt\"\n");
  EXPECT_EQ(std::get<FrontEndEnded>(PagePlan(Arguments{"--threads", "2"})).Errors,
            "The explorer has no setting \"threads\".\n");
}

// Each setting's default, given, changes nothing: the help and the page's form show the
// tool's own defaults.
TEST(Settings, ThePageGetsEachReportAsTheCommandLineWritesIt) {
  // Each report by its kind, as the page's computation hands it to its own descriptor.
  std::map<ReportFile, std::string> ByKind;
  std::map<std::string, std::string> ByName;
  std::ostringstream PageTable;
  std::ostringstream ToolTable;
  const auto Keep = [](auto &Into, const auto &Key,
                       const std::function<void(std::ostream &)> &Write) {
    std::ostringstream Document;
    Write(Document);
    Into[Key] = Document.str();
    return true;
  };
  const Arguments Given{"--pattern", "phases", "--runs", "20", "--accesses", "60"};
  const auto Nothing = [](const std::string &) { return std::string(); };
  std::ostringstream Errors;
  const ReportSinks Page{
      .Text = PageTable,
      .Errors = Errors,
      .Replay = Nothing,
      .File = [&](ReportFile Kind, const auto &Write) { return Keep(ByKind, Kind, Write); }};
  ASSERT_EQ(Explore(std::get<Plan>(PagePlan(Given)), Page), 0);
  Arguments Full{"transposition-explore", "--csv", "csv", "--svg", "svg", "--chart-words", "plain"};
  Full.insert(Full.end(), Given.begin(), Given.end());
  std::vector<const char *> Pointers;
  for (const std::string &Argument : Full) {
    Pointers.push_back(Argument.c_str());
  }
  const auto Run = std::get<CommandLineRun>(CommandLinePlan(Pointers, 1));
  const ReportSinks Tool{.Text = ToolTable,
                         .Errors = Errors,
                         .Replay = Nothing,
                         .File = [&](ReportFile Kind, const auto &Write) {
                           return Keep(ByName, Run.Files.at(Kind), Write);
                         }};
  ASSERT_EQ(Explore(Run.Planned, Tool), 0);
  EXPECT_EQ(PageTable.str(), ToolTable.str());
  EXPECT_EQ(ByKind[ReportFile::Csv], ByName["csv"]);
  EXPECT_EQ(ByKind[ReportFile::Svg], ByName["svg"]);
  EXPECT_TRUE(ByName["csv"].starts_with("series,")) << ByName["csv"].substr(0, 80);
  EXPECT_TRUE(ByName["svg"].starts_with("<svg")) << ByName["svg"].substr(0, 80);
}

// The JSON names the pattern and the axis read by the words they were read from.
TEST(Settings, APatternAndAnAxisAreNamedByTheWordsTheyWereReadFrom) {
  for (const std::string_view Word : PatternWords) {
    const auto Read = ReadByCommandLine({"--pattern", std::string(Word)});
    ASSERT_TRUE(std::holds_alternative<Plan>(Read)) << Outcome(Read);
    EXPECT_EQ(PatternWord(std::get<Pattern>(std::get<Plan>(Read).Searched)), Word);
  }
  for (const std::string_view Word : AxisWords) {
    const auto Read = ReadByCommandLine({"--x-axis", std::string(Word)});
    ASSERT_TRUE(std::holds_alternative<Plan>(Read)) << Outcome(Read);
    EXPECT_EQ(AxisWord(std::get<SimulationPlan>(std::get<Plan>(Read).Work).Axis), Word);
  }
}

TEST(Settings, TheListsDefaultsAreTheToolsOwn) {
  for (const SettingInfo &Info : AllSettings()) {
    if (Info.Default.empty()) {
      continue;
    }
    // The tool starts from the list's defaults, so each must be one the list takes.
    EXPECT_TRUE(ParseValue(Info, Info.Default)) << Info.Name << " " << Info.Default;
    const std::string Pattern(
        Info.Patterns.empty() ? "zipf" : PatternWords[static_cast<std::size_t>(Info.Patterns[0])]);
    // The pattern's own default is held against no pattern given; every other setting's
    // against a pattern that uses it.
    Arguments Given;
    if (Info.Id != Setting::Pattern) {
      Given = {"--pattern", Pattern};
    }
    const std::string Plain = Outcome(PagePlan(Given));
    Given.insert(Given.end(), {"--" + std::string(Info.Name), std::string(Info.Default)});
    EXPECT_EQ(Outcome(PagePlan(Given)), Plain) << Info.Name;
  }
}

// The help lists every setting with its value, default and meaning, and nothing else.
TEST(Settings, TheHelpIsTheList) {
  const char *const Help[] = {"transposition-explore", "--help"};
  const auto Ended = std::get<FrontEndEnded>(CommandLinePlan(Help, 1));
  ASSERT_EQ(Ended.Status, 0);
  std::size_t Options = 0;
  std::istringstream Lines(Ended.Output);
  for (std::string Line; std::getline(Lines, Line);) {
    Options += Line.starts_with("  -") ? 1 : 0;
  }
  EXPECT_EQ(Options, AllSettings().size() + 2) << Ended.Output; // and --help, --version
  for (const SettingInfo &Info : AllSettings()) {
    std::string Usage = "  ";
    if (!Info.Letter.empty()) {
      Usage.append("-").append(Info.Letter).append(",");
    }
    Usage.append("--").append(Info.Name).append(" ").append(Info.Placeholder);
    if (!Info.Default.empty()) {
      Usage.append("=").append(Info.Default);
    }
    // Its meaning follows on the line, or on the next where the usage is long.
    EXPECT_TRUE(Ended.Output.find(Usage + ' ') != std::string::npos ||
                Ended.Output.find(Usage + '\n') != std::string::npos)
        << Usage;
    EXPECT_NE(Ended.Output.find(std::string(Info.Meaning)), std::string::npos) << Info.Meaning;
  }
}

// The manual's OPTIONS list every setting as the help does, and nothing else.
TEST(Settings, TheManualNamesEverySetting) {
  std::ifstream File(TS_EXPLORE_MANUAL);
  ASSERT_TRUE(File) << TS_EXPLORE_MANUAL;
  std::vector<std::string> Listed;
  bool InOptions = false;
  std::string Previous;
  for (std::string Line; std::getline(File, Line); Previous = Line) {
    if (Line.starts_with(".SH")) {
      InOptions = Line == ".SH OPTIONS";
    } else if (InOptions && Previous == ".TP") {
      Listed.push_back(Line);
    }
  }
  std::vector<std::string> Expected;
  for (const SettingInfo &Info : AllSettings()) {
    std::string Entry = ".BR ";
    if (!Info.Letter.empty()) {
      Entry.append("\\-").append(Info.Letter).append(" \", \" ");
    }
    Entry.append("\\-\\-").append(Info.Name).append(" \" ").append(Info.Placeholder).append("\"");
    Expected.push_back(Entry);
  }
  Expected.insert(Expected.end(), {".B \\-\\-help", ".B \\-\\-version"});
  EXPECT_EQ(Listed, Expected);
}

} // namespace

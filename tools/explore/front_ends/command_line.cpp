// The command line, built from the list of settings: every option, its help and its
// check, which is the one parser of values.
#include "front_ends/front_ends.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace {

// An option per setting, whose value the one parser reads; a value it refuses is refused
// before the option's callback takes it.
void DefineOptions(CLI::App &App, Options &Chosen) {
  for (const SettingInfo &Info : AllSettings()) {
    const std::string Names = (Info.Letter.empty() ? "" : "-" + std::string(Info.Letter) + ",") +
                              "--" + std::string(Info.Name);
    CLI::Option *Option = App.add_option_function<std::string>(
        Names,
        [&Chosen, &Info](const std::string &Text) {
          TakeValue(Chosen, Info.Id, *ParseValue(Info, Text));
        },
        std::string(Info.Meaning));
    Option->type_name(std::string(Info.Placeholder));
    if (!Info.Default.empty()) {
      Option->default_str(std::string(Info.Default));
    }
    Option->check(CLI::Validator(
        [&Info](const std::string &Text) -> std::string {
          if (!ParseValue(Info, Text)) {
            const std::string Refusal = ValueRefusal(Info, Text, CommandLineWording());
            return Refusal.substr(Refusal.find(": ") + 2); // CLI11 names the option itself
          }
          if (Info.Id == Setting::Replay && Text != "-") {
            return CLI::ExistingFile(Text);
          }
          return {};
        },
        ""));
  }
}

} // namespace

std::variant<CommandLineRun, FrontEndEnded> CommandLinePlan(std::span<const char *const> Arguments,
                                                            unsigned Threads) {
  CLI::App App("Measures and plots what the transposition rule does to a self-organising table, "
               "beside move-to-front, frequency count and the static orders.",
               ProgramName);
  Options Chosen = DefaultOptions();
  Chosen.Threads = Threads;
  DefineOptions(App, Chosen);
  App.footer("JSON (--json FILE): the findings, with the same figures as the results and each "
             "figure as a number beside its text; with --trace, the trace. The manual names its "
             "fields; the JSON Schema docs/findings.schema.json in the sources describes each.");
  App.set_version_flag("--version", std::string(ProgramName) + " " + TS_VERSION);
  std::ostringstream Output;
  std::ostringstream Errors;
  try {
    App.parse(static_cast<int>(Arguments.size()), Arguments.data());
  } catch (const CLI::CallForHelp &Request) {
    const int Status = App.exit(Request, Output, Errors);
    return FrontEndEnded{Status, Output.str(), Errors.str()};
  } catch (const CLI::CallForVersion &Request) {
    const int Status = App.exit(Request, Output, Errors);
    return FrontEndEnded{Status, Output.str(), Errors.str()};
  } catch (const CLI::ParseError &Error) {
    return FrontEndEnded{2, "", std::string(ProgramName) + ": " + Error.what() + " (try --help)\n"};
  }
  GivenSettings Given;
  for (const SettingInfo &Info : AllSettings()) {
    if (App.count("--" + std::string(Info.Name)) > 0) {
      Given.insert(Info.Id);
    }
  }
  std::variant<Plan, std::string> Planned = PlanOf(Chosen, Given, CommandLineWording());
  if (const auto *Why = std::get_if<std::string>(&Planned)) {
    return FrontEndEnded{2, "", std::string(ProgramName) + ": " + *Why + " (try --help)\n"};
  }
  CommandLineRun Run{.Planned = std::get<Plan>(std::move(Planned)), .Files = {}};
  for (const auto &[Kind, Name] : {std::pair{ReportFile::Csv, &Chosen.CsvFile},
                                   {ReportFile::Svg, &Chosen.SvgFile},
                                   {ReportFile::Json, &Chosen.JsonFile}}) {
    if (Run.Planned.Files.contains(Kind)) {
      Run.Files[Kind] = *Name;
    }
  }
  return Run;
}

// The page's front end: "--name value" pairs, read with the list of settings.
#include "front_ends/front_ends.h"

namespace {

FrontEndEnded Refused(const std::string &Why) { return {2, "", Why + '\n'}; }

// Text from a link, quoted for a message: printable ASCII, at most 40 characters.
std::string Quoted(std::string_view Text) {
  std::string Shown;
  for (const char Byte : Text.substr(0, 40)) {
    const auto Code = static_cast<unsigned char>(Byte);
    Shown += Code >= 32 && Code < 127 && Byte != '"' ? Byte : '?';
  }
  return '"' + Shown + (Text.size() > 40 ? "...\"" : "\"");
}

} // namespace

std::variant<Plan, FrontEndEnded> PagePlan(std::span<const std::string> Arguments) {
  Options Chosen = DefaultOptions();
  GivenSettings Given;
  for (std::size_t Index = 0; Index < Arguments.size(); Index += 2) {
    const std::string &Name = Arguments[Index];
    const SettingInfo *Info =
        Name.starts_with("--") ? SettingNamed(std::string_view(Name).substr(2)) : nullptr;
    if (Info == nullptr || Info->Page == OnPage::No) {
      return Refused("The explorer has no setting " +
                     Quoted(Name.starts_with("--") ? Name.substr(2) : Name) + ".");
    }
    if (Index + 1 == Arguments.size()) {
      return Refused(std::string(Info->Label) + ": no value");
    }
    if (!Given.insert(Info->Id).second) {
      return Refused(std::string(Info->Label) + ": given twice");
    }
    const std::string &Text = Arguments[Index + 1];
    const std::optional<SettingValue> Value = ParseValue(*Info, Text);
    // The page has no files: a replay is of the numbers typed, on standard input.
    if (!Value || (Info->Id == Setting::Replay && Text != "-")) {
      return Refused(ValueRefusal(*Info, Text, PageWording()));
    }
    TakeValue(Chosen, Info->Id, *Value);
  }
  // The page takes each report through a descriptor of its own, by its kind, so names none.
  // Its chart is for a class.
  if (!Given.contains(Setting::Trace)) {
    Chosen.ChartIn = ChartWording::Plain;
    Given.insert({Setting::Csv, Setting::Svg});
  }
  // The page draws its results, notes and warnings from the findings as data.
  Given.insert(Setting::Json);
  std::variant<Plan, std::string> Planned = PlanOf(Chosen, Given, PageWording());
  if (auto *Why = std::get_if<std::string>(&Planned)) {
    return Refused(*Why);
  }
  // Named for the teacher who pressed Replay, not for the descriptor it comes through.
  if (auto *From = std::get_if<ReplayOf>(&std::get<Plan>(Planned).Searched)) {
    From->Called = "the searches typed on this page";
  }
  return std::get<Plan>(std::move(Planned));
}

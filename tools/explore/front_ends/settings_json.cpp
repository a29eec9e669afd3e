// The list of settings and the rules as JSON, for the page's build to draw its form from
// and to name the rules by.
#include "front_ends/front_ends.h"
#include "reports/json.h"

#include <algorithm>
#include <sstream>

std::string SettingsJson() {
  std::ostringstream Text;
  Text.precision(17);
  Text << "[";
  const char *Between = "\n";
  for (const SettingInfo &Info : AllSettings()) {
    Text << Between << "{\"name\": " << JsonString(Info.Name)
         << ", \"label\": " << JsonString(Info.Label) << ", \"hint\": " << JsonString(Info.Hint)
         << ", \"page\": "
         << JsonString(Info.Page == OnPage::Field    ? "field"
                       : Info.Page == OnPage::Button ? "button"
                                                     : "no")
         << ", \"default\": " << JsonString(Info.Default)
         << ", \"takes\": " << JsonString(WhatItTakes(Info));
    if (Info.Kind == ValueKind::Real || Info.Kind == ValueKind::Count) {
      Text << ", \"min\": " << Info.Least << ", \"max\": " << Info.Most;
    }
    if (Info.Kind == ValueKind::Count) {
      Text << ", \"whole\": true";
    }
    Text << ", \"words\": [";
    for (std::size_t Word = 0; Word < Info.Words.size(); ++Word) {
      Text << (Word == 0 ? "" : ", ") << JsonString(Info.Words[Word]);
    }
    Text << "]";
    if (!Info.Patterns.empty()) {
      Text << ", \"patterns\": [";
      for (std::size_t Kind = 0; Kind < Info.Patterns.size(); ++Kind) {
        Text << (Kind == 0 ? "" : ", ")
             << JsonString(PatternWords[static_cast<std::size_t>(Info.Patterns[Kind])]);
      }
      Text << "]";
    }
    Text << "}";
    Between = ",\n";
  }
  Text << "\n]\n";
  return Text.str();
}

std::string RulesJson() {
  std::string Text = "[";
  for (const Rule Kind : AllRules) {
    const ProvenBound &Proven = ProvenBoundOf(Kind);
    const bool Usual = std::find(UsualRules.begin(), UsualRules.end(), Kind) != UsualRules.end();
    Text += std::string(Kind == AllRules.front() ? "\n" : ",\n") +
            "{\"key\": " + JsonString(RuleKey(Kind)) + ", \"name\": " + JsonString(RuleName(Kind)) +
            ", \"learns\": " + (LearnsAsItGoes(Kind) ? "true" : "false") +
            ", \"usual\": " + (Usual ? "true" : "false") +
            ", \"randomised\": " + (Randomised(Kind) ? "true" : "false") + ", \"ceiling\": " +
            (Proven.Kind == ProofKind::Ceiling ? JsonNumber(Proven.Ceiling) : "null") +
            ", \"proven\": " + JsonString(Proven.Words);
    if (!Proven.Source.empty()) {
      Text += ", \"source\": " + JsonString(Proven.Source);
    }
    Text += "}";
  }
  return Text + "\n]\n";
}

// What was explored, in a class's words.
#include "run/plain_words.h"

#include "model/rules.h"

#include <sstream>

std::string Counted(std::uint64_t Count) {
  const std::string Digits = std::to_string(Count);
  std::string Grouped;
  for (std::size_t At = 0; At < Digits.size(); ++At) {
    if (At > 0 && (Digits.size() - At) % 3 == 0) {
      Grouped += ',';
    }
    Grouped += Digits[At];
  }
  return Grouped;
}

std::string PatternInPlainWords(const Pattern &Chosen) {
  std::ostringstream Text;
  if (const auto *Law = std::get_if<Zipf>(&Chosen)) {
    Text << "small numbers searched more often (Zipf's law, exponent " << Law->Exponent << ")";
  } else if (std::holds_alternative<Uniform>(Chosen)) {
    Text << "every number searched equally often";
  } else if (const auto *Law = std::get_if<Geometric>(&Chosen)) {
    Text << "each number searched " << Law->Ratio << " times as often as the one before";
  } else if (const auto *Phases = std::get_if<PhasePattern>(&Chosen)) {
    Text << Phases->WorkingSet << " numbers at a time, changing every "
         << Counted(Phases->PhaseLength) << " searches";
  } else if (const auto *Against = std::get_if<Adversary>(&Chosen)) {
    Text << "each time the number " << RuleName(Against->Followed) << " has put last";
  } else {
    Text << "the last two numbers of the table searched in turn";
  }
  return Text.str();
}

std::string ReplayInPlainWords(const std::string &Name, std::size_t Searches) {
  return "replaying " + Name + " (" + Counted(Searches) +
         (Searches == 1 ? " search)" : " searches)");
}

std::string DescriptionInPlainWords(const std::string &Searched, std::size_t Size, std::size_t Runs,
                                    std::size_t Searches) {
  return Searched + "; " + Counted(Size) + " numbers, " +
         (Runs == 1 ? "one run" : Counted(Runs) + " runs") + " of " + Counted(Searches) +
         (Searches == 1 ? " search" : " searches");
}

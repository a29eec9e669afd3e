// How every report words the comparison with the best possible.
#include "reports/format.h"
#include "reports/report.h"

namespace {

// Each phrase completes a sentence begun by RatioNote, as in "Here the best possible is 40, found
// over every arrangement.", so it starts in lower case and has no full stop.
std::string Exactly(ExactBy Method) {
  switch (Method) {
  case ExactBy::AllArrangements:
    return "found over every arrangement";
  case ExactBy::AgreeingPairs:
    return "found by keeping every pair of numbers to its own optimum at once";
  case ExactBy::BoundsMeet:
    return "found where its lower bound (the sum over every pair of numbers of the pair's own "
           "optimum, or one more where no strategy can pay that) meets what a strategy pays";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler can warn
  // when a new one is not handled.
  return "";
}

// What the best possible is, for a reader who has not met the term.
constexpr const char *BestMeans =
    "the least any strategy could have paid for the same searches from the same start, "
    "knowing them all in advance, where an exchange of neighbours costs 1 and a rule's own "
    "moves of the found number toward the front are free";

} // namespace

// The name is set inside brackets in RatioNote. Whatever By holds other than a Rule is worded as
// the order by frequency, so a further alternative would need its own branch here.
std::string StrategyName(const UpperBound &Bound) {
  if (const auto *Kind = std::get_if<Rule>(&Bound.By)) {
    return std::string(RuleName(*Kind));
  }
  return "the numbers in order of how often they are searched, arranged so first";
}

std::string WhyBounded(const BoundedBest &Bounded, std::size_t Size, std::size_t Searches) {
  switch (Bounded.Why) {
  case BoundedBecause::BeyondLimits:
    // The two methods have separate limits. For 4 numbers and 10 searches the first product is 24
    // arrangements * 3 * 10 = 720, and the second is 6 pairs * 10 = 60.
    return "not sought for " + std::to_string(Searches) + " searches of " + std::to_string(Size) +
           " numbers: it is sought over every arrangement for up to " +
           std::to_string(MostNumbersArranged) +
           " numbers while the number of arrangements times " +
           "(numbers - 1) times searches stays within " + std::to_string(MaxArrangementWork) +
           ", and by keeping every pair of numbers to its own optimum for up to " +
           std::to_string(MostNumbersWithAgreeingPairs) +
           " numbers while pairs times searches stays within " + std::to_string(MaxPairWork);
  case BoundedBecause::BoundUnreachable:
    // Here Lower is already one above the sum of the pairs' optima, as that sum is ruled out. A
    // Lower of 41 gives back the sum 40, and RatioNote says "one more than" for the same reason.
    return "no strategy keeps every pair of numbers to its own optimum at once (every way of "
           "doing so was tried), so the best possible is above the sum of the pairs' optima, " +
           std::to_string(Bounded.Lower - 1);
  case BoundedBecause::SearchStopped:
    // Stopping early proves nothing either way, so the lower bound stays a possible answer and
    // nothing is taken off it in the text.
    return "a strategy that keeps every pair of numbers to its own optimum at once was sought "
           "for " +
           std::to_string(MaxAgreeingWork) +
           " pair steps and not found; one may exist, so the best possible may be the lower bound";
  }
  return "";
}

std::string BestPossibleSummary(const BestPossible &Best) {
  if (const auto *Exact = std::get_if<ExactBest>(&Best)) {
    return std::to_string(Exact->Cost) + ", exact";
  }
  // With no ExactBest this must hold a BoundedBest, or std::get throws.
  const auto &Bounded = std::get<BoundedBest>(Best);
  return "between " + std::to_string(Bounded.Lower) + " and " + std::to_string(Bounded.Upper.Cost);
}

std::string RatioCell(const Findings &Found, Rule Kind) {
  if (Kind == Rule::OptimalOrder) {
    return "none";
  }
  // One best possible known for the whole findings is set against the mean cost. Without it, the
  // ratio was already estimated over the runs and is only formatted.
  if (Found.Best) {
    const double Cost = Found.Measured.Cost[Kind].Mean;
    if (const auto *Exact = std::get_if<ExactBest>(&*Found.Best)) {
      return Fixed(RatioTo(Cost, Exact->Cost), 3);
    }
    const auto &Bounded = std::get<BoundedBest>(*Found.Best);
    // The larger divisor comes first because it gives the smaller ratio: a cost of 60 between
    // bounds 40 and 50 reads "1.200 to 1.500".
    return Fixed(RatioTo(Cost, Bounded.Upper.Cost), 3) + " to " +
           Fixed(RatioTo(Cost, Bounded.Lower), 3);
  }
  const std::optional<Estimate> &Ratio = Found.Measured.RatioToBest[Kind];
  if (!Ratio) {
    return "none";
  }
  // A ratio over a lower bound can only be too high, hence the sign.
  return (Found.Measured.RatioAtMost ? "≤ " : "") + WithInterval(*Ratio);
}

// The note is one text built in pieces: each branch brings the punctuation that joins it to the
// definition and ends with its own full stop, so the closing words on the optimal order can follow
// any of them.
std::string RatioNote(const Findings &Found) {
  const std::string Size = std::to_string(Found.Settings.Start.size());
  std::string Note = "a rule's cost over the run (the sum of its positions) / the best possible: " +
                     std::string(BestMeans);
  if (Found.Best) {
    if (const auto *Exact = std::get_if<ExactBest>(&*Found.Best)) {
      Note += ". Here the best possible is " + std::to_string(Exact->Cost) + ", " +
              Exactly(Exact->Method) + ".";
    } else {
      const auto &Bounded = std::get<BoundedBest>(*Found.Best);
      Note += ". Here it lies between " + std::to_string(Bounded.Lower) + " (" +
              (Bounded.Why == BoundedBecause::BoundUnreachable ? "one more than " : "") +
              "the sum over every pair of numbers of the pair's own optimum) and " +
              std::to_string(Bounded.Upper.Cost) + " (" + StrategyName(Bounded.Upper) +
              "), so each ratio lies between the two shown: " +
              WhyBounded(Bounded, Found.Settings.Start.size(), SearchesOf(Found.Settings.Source)) +
              ".";
    }
  } else if (Found.Measured.RatioAtMost) {
    Note += "; the mean over the runs, with 95% confidence. At most (≤): each run's best "
            "possible is not found for " +
            Size +
            " numbers but bounded from below by the sum over every pair of numbers of the "
            "pair's own optimum, so each ratio is at most what is shown.";
  } else {
    // No method is stored for each run, so the wording is fixed to the one over all arrangements,
    // as it is in WritePerRunBest.
    Note += "; the mean over the runs, with 95% confidence, each run's best possible " +
            Exactly(ExactBy::AllArrangements) + ".";
  }
  return Note + " optimal order: none: it starts in its order without paying to get there.";
}

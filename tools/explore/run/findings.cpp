// What the reports ask of a simulation's findings, by where its searches came from.
#include "run/findings.h"

#include <variant>

bool DrawnIndependently(const Findings &Found) {
  return std::holds_alternative<IndependentDraws>(Found.Settings.Source);
}

bool OneRun(const Findings &Found) {
  return std::holds_alternative<FixedSearches>(Found.Settings.Source);
}

const PerRule<std::optional<double>> &ExactValues(const Findings &Found) {
  return LongRunValuesOf(Found.Settings.Source);
}

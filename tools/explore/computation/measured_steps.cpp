// Where the runs are measured: the results' checkpoints and the steps of the chart's curve.
#include "computation/measured_steps.h"

#include "model/settings.h"

#include <algorithm>
#include <cmath>

std::string_view AxisWord(Spacing Curve) {
  switch (Curve) {
  case Spacing::Logarithmic:
    return AxisWords[0];
  case Spacing::Linear:
    return AxisWords[1];
  }
  return "";
}

std::vector<std::size_t> Checkpoints(std::size_t Searches) {
  std::vector<std::size_t> Marks;
  for (std::size_t Decade = 1; Decade <= Searches; Decade *= 10) {
    for (const std::size_t Step : {1, 2, 5}) {
      if (Decade * Step <= Searches) {
        Marks.push_back(Decade * Step);
      }
    }
  }
  if (Marks.back() != Searches) {
    Marks.push_back(Searches);
  }
  return Marks;
}

std::vector<std::size_t> CurveSteps(std::size_t Searches, Spacing Curve) {
  std::vector<std::size_t> Steps;
  const std::size_t Points = Curve == Spacing::Linear ? std::min(Searches, MaxLinearSteps) : 0;
  for (std::size_t Point = Curve == Spacing::Linear ? 1 : 0;; ++Point) {
    const auto Step = Curve == Spacing::Linear
                          ? (Point * Searches + Points - 1) / Points
                          : static_cast<std::size_t>(std::llround(
                                std::pow(10.0, static_cast<double>(Point) / CurvePointsPerDecade)));
    if (Step > Searches || (Curve == Spacing::Linear && Point > Points)) {
      break;
    }
    if (Steps.empty() || Step > Steps.back()) {
      Steps.push_back(Step);
    }
  }
  if (Steps.back() != Searches) {
    Steps.push_back(Searches);
  }
  return Steps;
}

// Where the runs are measured: the table's checkpoints and the steps of the chart's curve.
#include "measured_steps.h"

#include "settings.h"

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

std::vector<std::size_t> Checkpoints(std::size_t Accesses) {
  std::vector<std::size_t> Marks;
  for (std::size_t Decade = 1; Decade <= Accesses; Decade *= 10) {
    for (const std::size_t Step : {1, 2, 5}) {
      if (Decade * Step <= Accesses) {
        Marks.push_back(Decade * Step);
      }
    }
  }
  if (Marks.back() != Accesses) {
    Marks.push_back(Accesses);
  }
  return Marks;
}

std::vector<std::size_t> CurveSteps(std::size_t Accesses, Spacing Curve) {
  std::vector<std::size_t> Steps;
  const std::size_t Points = Curve == Spacing::Linear ? std::min(Accesses, MaxLinearSteps) : 0;
  for (std::size_t Point = Curve == Spacing::Linear ? 1 : 0;; ++Point) {
    const auto Step = Curve == Spacing::Linear
                          ? (Point * Accesses + Points - 1) / Points
                          : static_cast<std::size_t>(std::llround(
                                std::pow(10.0, static_cast<double>(Point) / CurvePointsPerDecade)));
    if (Step > Accesses || (Curve == Spacing::Linear && Point > Points)) {
      break;
    }
    if (Steps.empty() || Step > Steps.back()) {
      Steps.push_back(Step);
    }
  }
  if (Steps.back() != Accesses) {
    Steps.push_back(Accesses);
  }
  return Steps;
}

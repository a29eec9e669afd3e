// Where the runs are measured: the results' checkpoints and the steps of the chart's curve.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// How the curve's steps are spaced: evenly on a logarithmic axis, or every step (evenly
// spread where there are too many) on a linear one.
enum class Spacing { Logarithmic, Linear };
// The word --x-axis takes for it, which the JSON names it by: "log", "linear".
std::string_view AxisWord(Spacing Curve);

// The checkpoints 1, 2, 5, 10, 20, 50, ... below Searches, and Searches itself.
std::vector<std::size_t> Checkpoints(std::size_t Searches);

// Logarithmic: steps spaced evenly on a logarithmic axis, CurvePointsPerDecade to a decade
// (every step while they are closer than that), from 1 to Searches. Linear: every step, or
// at most MaxLinearSteps spread evenly, ending at Searches.
inline constexpr double CurvePointsPerDecade = 200;
inline constexpr std::size_t MaxLinearSteps = 2000;
std::vector<std::size_t> CurveSteps(std::size_t Searches, Spacing Curve = Spacing::Logarithmic);

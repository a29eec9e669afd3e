// Numbers as every report shows them.
#pragma once

#include "computation/simulation.h"

#include <string>

// Value with Decimals digits after the point.
std::string Fixed(double Value, int Decimals);

// Value to at most Decimals digits after the point, without trailing zeros: "2", "1.75".
std::string Shortest(double Value, int Decimals = 2);

// A mean with its 95% confidence interval, or alone where every run gave it: "2.939 ± 0.004".
std::string WithInterval(const Estimate &Value);

// The columns Text takes on a terminal: "±" takes two bytes and one column.
std::size_t ShownWidth(const std::string &Text);

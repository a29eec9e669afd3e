// A small, fast, seedable random source whose sequence is the same on every platform.
#pragma once

#include <cstdint>

// SplitMix64: one 64-bit state, good statistical quality for simulation, and unlike the
// standard distributions its results do not depend on the standard library in use.
struct RandomSource {
  std::uint64_t State;

  std::uint64_t Next() {
    std::uint64_t Mixed = (State += 0x9E3779B97F4A7C15ULL);
    Mixed = (Mixed ^ (Mixed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    Mixed = (Mixed ^ (Mixed >> 27U)) * 0x94D049BB133111EBULL;
    return Mixed ^ (Mixed >> 31U);
  }

  // Uniform in [0, 1), with 53 random bits.
  double NextUnit() { return static_cast<double>(Next() >> 11U) * 0x1.0p-53; }

  // Uniform in [0, Bound), Bound > 0; Lemire's multiply-shift, bias below 2^-32 for our sizes.
  std::uint32_t Below(std::uint32_t Bound) {
    return static_cast<std::uint32_t>(((Next() >> 32U) * Bound) >> 32U);
  }
};

// The seed of run Run of a simulation seeded with Seed: runs are independent of each other
// and of how they are shared among threads.
inline RandomSource RunSource(std::uint64_t Seed, std::uint64_t Run) {
  RandomSource Mixer{Seed ^ (Run * 0xD1B54A32D192ED03ULL)};
  return RandomSource{Mixer.Next()};
}

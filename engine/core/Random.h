#pragma once
// The engine's global random generator.
//
// Seeded afresh from std::random_device unless InitState fixes the seed, which makes a run
// reproducible. Each thread has its own generator (the game draws on the main thread only); InitState
// seeds the calling thread's.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    using Engine = std::mt19937_64;

    Random() = delete;

    static void InitState(std::uint64_t seed);
    // Uniform in [min, maxExclusive). Fails with std::invalid_argument when min >= maxExclusive.
    static int Range(int min, int maxExclusive);
    // Uniform in [min, max], both ends included. Fails with std::invalid_argument when min > max or
    // either end is not finite.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // The generator itself, for standard distributions and shuffles.
    static Engine& GetEngine();
};

} // namespace engine

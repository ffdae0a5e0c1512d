#pragma once
// The game's shared random source: the computer's random choices, the ranked coin toss, shuffled moves.
//
// One well-seeded generator serves every draw (seeded once from a fresh random UUID) instead of being
// reseeded per draw; SetSeed makes a run reproducible for tests and the command-line tools. Each thread
// has its own generator; the game itself draws only on the main thread.
#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>

namespace game {

class Randomizer {
public:
    using Engine = std::mt19937_64;

    Randomizer() = delete;

    // Reseeds from a newly generated random UUID.
    static void InitRandomSeed();
    // Reseeds with a fixed value: the same seed gives the same draws.
    static void SetSeed(std::uint64_t seed);

    // Uniform in [min, max], both ends included. Fails with std::invalid_argument when min > max or
    // either end is not finite.
    static float GetRandomNumber(float min, float max);
    // Uniform in [min, max), max excluded. Fails with std::invalid_argument when min >= max.
    static int GetRandomNumber(int min, int max);

    // True when percentChance >= a uniform draw in [0, 1]: 1 is always true, 0 only on a draw of exactly 0.
    static bool GetRandomDecision(float percentChance);
    // True with probability one half.
    static bool GetRandomDecision();

    // 30 times a uniform integer in [min / 30, max / 30] (integer division). Fails when min > max.
    static unsigned GetRandomNumberDivisibleByThirty(unsigned min, unsigned max);

    // The element at a uniform index; the element type's default when the range is empty.
    template <std::ranges::random_access_range R>
    static std::ranges::range_value_t<R> GetRandomElement(const R& range) {
        const auto count = std::ranges::size(range);
        if (count == 0) {
            return std::ranges::range_value_t<R>{};
        }
        const auto index = GetRandomNumber(0, static_cast<int>(count));
        return *std::next(std::ranges::begin(range), index);
    }

    // The generator itself, for shuffles and other draws that need a standard uniform random bit generator.
    static Engine& GetEngine();
};

} // namespace game

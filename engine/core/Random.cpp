#include "engine/core/Random.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {

Random::Engine SeededFromDevice() {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
    return Random::Engine(seq);
}

// 2^24 + 1 equally likely steps from 0 to 1: a float has 24 bits of mantissa, and both ends are
// reachable, as an inclusive range promises.
constexpr std::uint32_t UNIT_STEPS = 1u << 24;

} // namespace

Random::Engine& Random::GetEngine() {
    thread_local Engine engine = SeededFromDevice();
    return engine;
}

void Random::InitState(std::uint64_t seed) {
    GetEngine().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (min >= maxExclusive) {
        throw std::invalid_argument(fmt::format("Random::Range: empty range [{}, {})", min, maxExclusive));
    }
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(GetEngine());
}

float Random::Value() {
    std::uniform_int_distribution<std::uint32_t> steps(0, UNIT_STEPS);
    return static_cast<float>(steps(GetEngine())) / static_cast<float>(UNIT_STEPS);
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
        throw std::invalid_argument(fmt::format("Random::Range: invalid range [{}, {}]", min, max));
    }
    const float value = min + (max - min) * Value();
    // Rounding of the product could step just past either end.
    return std::fmin(std::fmax(value, min), max);
}

} // namespace engine

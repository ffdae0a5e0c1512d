/*
 * Serves every draw from the calling thread's own engine, which SharedEngine creates on that
 * thread's first use. Seeding therefore affects only the thread that calls it. The public methods
 * test their range before drawing, so a call that throws leaves the random sequence where it was.
 */
#include "game/core/Randomizer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <uuid/uuid.h>

namespace game {
namespace {

// Copies four bytes into a word; memcpy avoids reading the byte array through a wrongly typed or
// misaligned pointer.
std::seed_seq::result_type FromBytes(const unsigned char* bytes) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

Randomizer::Engine MakeEngineFromUuid() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    static_assert(sizeof(uuid_t) == 16);
    // The 16 bytes become four 32-bit words, which the seed sequence spreads over the engine's
    // much larger state.
    std::seed_seq seq{FromBytes(uuid), FromBytes(uuid + 4), FromBytes(uuid + 8), FromBytes(uuid + 12)};
    return Randomizer::Engine(seq);
}

Randomizer::Engine& SharedEngine() {
    thread_local Randomizer::Engine engine = MakeEngineFromUuid();
    return engine;
}

// 2^24 + 1 equally likely steps from 0 to 1: every float in [0, 1] of that grid, both ends included.
constexpr std::uint32_t UNIT_STEPS = 1u << 24;

float UnitInclusive() {
    std::uniform_int_distribution<std::uint32_t> steps(0, UNIT_STEPS);
    // A float holds every integer up to 2^24 exactly, so neither cast rounds and the last step
    // gives exactly 1.
    return static_cast<float>(steps(SharedEngine())) / static_cast<float>(UNIT_STEPS);
}

} // namespace

void Randomizer::InitRandomSeed() {
    SharedEngine() = MakeEngineFromUuid();
}

void Randomizer::SetSeed(std::uint64_t seed) {
    SharedEngine().seed(seed);
}

Randomizer::Engine& Randomizer::GetEngine() {
    return SharedEngine();
}

float Randomizer::GetRandomNumber(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
        throw std::invalid_argument("Randomizer::GetRandomNumber -- needs finite min <= max, got [" +
                                    std::to_string(min) + ", " + std::to_string(max) + "]");
    }
    // std::lerp is exact at both ends and monotonic, so the result never leaves [min, max].
    return std::lerp(min, max, UnitInclusive());
}

int Randomizer::GetRandomNumber(int min, int max) {
    if (min >= max) {
        throw std::invalid_argument("Randomizer::GetRandomNumber -- needs min < max, got [" +
                                    std::to_string(min) + ", " + std::to_string(max) + ")");
    }
    // The distribution includes both its ends, hence max - 1: (0, 2) draws 0 or 1. It cannot
    // overflow, because max is above min here.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(SharedEngine());
}

bool Randomizer::GetRandomDecision(float percentChance) {
    return percentChance >= GetRandomNumber(0.0f, 1.0f);
}

bool Randomizer::GetRandomDecision() {
    return GetRandomNumber(0, 2) == 0;
}

unsigned Randomizer::GetRandomNumberDivisibleByThirty(unsigned min, unsigned max) {
    if (min > max) {
        throw std::invalid_argument(
            "Randomizer::GetRandomNumberDivisibleByThirty -- needs min <= max, got [" + std::to_string(min) +
            ", " + std::to_string(max) + "]");
    }
    // Draws the multiplier, not the number: 45 and 100 become 1 and 3, so the result is 30, 60 or
    // 90.
    std::uniform_int_distribution<unsigned> dist(min / 30, max / 30);
    return 30 * dist(SharedEngine());
}

} // namespace game

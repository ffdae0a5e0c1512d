/*
 * Draws whole numbers from one generator, seeded by the caller or else from the system's random
 * device.
 */
#include "backend/DefaultNameSource.h"

namespace backend {
namespace {
std::uint64_t SystemSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}
} // namespace

DefaultNameSource::DefaultNameSource(std::optional<std::uint64_t> seed)
    : _generator(seed ? *seed : SystemSeed()) {}

std::int64_t DefaultNameSource::Draw(std::int64_t low, std::int64_t high) {
    std::uniform_int_distribution<std::int64_t> numbers(low, high);
    // Each draw changes the generator's state, so threads must take turns.
    std::lock_guard<std::mutex> guard(_lock);
    return numbers(_generator);
}

} // namespace backend

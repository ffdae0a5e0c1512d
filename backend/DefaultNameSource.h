#pragma once
// Where the digits of the default names ("Player123456") come from: one generator for the whole
// service, seeded from the system's entropy, or from a fixed seed for a run that must repeat (the
// game's embedded service under --seed). Only names are drawn from it: tickets and player IDs never
// follow a seed. Safe to share between the service's workers.
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

namespace backend {

class DefaultNameSource {
public:
    explicit DefaultNameSource(std::optional<std::uint64_t> seed = std::nullopt);
    DefaultNameSource(const DefaultNameSource&) = delete;
    DefaultNameSource& operator=(const DefaultNameSource&) = delete;

    // A whole number from `low` to `high`, both included.
    std::int64_t Draw(std::int64_t low, std::int64_t high);

private:
    std::mutex _lock;
    std::mt19937_64 _generator;
};

} // namespace backend

#pragma once
// The store the service's fuzz targets run against: SQLite in a folder of its own (in memory when
// /dev/shm exists), with two accounts whose session tickets the seeds carry, names, avatars and points
// on every board, so that a request with a known ticket reaches the handlers instead of stopping at
// the login check. The clock stands still, so a ticket never expires mid-run.
#include "backend/Clock.h"
#include "backend/Store.h"

#include <filesystem>
#include <memory>
#include <string>

namespace backend::fuzz {

class ServiceStore {
public:
    // The tickets and account ids the seeds use ("X-Authorization: <TICKET>").
    static constexpr const char* TICKET = "5eedfeed5eedfeed5eedfeed5eedfeed5eedfeed5eedfeed5eedfeed5eedfeed";
    static constexpr const char* OTHER_TICKET =
        "0ddba110ddba110ddba110ddba110ddba110ddba110ddba110ddba110ddba110";
    static constexpr const char* PLAYER = "F0220000000000A1";
    static constexpr const char* OTHER_PLAYER = "F0220000000000B2";
    static constexpr const char* TITLE_ID = "EDGEWISE";
    // 2027-01-31 12:00 UTC, a Sunday: every board has a current version with a reset ahead.
    static constexpr std::int64_t NOW_MS = 1'801'396'800'000;

    ServiceStore();
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    const std::shared_ptr<Store>& GetStore() const { return _store; }
    const std::shared_ptr<ManualClock>& GetClock() const { return _clock; }

private:
    std::filesystem::path _folder;
    std::shared_ptr<ManualClock> _clock;
    std::shared_ptr<Store> _store;
};

} // namespace backend::fuzz

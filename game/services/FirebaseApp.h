#pragma once
// The Firebase app that analytics and crash reporting run on. Its start-up checks (and would fix) the
// service's dependencies; here the one dependency is the analytics file, which must be writable.
#include <string_view>

namespace game {

class FirebaseApp {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdaterequired,
        UnavailableUpdating,
        UnavailableOther,
    };

    FirebaseApp() = delete;

    // The check itself; the start-up component reports its result a frame later, as the service's
    // asynchronous check would.
    static DependencyStatus CheckDependencies();
    static std::string_view ToString(DependencyStatus status);
};

} // namespace game

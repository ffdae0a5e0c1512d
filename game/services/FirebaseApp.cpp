/*
 * Derives a dependency status from whether the analytics file can be written, and turns a status
 * into its enumerator's name.
 */
#include "game/services/FirebaseApp.h"

#include "game/services/AnalyticsEventFile.h"
#include "game/services/FirebaseAnalytics.h"

namespace game {

FirebaseApp::DependencyStatus FirebaseApp::CheckDependencies() {
    // Probes through a temporary object on the file name that FirebaseAnalytics uses, so only
    // Available or UnavailablePermission can come out of here.
    return AnalyticsEventFile(FirebaseAnalytics::FILE_NAME).IsWritable()
               ? DependencyStatus::Available
               : DependencyStatus::UnavailablePermission;
}

std::string_view FirebaseApp::ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

} // namespace game

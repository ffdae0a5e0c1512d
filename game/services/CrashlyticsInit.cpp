/*
 * Reads the dependency status at once and reports a bad one a frame later, in a routine started
 * only when the Firebase switch is on.
 */
#include "game/services/CrashlyticsInit.h"

#include "engine/core/Log.h"
#include "game/services/EventsManager.h"
#include "game/services/FirebaseApp.h"

namespace game {

void CrashlyticsInit::Start() {
    if (AnalyticsEvents::EventsManager::IsFirebaseAnalyticsEnabled())
        engine::StartRoutine(*this, CheckDependencies());
}

engine::Routine CrashlyticsInit::CheckDependencies() {
    const FirebaseApp::DependencyStatus status = FirebaseApp::CheckDependencies();
    // The status lives in the coroutine's frame, so it survives this wait.
    co_await engine::NextFrame();
    if (status != FirebaseApp::DependencyStatus::Available)
        engine::Log::Error("Could not resolve all Firebase dependencies: {}", FirebaseApp::ToString(status));
}

} // namespace game

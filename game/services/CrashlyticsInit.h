#pragma once
// Prepares the Firebase app that analytics and crash reporting run on: when the scene starts it asks
// Firebase to check its dependencies, and when the check completes (a frame later) with any status but
// Available it writes "Could not resolve all Firebase dependencies: <status>" to the error log.
// Nothing is checked while Firebase analytics is switched off.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class CrashlyticsInit : public engine::Component {
protected:
    void Start() override;

private:
    engine::Routine CheckDependencies();
};

} // namespace game

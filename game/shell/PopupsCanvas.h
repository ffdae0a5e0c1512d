#pragma once
// The container of the popup windows: shows them for one frame at scene start like any
// InitChildrenAtStart, and survives scene loads together with its popups. It lives for the whole run,
// so it is what tells the player, once per run, that progress cannot be saved and why: play goes on
// with the profile in memory, and a popup at every later save would only stand in the way.
#include "engine/core/Event.h"
#include "game/shell/InitChildrenAtStart.h"

#include <string>

namespace game {

class PopupsCanvas : public InitChildrenAtStart {
public:
    bool HasToldSaveFailure() const { return _toldSaveFailure; }
    // A save failed: the first time in the run, the OK popup says so and why.
    void OnSaveFailed(const std::string& why);
    // The profile's save failures, subscribed by whoever builds the canvas (the profile is a feature
    // above the shell); held for the canvas's life.
    void FollowSaveFailures(engine::Subscription subscription) { _saveFailed = std::move(subscription); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _saveFailed;
    bool _toldSaveFailure = false;
};

} // namespace game

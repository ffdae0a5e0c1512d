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

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSaveFailed(const std::string& why);

    engine::Subscription _saveFailed;
    bool _toldSaveFailure = false;
};

} // namespace game

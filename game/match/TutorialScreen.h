#pragma once
// How to play, in pictures: the arrows, the sliding and the three directions of a line. Opened from
// the main menu at any time; its back button returns there.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/shell/Screen.h"

namespace game {

class TutorialScreen : public Screen<TutorialScreen> {
public:
    void SetBackButton(engine::ui::Button* button) { _backButton = button; }
    void OnBack() override;

protected:
    void Start() override;

private:
    engine::Handle<engine::ui::Button> _backButton;
};

} // namespace game

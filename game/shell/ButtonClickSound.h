#pragma once
// Gives the control on its object its click sound. When the scene starts it hooks what it finds there:
// a button's click and a toggle's change (either way) play the positive click on the interface source;
// a move's click (a control that says it is one, IMoveClickSource: an arrow, a cell) plays the positive
// click when the move is correct, else the negative one, on the board's source. The sounds are played
// by the world's IClickSoundPlayer (the game's sound manager); without one a click is silent.
// The button's hook is one of its persistent listeners, so a screen that re-registers the button's
// action keeps the sound.
//
// Every button and toggle of the game gets one: WidgetBuilders adds it to the buttons it builds, and
// each scene adds it, once built, to every other control that has none (AttachToTree). A control that
// plays a sound of its own disables its ButtonClickSound.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AudioClip.h"
#include "game/shell/IClickSoundPlayer.h"

namespace engine {
class World;
}

namespace game {

class ButtonClickSound : public engine::Component {
public:
    // Set by whoever builds the control; unset, the game's PositiveClick1 and NegativeClick.
    engine::platform::AudioClipPtr PositiveClickSound;
    engine::platform::AudioClipPtr NegatvieClickSound;

    // Adds a ButtonClickSound to `root` and every object below it (inactive ones too) that has a button,
    // a toggle or a move's control and no ButtonClickSound yet; answers how many were added.
    static int AttachToTree(engine::GameObject& root);
    // AttachToTree on every root of the world.
    static int AttachToScene(engine::World& world);

    // The clips a click plays (the set ones, else the game's).
    engine::platform::AudioClipPtr Positive() const;
    engine::platform::AudioClipPtr Negative() const;

protected:
    void Start() override;
    void OnDestroy() override { _hooks.Clear(); }

private:
    IClickSoundPlayer* Player() const;
    void PlayButtonClick();
    void PlayMoveClick(bool isCorrectMove);

    engine::SubscriptionBag _hooks;
};

} // namespace game

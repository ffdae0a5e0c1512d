/*
 * Puts a click-sound component on controls that lack one; at Start each component subscribes to
 * whichever of button, toggle and move source its object has. A click then passes through
 * PlayButtonClick or PlayMoveClick, which choose a clip and hand it to the world's sound player.
 * That player is looked up for each sound instead of being kept.
 */
#include "game/shell/ButtonClickSound.h"

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/shell/IMoveClickSource.h"

namespace game {

using engine::platform::AudioClipPtr;

namespace {
bool IsControl(const engine::GameObject& object) {
    return object.GetComponent<engine::ui::Button>() || object.GetComponent<engine::ui::Toggle>() ||
           object.GetComponent<IMoveClickSource>();
}
} // namespace

int ButtonClickSound::AttachToTree(engine::GameObject& root) {
    int added = 0;
    // Testing for an existing component makes a repeated call over the same tree add nothing and
    // return 0.
    if (IsControl(root) && !root.GetComponent<ButtonClickSound>()) {
        root.AddComponent<ButtonClickSound>();
        ++added;
    }
    for (engine::GameObject* child : root.Children())
        added += AttachToTree(*child);
    return added;
}

int ButtonClickSound::AttachToScene(engine::World& world) {
    int added = 0;
    for (engine::GameObject* root : world.Roots())
        added += AttachToTree(*root);
    return added;
}

IClickSoundPlayer* ButtonClickSound::Player() const {
    return GetWorld().FindObjectOfType<IClickSoundPlayer>();
}

AudioClipPtr ButtonClickSound::Positive() const {
    // A clip set on the control wins; the player is asked only when none is set, and without a
    // player the result is null.
    if (PositiveClickSound)
        return PositiveClickSound;
    const IClickSoundPlayer* player = Player();
    return player ? player->GetSound(Enums::SoundType::PositiveClick1) : nullptr;
}

AudioClipPtr ButtonClickSound::Negative() const {
    if (NegatvieClickSound)
        return NegatvieClickSound;
    const IClickSoundPlayer* player = Player();
    return player ? player->GetSound(Enums::SoundType::NegativeClick) : nullptr;
}

void ButtonClickSound::Start() {
    // The hooks capture a handle and test it, so a click that arrives after this component is gone
    // does nothing.
    engine::Handle<ButtonClickSound> self(this);
    if (auto* button = GetComponent<engine::ui::Button>())
        _hooks += button->SubscribePersistent([self] {
            if (self)
                self->PlayButtonClick();
        });
    if (auto* toggle = GetComponent<engine::ui::Toggle>())
        _hooks += toggle->OnValueChanged.Subscribe([self](bool) {
            if (self)
                self->PlayButtonClick();
        });
    if (auto* move = GetComponent<IMoveClickSource>())
        _hooks += move->SubscribeMoveClick([self](bool isCorrectMove) {
            if (self)
                self->PlayMoveClick(isCorrectMove);
        });
}

void ButtonClickSound::PlayButtonClick() {
    // Tested at each click, so disabling the component silences the control while its hooks stay
    // in place.
    if (!IsActiveAndEnabled())
        return;
    if (IClickSoundPlayer* player = Player())
        player->PlayButtonClickSound(Positive());
}

} // namespace game

namespace game {

void ButtonClickSound::PlayMoveClick(bool isCorrectMove) {
    if (!IsActiveAndEnabled())
        return;
    if (IClickSoundPlayer* player = Player())
        player->PlayMoveClickSound(isCorrectMove ? Positive() : Negative());
}

} // namespace game

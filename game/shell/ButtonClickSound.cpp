#include "game/shell/ButtonClickSound.h"

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/match/Arrow.h"
#include "game/match/Field.h"
#include "game/audio/SoundsManager.h"

namespace game {

using engine::platform::AudioClipPtr;

namespace {
bool IsControl(const engine::GameObject& object) {
    return object.GetComponent<engine::ui::Button>() || object.GetComponent<engine::ui::Toggle>() ||
           object.GetComponent<Arrow>() || object.GetComponent<Field>();
}

AudioClipPtr GameSound(Enums::SoundType type) {
    SoundsManager* sounds = SoundsManager::Instance();
    return sounds ? sounds->GetSound(type) : nullptr;
}
} // namespace

int ButtonClickSound::AttachToTree(engine::GameObject& root) {
    int added = 0;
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

AudioClipPtr ButtonClickSound::Positive() const {
    return PositiveClickSound ? PositiveClickSound : GameSound(Enums::SoundType::PositiveClick1);
}

AudioClipPtr ButtonClickSound::Negative() const {
    return NegatvieClickSound ? NegatvieClickSound : GameSound(Enums::SoundType::NegativeClick);
}

void ButtonClickSound::Start() {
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
    if (auto* arrow = GetComponent<Arrow>())
        _hooks += arrow->OnArrowClicked.Subscribe([self] {
            if (self)
                self->PlayMoveClick(true);
        });
    if (auto* field = GetComponent<Field>())
        _hooks += field->OnFieldClicked.Subscribe([self](bool isCorrectMove) {
            if (self)
                self->PlayMoveClick(isCorrectMove);
        });
}

void ButtonClickSound::PlayButtonClick() {
    if (!IsActiveAndEnabled())
        return;
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlayButtonClickSound(Positive());
}

} // namespace game

namespace game {

void ButtonClickSound::PlayMoveClick(bool isCorrectMove) {
    if (!IsActiveAndEnabled())
        return;
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlayMoveClickSound(isCorrectMove ? Positive() : Negative());
}

} // namespace game

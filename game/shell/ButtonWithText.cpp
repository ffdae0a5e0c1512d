/*
 * Routes the button's click into OnClick, which runs the plain event and then the validated
 * actions, and wraps the optional label and the button's interactable flag. The calls that need a
 * label or button do nothing, or answer false, when it is missing.
 */
#include "game/shell/ButtonWithText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/ButtonExtensions.h"

namespace game {

void ButtonWithText::Awake() {
    auto* button = GetButton();
    if (!button) {
        engine::Log::Error("[ButtonWithText] '" + GetGameObject().Name() + "' has no button");
        return;
    }
    // The listener belongs to the button; it must not call into this component once it is gone.
    engine::Handle<ButtonWithText> self(this);
    // RegisterButton clears the click listeners first, so one added before Awake is lost.
    ButtonExtensions::RegisterButton(*button, [self] {
        if (self)
            self->OnClick();
    });
}

std::optional<bool> ButtonWithText::OnClick() {
    OnClickAction.Invoke();
    // Returning none here keeps "nobody validated" distinct from a validated action that answered
    // false.
    if (OnClickActionWithValidation.SubscriberCount() == 0)
        return std::nullopt;
    return OnClickActionWithValidation.Invoke();
}

void ButtonWithText::SetButtonText(const std::string& txt) {
    if (auto* label = _text.Get())
        label->SetText(txt);
}

bool ButtonWithText::CompareTexts(const std::string& txt) const {
    const auto* label = _text.Get();
    return label && label->Text() == txt;
}

void ButtonWithText::SetButtonTextVisibilityState(bool state) {
    if (auto* label = _text.Get())
        label->SetEnabled(state);
}

void ButtonWithText::ChangeInteractableState(bool state) {
    if (auto* button = GetButton())
        button->SetInteractable(state);
}

bool ButtonWithText::IsInteractable() {
    auto* button = GetButton();
    return button && button->Interactable();
}

} // namespace game

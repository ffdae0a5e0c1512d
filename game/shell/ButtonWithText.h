#pragma once
// A button with an optional text label and two click events: a plain action, and validated actions
// that answer a bool (the popups hang their confirm and decline steps on those).
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/shell/ButtonWithControlGroup.h"

#include <optional>
#include <string>

namespace game {

class ButtonWithText : public ButtonWithControlGroup {
public:
    engine::Event<> OnClickAction;
    engine::MulticastFunc<bool()> OnClickActionWithValidation;

    engine::ui::Label* GetLabel() const { return _text.Get(); }
    // Set by whoever builds the button; optional.
    void SetLabel(engine::ui::Label* label) { _text = label; }

    // What a click does: raises OnClickAction, then the validated actions; answers the last validated
    // action's result, or none without any.
    virtual std::optional<bool> OnClick();

    void SetButtonText(const std::string& txt);
    bool CompareTexts(const std::string& txt) const;
    void SetButtonTextVisibilityState(bool state);
    void ChangeInteractableState(bool state);
    bool IsInteractable();

protected:
    // Makes the button call OnClick() and nothing else.
    void Awake() override;

private:
    engine::Handle<engine::ui::Label> _text;
};

} // namespace game

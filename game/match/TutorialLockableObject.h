#pragma once
// A board object that reacts to taps: during the tutorial only the objects the tutorial highlights do.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class TutorialLockableObject : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    virtual void HighlightOnTutorial(bool state) { _isTutorialHighlighted = state; }
    bool IsTutorialHighlighted() const { return _isTutorialHighlighted; }

protected:
    virtual void OnObjectClicked() = 0;

private:
    bool CanClickDuringTutorial() const;

    bool _isTutorialHighlighted = false;
};

} // namespace game

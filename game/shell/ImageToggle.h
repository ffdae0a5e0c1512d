#pragma once
// A toggle that swaps between two pictures and reports every change. The game's switches mean that a
// feature is switched off (sound muted, music muted, notifications off), so the "on" picture shows
// while the toggle is off: `_isOffGO` is shown exactly while the toggle's value is true and `_isOnGO`
// exactly while it is false.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Toggle.h"

namespace game {

class ImageToggle : public engine::Component {
public:
    // Raised with the new value on every change, changes made by setting the value in code included.
    engine::Event<bool> OnClickAction;

    // The toggle on the same object, found on first use (null, with an error logged, without one).
    engine::ui::Toggle* Toggle();

    // Both are required; set by whoever builds the toggle, before it wakes.
    void SetGraphics(engine::GameObject* isOffGO, engine::GameObject* isOnGO) {
        _isOffGO = isOffGO;
        _isOnGO = isOnGO;
    }
    engine::GameObject* IsOffGO() const { return _isOffGO.Get(); }
    engine::GameObject* IsOnGO() const { return _isOnGO.Get(); }

protected:
    // Subscribes to the toggle, then shows the pictures of the value false.
    void Awake() override;
    void OnDestroy() override { _valueChanged.Reset(); }

private:
    void ShowGraphics(bool value);

    engine::Handle<engine::ui::Toggle> _toggle;
    bool _toggleLooked = false;
    engine::Handle<engine::GameObject> _isOffGO;
    engine::Handle<engine::GameObject> _isOnGO;
    engine::Subscription _valueChanged;
};

} // namespace game

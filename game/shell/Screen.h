#pragma once
// A full screen: shown by activating its own object, hidden by deactivating it.
#include "engine/core/Event.h"
#include "game/shell/Singleton.h"

namespace game {

template <class T> class Screen : public Singleton<T> {
public:
    // Raised after TurnOnScreen activated the object, and after TurnOffScreen deactivated it.
    engine::Event<> OnScreenOpened;
    engine::Event<> OnScreenClosed;

    // The screen object's own active flag (not whether its parents are active).
    bool IsScreenActive() const { return this->GetGameObject().ActiveSelf(); }
    bool IsActive() const { return IsScreenActive(); }

    virtual void TurnOnScreen() {
        if (IsScreenActive())
            return;
        this->GetGameObject().SetActive(true);
        OnScreenOpened.Invoke();
    }

    virtual void TurnOffScreen() {
        if (!IsScreenActive())
            return;
        this->GetGameObject().SetActive(false);
        OnScreenClosed.Invoke();
    }

protected:
    // The screen's leaving step, called from its own back button and before it hands over to another
    // screen. Nothing in the base.
    virtual void OnBack() {}
};

} // namespace game

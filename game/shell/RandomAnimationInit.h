#pragma once
// Picks a random variation each time an animation state machine is entered: sets one of its integer
// parameters to a uniform draw in [minValue, maxValue] from the engine's global generator, which the
// machine's transitions then read (idle animations that do not all play in step). Sits on the
// animator's object. The machine is entered when it starts and each time it is enabled again (a plain
// transition back to its entry state is not an entry), which are this component's own Start and
// re-enable: the draw lands before the machine first evaluates its transitions.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Animator.h"

#include <string>

namespace game {

class RandomAnimationInit : public engine::Component {
public:
    static constexpr const char* DEFAULT_PARAMETER_NAME = "RandomInt";

    // Set by whoever builds the animation; defaults "RandomInt", 0 and 1.
    void SetParameterName(std::string name) { _parameterName = std::move(name); }
    void SetRange(int minValue, int maxValue) {
        _minValue = minValue;
        _maxValue = maxValue;
    }
    const std::string& ParameterName() const { return _parameterName; }

    // The draw itself, also used when the machine is entered.
    void Randomize();

protected:
    void Awake() override { _animator = GetComponent<engine::ui::Animator>(); }
    void Start() override { Randomize(); }
    void OnEnable() override {
        if (HasStarted())
            Randomize();
    }

private:
    std::string _parameterName = DEFAULT_PARAMETER_NAME;
    int _minValue = 0;
    int _maxValue = 1;
    engine::Handle<engine::ui::Animator> _animator;
};

} // namespace game

#pragma once
// A full-screen control group that fades in and out (the scene loader's curtain, the loading spinner).
// Fading in blocks input at once; fading out keeps blocking until the fade has ended.
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/shell/Singleton.h"

#include <memory>

namespace game {

template <class T> class Fader : public Singleton<T> {
public:
    float AnimTime() const { return _animTime; }
    void SetAnimTime(float seconds) { _animTime = seconds; }
    engine::ui::ControlGroup* GetControlGroup() const { return _controlGroup; }

protected:
    void Awake() override {
        Singleton<T>::Awake();
        _controlGroup = this->template GetComponent<engine::ui::ControlGroup>();
        if (!_controlGroup) {
            engine::Log::Error("[Fader] '" + this->GetGameObject().Name() +
                               "' has no control group; one is added.");
            _controlGroup = &this->GetGameObject().template AddComponent<engine::ui::ControlGroup>();
        }
    }

    // To alpha 1 over the share of the fade still to go; the caller attaches its completion action.
    engine::tween::TweenPtr FadeIn() {
        engine::tween::KillTweensOf(_controlGroup, false);
        _controlGroup->SetBlocksRaycasts(true);
        const float duration = _animTime * (1.0f - _controlGroup->Alpha());
        return Fade(1.0f, duration);
    }

    // To alpha 0 over the whole fade time; input passes through again once it has ended. A fade-in still
    // running is not stopped. The release of input is a step of the returned sequence, so the caller's own
    // completion action does not replace it.
    engine::tween::TweenPtr FadeOut() {
        _controlGroup->SetBlocksRaycasts(true);
        auto sequence = engine::tween::Sequence::Create();
        sequence->SetTarget(_controlGroup);
        sequence->Append(Fade(0.0f, _animTime));
        engine::Handle<engine::ui::ControlGroup> group(_controlGroup);
        sequence->AppendCallback([group] {
            if (group)
                group->SetBlocksRaycasts(false);
        });
        return sequence;
    }

private:
    std::shared_ptr<engine::tween::ValueTween<float>> Fade(float alpha, float duration) {
        auto tween = engine::ui::Fade(*_controlGroup, alpha, duration);
        tween->SetEase(engine::tween::Ease::InOutCubic);
        return tween;
    }

    float _animTime = 1.0f;
    engine::ui::ControlGroup* _controlGroup = nullptr;
};

} // namespace game

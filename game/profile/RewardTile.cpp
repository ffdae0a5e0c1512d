/*
 * Fills one day's tile from the profile and turns the reward's waiting state into looping tweens.
 * SetupTile reads the profile, sets texts, icon and checkmark, and passes the waiting state to the
 * animator as a bool; the animator's states then call PlayWaiting, which starts or stops the
 * pulse. The parts have to be in place before Awake, which hides the glow through its handle, and
 * SetupTile reaches the animator only through the handle Awake stores.
 */
#include "game/profile/RewardTile.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/profile/PlayerManager.h"

#include <fmt/format.h>

namespace game {

namespace {
// One breath of the waiting tile: out and back in.
constexpr float PULSE_SECONDS = 0.6f;
constexpr float PULSE_SCALE = 1.05f;
constexpr float GLOW_LOW_ALPHA = 0.35f;
} // namespace

void RewardTile::SetParts(const Parts& parts) {
    _dayText = parts.dayText;
    _rewardDetailText = parts.rewardDetailText;
    _rewardIcon = parts.rewardIcon;
    _checkmark = parts.checkmark;
    _glow = parts.glow;
}

void RewardTile::Awake() {
    auto* animator = GetComponent<engine::ui::Animator>();
    if (!animator)
        animator = &GetGameObject().AddComponent<engine::ui::Animator>();
    _animator = animator;
    // The parameter doubles as the mark that the states are already built, so an animator that has
    // it is not given the same states and transitions again.
    if (!animator->HasParameter(IS_REWARD_TO_COLLECT)) {
        // The callbacks are stored in the animator, a separate component, so they hold a handle
        // and check it instead of relying on the tile being alive.
        engine::Handle<RewardTile> self(this);
        animator->AddState(IDLE_STATE, "", [self](engine::ui::Animator&) {
            if (self)
                self->PlayWaiting(false);
        });
        animator->AddState(WAITING_STATE, "", [self](engine::ui::Animator&) {
            if (self)
                self->PlayWaiting(true);
        });
        animator->AddBool(IS_REWARD_TO_COLLECT);
        using Mode = engine::ui::Animator::Condition::Mode;
        animator->AddTransition(IDLE_STATE, WAITING_STATE, {{IS_REWARD_TO_COLLECT, Mode::If}});
        animator->AddTransition(WAITING_STATE, IDLE_STATE, {{IS_REWARD_TO_COLLECT, Mode::IfNot}});
    }
    if (auto* glow = _glow.Get())
        glow->GetGameObject().SetActive(false);
}

void RewardTile::OnDisable() {
    // The animator enters its default state again when the tile shows next; the pulse restarts from
    // there rather than going on unseen.
    PlayWaiting(false);
}

void RewardTile::SetupTile(Enums::LoginDay day, const DailyReward& reward) {
    const int dayNumber = static_cast<int>(day);
    PlayerManager* players = PlayerManager::Instance();
    if (auto* label = _dayText.Get())
        label->SetText(fmt::format("{} {}", GameTexts::DAY_TEXT, dayNumber));
    if (auto* icon = _rewardIcon.Get()) {
        const auto sprite = reward.GetRewardIcon();
        icon->SetSprite(sprite ? engine::render::SpriteLibrary::ReferenceOf(*sprite) : std::string());
    }
    if (auto* label = _rewardDetailText.Get())
        label->SetText(
            reward.GetRewardDescription(players && players->ShouldBeRewardDoubled(reward.rewardID)));
    // Without a profile manager both flags are false: no checkmark, no pulse, and a skin is drawn
    // black.
    const bool collected = players && players->IsRewardCollected(dayNumber, reward.rewardID);
    const bool waiting = players && players->IsRewardToCollect(reward.rewardID);
    if (auto* checkmark = _checkmark.Get())
        checkmark->GetGameObject().SetActive(collected);
    // Only the bool is set here. When it turns true the animator goes from Idle to Waiting, and
    // that state's callback runs PlayWaiting(true); when it turns false the way back stops the
    // pulse.
    if (auto* animator = _animator.Get())
        animator->SetBool(IS_REWARD_TO_COLLECT, waiting);
    // A skin shows in colour once it is won or waiting to be; crystals always do.
    if (auto* icon = _rewardIcon.Get())
        icon->SetColor(reward.dailyRewardType != Enums::DailyRewardType::Token || collected || waiting
                           ? Constants::WHITE
                           : Constants::BLACK);
}

// Clears the previous pulse before starting a new one. The loops do not end by themselves, so
// without the kill a second call would stack tweens on the same target, and without the scale
// reset a pulse cut off at, say, 1.03 would leave the tile enlarged.
void RewardTile::PlayWaiting(bool waiting) {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect) {
        engine::tween::KillTweensOf(rect);
        GetGameObject().SetLocalScale({1, 1, 1});
    }
    auto* glow = _glow.Get();
    if (glow) {
        engine::tween::KillTweensOf(glow);
        glow->GetGameObject().SetActive(waiting);
    }
    // The clean-up above has run by now, so a call with false, or on a tile that is not active,
    // ends with the tile at rest and no tween running.
    if (!waiting || !IsActiveAndEnabled())
        return;
    if (rect)
        engine::ui::Scale(*rect, PULSE_SCALE, PULSE_SECONDS)
            ->SetEase(engine::tween::Ease::InOutSine)
            .SetLoops(-1, engine::tween::LoopType::Yoyo);
    if (glow) {
        // A killed fade leaves the alpha wherever it was, so it is put back to 1 first; the glow
        // then swings between 1 and 0.35.
        glow->SetColor(glow->GetColor().WithAlpha(1));
        engine::ui::Fade(*glow, GLOW_LOW_ALPHA, PULSE_SECONDS)
            ->SetEase(engine::tween::Ease::InOutSine)
            .SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
}

} // namespace game

#pragma once
// The daily login window: the fourteen days of the cycle as tiles, the countdown to the next reward
// day, and the waiting reward to collect. While a reward waits the collect button shows and the close
// button and the countdown do not: the reward is collected (doubled, through the "Reward!" popup)
// before the window is closed by its button.
//
// It opens from the main menu's daily rewards button, from the skins screen for a daily skin not won
// yet, and by itself when a reward day begins: at once over the main menu (unless the nickname popup is
// up), otherwise the next time the main menu opens.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/profile/DailyReward.h"
#include "game/profile/RewardTile.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/WindowBehaviour.h"

#include <memory>
#include <vector>

namespace game {

class Player;

class DailyLoginWindow : public WindowBehaviour<DailyLoginWindow> {
public:
    struct Parts {
        engine::ui::Button* closeButton = nullptr;
        ButtonWithText* collectRewardButton = nullptr;
        // Inside the timer area, which shows only while the countdown means something.
        engine::ui::Label* timerText = nullptr;
        // One per day, in day order.
        std::vector<RewardTile*> rewardTiles;
    };
    // Set by whoever builds the window, before it wakes.
    void SetParts(const Parts& parts);

    // Opens the window, then shows the days and the waiting reward as they stand.
    void ShowDailyRewardWindow();
    // The reward the collect button pays; null while none waits.
    const std::shared_ptr<const DailyReward>& RewardToCollect() const { return _rewardToCollect; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FollowProfile(Player& player);
    void AutoShowDailyRewardWindow();
    void RefreshTiles();
    void SetupDailyReward();
    void ShowTimerArea(bool shown);
    void CollectReward();
    void ConfirmCollectedReward();

    engine::Handle<engine::ui::Button> _closeButton;
    engine::Handle<ButtonWithText> _collectRewardButton;
    engine::Handle<engine::ui::Label> _timerText;
    std::vector<engine::Handle<RewardTile>> _rewardTiles;
    engine::Handle<engine::GameObject> _collectButtonsParent;
    std::shared_ptr<const DailyReward> _rewardToCollect;
    // The "Reward!" popup is up for the waiting reward: a second tap on collect asks nothing more.
    bool _collecting = false;

    engine::SubscriptionBag _subscriptions;
    engine::Subscription _newRewardReceived;
};

} // namespace game

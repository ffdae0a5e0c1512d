/*
 * Runs the daily reward from its announcement to its payment. A reward event of the followed
 * profile opens the window at once or leaves that to the main menu. Opening looks up the waiting
 * reward, and the result decides between the collect button on one side and the close button on
 * the other. Collecting asks through a popup, and its confirmation pays the reward held since the
 * lookup, then looks again and redraws the tiles.
 */
#include "game/menu/DailyLoginWindow.h"

#include "engine/core/Log.h"
#include "game/core/GameTexts.h"
#include "game/core/Sprites.h"
#include "game/menu/MainMenuScreen.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TimeWatcher.h"
#include "game/services/EventsManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"

#include <fmt/format.h>

namespace game {

using AnalyticsEvents::EventsManager;

void DailyLoginWindow::SetParts(const Parts& parts) {
    _closeButton = parts.closeButton;
    _collectRewardButton = parts.collectRewardButton;
    _timerText = parts.timerText;
    // Cleared first so that a second call replaces the tiles instead of adding to them. Their
    // order matters, as a tile's position gives its day.
    _rewardTiles.clear();
    for (RewardTile* tile : parts.rewardTiles)
        _rewardTiles.emplace_back(tile);
}

void DailyLoginWindow::Start() {
    if (IsDuplicate())
        return;
    // The callbacks hold a handle instead of a bare pointer and test it, because they may run
    // after the window is gone.
    engine::Handle<DailyLoginWindow> self(this);
    if (auto* collect = _collectRewardButton.Get()) {
        // The button's parent is remembered because the whole group around the button is switched,
        // not the button alone.
        if (engine::GameObject* parent = collect->GetGameObject().Parent())
            _collectButtonsParent = parent;
        _subscriptions += collect->OnClickAction.Subscribe([self] {
            if (self)
                self->CollectReward();
        });
    }
    if (auto* close = _closeButton.Get())
        ButtonExtensions::RegisterButton(*close, [self] {
            if (self)
                self->CloseWindow();
        });
    if (TimeWatcher* watcher = TimeWatcher::Instance(GetWorld()))
        _subscriptions += watcher->OnTimeSynced.Subscribe([self](bool synced) {
            if (!self)
                return;
            PlayerManager* players = PlayerManager::Instance();
            // The countdown needs a synced clock and no waiting reward, so a sync that arrives
            // while a reward waits keeps it hidden.
            self->ShowTimerArea(synced && players && !players->HasRewardToCollect());
        });
    if (PlayerManager* players = PlayerManager::Instance(GetWorld())) {
        // The profile is replaced when its data is removed: the window follows the new one.
        _subscriptions += players->OnPlayerLoaded.Subscribe([self](Player& player) {
            if (self)
                self->FollowProfile(player);
        });
        // The event above covers later profiles; the one already present has to be followed here.
        FollowProfile(players->GetPlayer());
    }
}

void DailyLoginWindow::OnDestroy() {
    WindowBehaviour<DailyLoginWindow>::OnDestroy();
    _newRewardReceived.Reset();
    _subscriptions.Clear();
}

// There is one subscription for the profile, so following a new one replaces the old and only the
// latest profile can open the window.
void DailyLoginWindow::FollowProfile(Player& player) {
    engine::Handle<DailyLoginWindow> self(this);
    _newRewardReceived = player.OnNewRewardReceived.Subscribe([self] {
        if (self)
            self->AutoShowDailyRewardWindow();
    });
}

void DailyLoginWindow::AutoShowDailyRewardWindow() {
    MainMenuScreen* menu = MainMenuScreen::Instance();
    if (!menu)
        return;
    PlayFabNicknameEnterWindow* nickname = PlayFabNicknameEnterWindow::Instance();
    // The window opens at once only over an active menu with no nickname popup open; otherwise it
    // is left to the menu's next opening.
    if (menu->IsScreenActive() && !(nickname && nickname->IsOpen())) {
        ShowDailyRewardWindow();
        // Clears an opening that was registered earlier, which would otherwise show the window
        // again the next time the menu turns on.
        menu->RegisterMainMenuAction(nullptr);
        return;
    }
    engine::Handle<DailyLoginWindow> self(this);
    // The menu keeps a single action, so several reward events before it opens still show the
    // window once.
    menu->RegisterMainMenuAction([self] {
        if (self)
            self->ShowDailyRewardWindow();
    });
}

void DailyLoginWindow::ShowDailyRewardWindow() {
    ShowWindow();
    // The waiting reward first: a waiting ID the table lacks is chosen again before the tiles show it.
    SetupDailyReward();
    RefreshTiles();
}

void DailyLoginWindow::Update() {
    if (!IsOpen())
        return;
    if (auto* timer = _timerText.Get())
        if (DailyRewardManager* rewards = DailyRewardManager::Instance())
            timer->SetText(GameTexts::GetDailyRewardTimerText(rewards->TimeToNextReward()));
}

void DailyLoginWindow::RefreshTiles() {
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    for (size_t i = 0; i < _rewardTiles.size(); ++i) {
        RewardTile* tile = _rewardTiles[i].Get();
        if (!tile)
            continue;
        // Days count from 1 and tiles from 0: the first tile is day 1 and the fourteenth is day
        // 14.
        const auto day = static_cast<Enums::LoginDay>(i + 1);
        const auto reward = rewards ? rewards->GetDailyReward(day) : nullptr;
        // A day the table could not give stays empty rather than showing another day's reward.
        tile->GetGameObject().SetActive(reward != nullptr);
        if (reward)
            tile->SetupTile(day, *reward);
    }
}

void DailyLoginWindow::SetupDailyReward() {
    PlayerManager* players = PlayerManager::Instance();
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    const bool waiting = players && players->HasRewardToCollect();
    // Null when nothing waits, when there is no reward manager, or when the table has no such
    // reward. A reward that waits but cannot be found is logged below.
    _rewardToCollect = waiting && rewards ? rewards->GetRewardToCollect() : nullptr;
    if (waiting && !_rewardToCollect)
        engine::Log::Error("[DailyLoginWindow] the waiting reward \"{}\" cannot be paid: the reward table "
                           "has nothing for day {}",
                           players->GetRewardIDToCollect(), players->GetCurrentRewardDay());
    if (waiting) {
        ShowTimerArea(false);
    } else {
        TimeWatcher* clock = TimeWatcher::Instance();
        // With nothing to collect, the countdown shows only if the clock is synced, since the
        // remaining time depends on it.
        ShowTimerArea(clock && clock->IsTimeSynced());
    }
    // This follows the reward found, not merely one waiting. If the lookup fails, the close button
    // stays, so the player can still leave the window.
    const bool collectable = _rewardToCollect != nullptr;
    if (auto* parent = _collectButtonsParent.Get())
        parent->SetActive(collectable);
    if (auto* close = _closeButton.Get())
        close->GetGameObject().SetActive(!collectable);
}

// Switches the label's parent so that everything around the countdown goes with it, or the label
// itself when it has no parent.
void DailyLoginWindow::ShowTimerArea(bool shown) {
    auto* timer = _timerText.Get();
    if (!timer)
        return;
    engine::GameObject* area = timer->GetGameObject().Parent();
    (area ? *area : timer->GetGameObject()).SetActive(shown);
    // The text is written at once, so the area does not appear with an old time before the next
    // update.
    if (shown)
        if (DailyRewardManager* rewards = DailyRewardManager::Instance())
            timer->SetText(GameTexts::GetDailyRewardTimerText(rewards->TimeToNextReward()));
}

void DailyLoginWindow::CollectReward() {
    PlayerManager* players = PlayerManager::Instance();
    OKPopupWindow* popup = OKPopupWindow::Instance();
    // Nothing is changed until the reward, the player manager and the popup are all there, so a
    // tap that fails here leaves no flag behind.
    if (!_rewardToCollect || _collecting || !players || !popup)
        return;
    _collecting = true;
    EventsManager::SendCollectRewardEvent(players->GetCurrentRewardDay());
    const DailyReward& reward = *_rewardToCollect;
    // Crystals are described by amount and currency sprite, other rewards by their own text. The
    // true passed here matches the one given to CollectReward on payment, so the popup and the
    // payment ask for the same variant.
    const std::string what = reward.dailyRewardType == Enums::DailyRewardType::Crystals
                                 ? fmt::format("{}{}", reward.GetCrystalsRewardAmount(true),
                                               Sprites::GetCurrencySprite(Enums::CurrencyType::Crystals))
                                 : reward.description;
    engine::Handle<DailyLoginWindow> self(this);
    popup->ShowPopup(Message(
        std::string(GameTexts::DAILY_REWARD_POPUP_TITLE_TEXT), GameTexts::GetDailyRewardPopupBodyText(what),
        std::string(GameTexts::CLOSE_BUTTON),
        [self] {
            if (self)
                self->ConfirmCollectedReward();
        },
        std::string(GameTexts::CANCEL_BUTTON), nullptr, ""));
}

void DailyLoginWindow::ConfirmCollectedReward() {
    // Cleared before the checks, so an early return does not block later taps.
    _collecting = false;
    PlayerManager* players = PlayerManager::Instance();
    if (!_rewardToCollect || !players)
        return;
    // This copy keeps the reward alive while it is paid and reported, even if the member is
    // reassigned meanwhile.
    const std::shared_ptr<const DailyReward> reward = _rewardToCollect;
    players->CollectReward(*reward, true);
    EventsManager::SendDailyRewardCollectedEvent(reward->rewardID);
    // Looks again at what waits: once nothing does, the collect button gives way to the close
    // button and, with a synced clock, the countdown.
    SetupDailyReward();
    RefreshTiles();
}

} // namespace game

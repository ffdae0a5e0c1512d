#pragma once
// The player's profile: crystals, campaign progress, wins against the computer, the daily-reward
// state, owned and selected token skins, the online account, the rate-us counters and the
// notification switch. It holds the rules that change these values and saves itself, as the JSON text
// of PlayerJSON, in the encrypted preferences store under "PlayerSave".
//
// Other parts change the profile only through its operations. Every change the player earned or chose
// is saved at once: the crystal balance (each change of it), the wins against the computer, levels,
// skins, a collected daily reward, the account, the nickname, the rate-us answers, a ranked result
// waiting for the online service and its removal once taken. A SaveBatch folds the
// saves of several such changes into one. Only the counters (finished matches, the daily-reward clock)
// and the notification switch wait for the next save (the manager saves on pause and at shut-down).
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "game/core/DateTime.h"
#include "game/core/Enums.h"
#include "game/core/OrderedDictionary.h"
#include "game/profile/Crystals.h"
#include "game/profile/DailyRewardInfo.h"
#include "game/profile/PlayFabAccountInfo.h"
#include "game/profile/RankedReport.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlayerJSON;

// Trackable: a SaveBatch finds out whether its profile is still there.
class Player : public engine::Trackable {
public:
    // A new profile: 10 crystals, level 1 unlocked, the yellow and premium skins, the yellow one selected.
    Player();
    // A saved profile. A missing or empty skin selection becomes the yellow skin, a missing or empty
    // collection the yellow and premium skins, and the premium skin is always owned. A save without
    // level progress starts at level 1; one without wins has none.
    explicit Player(const PlayerJSON& playerJSON);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A match of any mode ended (the match tells its profile): counts toward the next rate-us prompt
    // when one may follow.
    void CountFinishedGame(Enums::GameMode mode);

    // ---- state (read-only; the operations below change it)
    Crystals& GetCrystals() { return _crystals; }
    const Crystals& GetCrystals() const { return _crystals; }
    // Level ID -> completed; a level is in it once unlocked.
    const OrderedDictionary<int, bool>& UnlockedLevels() const { return _unlockedLevels; }
    const OrderedDictionary<Enums::AIDifficulty, int>& WinsAgainstAI() const { return _winsAgainstAI; }
    // Start of the current daily-reward day (server time); the unset date before the first one.
    DateTime LastLoginDate() const { return _lastLoginDate; }
    // 0 before the first reward day, then 1 to 14.
    int LoginDaysInRow() const { return _loginDaysInRow; }
    // The reward waiting to be collected; empty when none waits.
    const std::string& RewardToCollect() const;
    bool HasGaveFeedback() const { return _hasGaveFeedback; }
    int NumberOfCompletedGamesSinceLastRateUsPrompt() const {
        return _numberOfCompletedGamesSinceLastRateUsPrompt;
    }
    bool HasShownRateUsPopupForFirstTime() const { return _hasShownRateUsPopupForFirstTime; }
    DateTime LastRateUsPopupDate() const { return _lastRateUsPopupDate; }
    // The account; both members absent until the first login (and on a save that had no account).
    PlayFabAccountInfo PlayerPlayFabAccountInfo() const {
        return _playFabAccountInfo.value_or(PlayFabAccountInfo());
    }
    const std::string& CurrentTokenID() const { return _currentTokenID; }
    // The selected skin's picture, read on each call through the sprite loader (the yellow skin's when
    // the selected one has none).
    std::shared_ptr<engine::render::Sprite> CurrentTokenSkin() const;
    // Owned skins in the order they were obtained.
    const std::vector<std::string>& CollectedTokens() const { return _collectedTokens; }
    bool IsNotificationsDisabled() const { return _isNotificationsDisabled; }
    bool HasChangedNickname() const { return _hasChangedNickname; }
    // Ranked results the online service has not taken yet, oldest first.
    const std::vector<RankedReport>& PendingRankedReports() const;
    // Only a profile created in this run shows the tutorial.
    bool ShouldShowTutorial() const { return _shouldShowTutorial; }

    // ---- events
    engine::Event<> OnNewRewardReceived;
    engine::Event<> OnCampaignLevelCompleted;
    engine::Event<> OnCurrentTokenChanged;
    engine::Event<> OnPlayerChangedNickname;
    // A ranked result was queued (it is saved once the SaveBatch held, if any, ends).
    engine::Event<> OnRankedReportAdded;

    // ---- saving
    // Writes the profile to the store and answers its JSON text (also inside a SaveBatch).
    std::string Save();
    // A save did not reach the disk (a full disk, a read-only folder, a file-size limit): the reason.
    // Play goes on with the profile in memory; the next save tries again.
    engine::Event<const std::string&> OnSaveFailed;
    // A change is waiting for the end of a SaveBatch (or for the next save).
    bool HasUnsavedChanges() const { return _unsavedChanges; }
    // A profile that stands in for a save that could not be read nor kept aside never writes over it.
    // `quietly`: a profile that is only shown (the gallery's) skips its saves without an error each time.
    void ForbidSaving(bool quietly = false) {
        _savingForbidden = true;
        _savingForbiddenQuietly = quietly;
    }

    // ---- daily rewards
    // Advances the daily-reward state to the server time `now`. Does not save. A new reward day finds
    // its reward in `table` (the scene's reward table); without one it has no reward to wait (logged).
    void SetLoginDate(DateTime now, const DailyRewardTable& table);
    bool HasRewardToCollect() const { return !RewardToCollect().empty(); }
    // Whether the day shows its next-cycle reward instead of its own one-time reward: once the day's
    // skin is owned, for the days ahead in this cycle and for the days already reached.
    bool ShouldGetNextCycleReward(int day, const DailyRewardInfo& rewardInfo) const;
    bool IsRewardCollected(int rewardDay, std::string_view rewardID) const;
    // Pays the waiting reward (crystals, doubled when asked, or its skin) and clears it, in one save; a
    // reward that is not the waiting one changes nothing.
    void CollectReward(const DailyReward& rewardToCollect, bool isDoubled);
    // The waiting reward is chosen again from the table, as at the start of the current day (for a
    // waiting ID that the table no longer has). Nothing when no reward waits. Does not save.
    void ChooseRewardToCollectAgain(const DailyRewardTable& table);

    // ---- campaign
    // Unlocks `nextLevel` (keeping its state when it is unlocked already), then marks `currentLevel` done.
    void OnLevelCompleted(int currentLevel, int nextLevel);
    // Marks an unlocked level completed, raises OnCampaignLevelCompleted and saves; nothing otherwise.
    void MarkLevelAsCompleted(int currentLevel);

    // ---- token skins
    bool DoesPlayerHaveToken(std::string_view tokenID) const;
    // Adds a skin not owned yet and saves; nothing for an owned one.
    void SaveToken(std::string_view tokenID);
    // Selects another skin: saves and raises OnCurrentTokenChanged. Callers check ownership.
    void SetToken(std::string_view tokenID);

    // ---- currencies: crystals; none for ranking points, which live on the backend
    Currency* GetCurrencyType(Enums::CurrencyType currencyType);

    // ---- wins (saved), notifications (not saved)
    void IncreaseWinsAgainstBot(Enums::AIDifficulty aIDifficulty);
    void SwitchNotificationsState(bool isDisabled) { _isNotificationsDisabled = isDisabled; }

    // ---- rate-us prompt
    bool ShouldShowFeedback() const;
    // The prompt was shown now: counting starts again. Saves.
    void OnShowRateUs();
    // The player went to the store page: the prompt never shows again. Saves.
    void GaveFeedback();

    // ---- online account
    bool HasPlayFabAccount() const;
    bool HasPlayFabNickname() const;
    // Replaces ID and nickname and saves; raises no event.
    void UpdatePlayerPlayFabAccount(const PlayFabAccountInfo& accountInfo);
    // A different nickname: marks it changed, stores it, raises OnPlayerChangedNickname and saves.
    void UpdatePlayerNickname(std::string_view nickname);

    // ---- ranked results waiting for the online service
    // Queues a result, saves and raises OnRankedReportAdded.
    void AddPendingRankedReport(RankedReport report);
    // The service has taken the result of `matchId`: removed and saved. False when none waits.
    bool RemovePendingRankedReport(std::string_view matchId);

private:
    friend struct PlayerJSON;
    friend class SaveBatch;

    // Saves a lasting change now, or at the end of the SaveBatch held.
    void SaveChange();
    void WatchBalance();
    bool IsRateUsIntervalPassed() const;
    void ChooseRewardToCollect(const DailyRewardTable& table);

    Crystals _crystals;
    OrderedDictionary<int, bool> _unlockedLevels;
    OrderedDictionary<Enums::AIDifficulty, int> _winsAgainstAI;
    DateTime _lastLoginDate;
    int _loginDaysInRow = 0;
    // Kept absent when the save had none, so the save reads back the same.
    std::optional<std::string> _rewardToCollect;
    bool _hasGaveFeedback = false;
    int _numberOfCompletedGamesSinceLastRateUsPrompt = 0;
    bool _hasShownRateUsPopupForFirstTime = false;
    DateTime _lastRateUsPopupDate;
    std::optional<PlayFabAccountInfo> _playFabAccountInfo;
    std::string _currentTokenID;
    std::vector<std::string> _collectedTokens;
    bool _isNotificationsDisabled = false;
    bool _hasChangedNickname = false;
    // Kept absent when the save had none, so the save reads back the same.
    std::optional<std::vector<RankedReport>> _pendingRankedReports;
    // What a newer version saved that this one does not read, written back as it was (PlayerJSON).
    std::string _unknownSaveMembers;
    bool _shouldShowTutorial = true;
    bool _savingForbidden = false;
    bool _savingForbiddenQuietly = false;
    int _saveBatches = 0;
    bool _unsavedChanges = false;
    engine::Subscription _balanceChanged;
};

} // namespace game

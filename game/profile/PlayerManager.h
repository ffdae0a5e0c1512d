#pragma once
// The scene singleton that owns the one profile of the run. When created it checks that the settings
// give the encrypted store its key (the build's password and salt), sets 60 frames per second and loads
// the profile (or makes a new one); it saves on every application pause and when destroyed (window closed,
// program stopped), and the profile saves itself after every change the player earned (see Player).
//
// Every operation but the two notification-switch ones loads the profile first when none is loaded, so
// callers never see a missing profile.
//
// A save that cannot be deciphered or read is never thrown away: its stored text goes to
// "PlayerSave-unreadable-<UTC time>.txt" in the user data folder, an error names that file, and a new
// profile starts (and is saved over it only once the copy is safe). With no "PlayerSave", an enciphered
// entry under another name (a profile another version saved) is kept aside the same way and then taken
// out of the store. The error quotes at most a few hundred bytes of the reason, never the stored text.
#include "engine/core/Event.h"
#include "game/core/DateTime.h"
#include "game/core/Enums.h"
#include "game/profile/Player.h"
#include "game/profile/SaveBatch.h"
#include "game/shell/Singleton.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace game {

class PlayerManager : public Singleton<PlayerManager> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr std::string_view UNREADABLE_SAVE_PREFIX = "PlayerSave-unreadable-";

    // Raised at the end of every load after the first one (which the manager's creation does, before
    // anyone can subscribe) with the loaded or created profile.
    engine::Event<Player&> OnPlayerLoaded;
    // A save of the profile held (whichever that is at the time) did not reach the disk: the reason.
    engine::Event<const std::string&> OnSaveFailed;

    // The profile, loaded first when there is none.
    Player& GetPlayer();
    void SetPlayer(std::unique_ptr<Player> player) { Hold(std::move(player)); }
    // Deletes the saved profile and forgets the loaded one; the next access makes a new profile.
    void RemovePlayerData();
    // Folds the profile's saves until the batch ends into one (see SaveBatch).
    SaveBatch BatchSaves();

    // ---- currency
    Currency* GetCurrencyType(Enums::CurrencyType currencyType);
    void AddCurrency(Enums::CurrencyType currencyType, int amount);
    void SpendCurrency(Enums::CurrencyType currencyType, int amount);
    // The balance covers `amount`; never for ranking points, which the profile does not hold.
    bool HasPlayerSufficientCurrency(Enums::CurrencyType currencyType, int amount);
    // Adds crystals when the amount is above 0 (match rewards), saved with the change.
    void ClaimReward(int rewardAmount);

    // ---- campaign
    // (unlocked, completed); (false, false) for a level never unlocked.
    std::pair<bool, bool> GetLevelData(int levelID);
    bool HasCompletedLevelForFirstTime(int currentLevelID);
    void OnLevelCompleted(int currentLevelID, int nextLevelID);
    void MarkLevelAsCompleted(int currentLevelID);

    // ---- wins against the computer
    void SaveWinAgainstBot(Enums::AIDifficulty currentBotDifficulty);
    int GetWinsAgainstBotCount(Enums::AIDifficulty currentBot);

    // ---- daily rewards
    void SetLoginDate(DateTime now);
    DateTime GetNextRewardDate();
    int GetCurrentRewardDay();
    bool HasRewardToCollect();
    std::string GetRewardIDToCollect();
    bool IsRewardToCollect(std::string_view rewardID);
    bool IsRewardCollected(int rewardDay, std::string_view rewardID);
    bool ShouldGetNextCycleReward(int day, const DailyRewardInfo& dailyRewardInfo);
    void CollectReward(const DailyReward& rewardToCollect, bool isDoubled);
    // Every crystals reward is shown and paid doubled.
    bool ShouldBeRewardDoubled(std::string_view rewardID);

    // ---- token skins
    bool DoesPlayerHaveToken(std::string_view tokenID);
    Enums::TokenState GetTokenState(std::string_view tokenID);
    void SetToken(std::string_view tokenID);
    void SaveToken(std::string_view tokenID);

    // ---- online account
    bool HasPlayFabAccount();
    bool HasPlayFabNickname();
    void UpdatePlayerPlayFabAccount(const PlayFabAccountInfo& accountInfo);
    void UpdatePlayerNickname(std::string_view nickname);
    // Queues the result of a ranked match that just ended, under a new random match ID, until the
    // online service has taken it (saved with the change; see Player::AddPendingRankedReport).
    void AddRankedReport(Enums::MatchResult matchResult, bool watchedAd);

    // ---- settings and feedback
    // The loaded profile's switch, without loading (false without a profile).
    bool IsNotificationsDisabled() const;
    // Sets the loaded profile's switch, without loading or saving.
    void SwitchNotificationsState(bool isDisabled);
    void GaveFeedback();

    // Where the last unreadable save was kept; empty when none was.
    const std::filesystem::path& UnreadableSaveCopy() const { return _unreadableSaveCopy; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadPlayerData();
    void SavePlayerData();
    // Holds `player` (or none) and relays its save failures.
    void Hold(std::unique_ptr<Player> player);
    // Copies the stored text of an unreadable save to a file of its own; true when it is safe there.
    bool KeepUnreadableSave(const std::string& storedText, const std::string& longReason);
    void KeepSavesUnderOtherNames();

    std::unique_ptr<Player> _player;
    engine::Subscription _saveFailedRelay;
    engine::Subscription _pauseSubscription;
    std::filesystem::path _unreadableSaveCopy;
};

} // namespace game

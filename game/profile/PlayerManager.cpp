/*
 * Owns the run's single player profile, decides when it is loaded and saved, and passes gameplay
 * calls on to it. Stored text goes through EncryptedPrefs::Decrypt and PlayerJSON::FromJson into a
 * Player, which Hold takes in; if either step fails, the raw text goes to KeepUnreadableSave and a
 * fresh Player starts instead. The forwarding methods reach the profile through GetPlayer, which
 * loads on demand, except the notification pair. Those and SavePlayerData use _player directly and
 * do nothing without one.
 */
#include "game/profile/PlayerManager.h"

#include "engine/core/Log.h"
#include "engine/core/TextExcerpt.h"
#include "engine/core/Uuid.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WholeFile.h"
#include "game/core/Clock.h"
#include "game/core/Constants.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerJSON.h"

#include <fmt/format.h>

namespace game {

using engine::Log;
using engine::platform::Application;

namespace {

// "20261223T184005Z", with the tenths of a microsecond when two copies fall in the same second.
std::string UtcStamp(const DateTime& utc, bool withFraction) {
    // Each field is zero-padded, so the stamps have a fixed width and sort by name in time order,
    // and there is no colon, which Windows refuses in file names.
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", utc.Year(), utc.Month(), utc.Day(),
                                    utc.Hour(), utc.Minute(), utc.Second());
    // Padding to seven digits keeps the fraction a true decimal: 42 ticks give ".0000042", not
    // ".42".
    if (withFraction)
        stamp += fmt::format(".{:07}", utc.SubSecondTicks());
    return stamp + "Z";
}

} // namespace

void PlayerManager::Awake() {
    Singleton<PlayerManager>::Awake();
    // A duplicate must stop here. Otherwise it would load a second profile and subscribe to
    // pauses, and two managers would save over the same entry.
    if (IsDuplicate() || Instance() != this)
        return;
    // Comes before LoadPlayerData because the load deciphers with this key; a key problem should
    // surface here and not look like an unreadable save.
    EncryptedPrefs::CheckKey();
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    LoadPlayerData();
    _pauseSubscription = Application::OnPause.Subscribe([this] { SavePlayerData(); });
}

void PlayerManager::OnDestroy() {
    Singleton<PlayerManager>::OnDestroy();
    // The pause callback captures this manager, so it is dropped here; the final save still finds
    // _player held.
    _pauseSubscription.Reset();
    SavePlayerData();
}

Player& PlayerManager::GetPlayer() {
    if (!_player)
        LoadPlayerData();
    return *_player;
}

void PlayerManager::Hold(std::unique_ptr<Player> player) {
    // The relay hangs on the outgoing profile's event, so it goes before the assignment below
    // destroys that profile. References obtained earlier from GetPlayer dangle after this call.
    _saveFailedRelay.Reset();
    _player = std::move(player);
    if (_player)
        _saveFailedRelay =
            _player->OnSaveFailed.Subscribe([this](const std::string& why) { OnSaveFailed(why); });
}

void PlayerManager::LoadPlayerData() {
    // Save is not called on the profile let go here. If the load throws further down, none is held
    // and the next GetPlayer tries again.
    Hold(nullptr);
    std::unique_ptr<Player> loaded;
    // Starts true because without a stored save there is nothing to lose; a failed
    // KeepUnreadableSave is what turns it false.
    bool keptAside = true;
    if (const auto stored = EncryptedPrefs::GetStoredText(Constants::SAVE_PLAYER_KEY)) {
        std::string reason;
        if (const auto text = EncryptedPrefs::Decrypt(*stored)) {
            try {
                // When FromJson throws, `loaded` stays null, and that is what the code below
                // tests. Other exception types are not caught here.
                loaded = std::make_unique<Player>(PlayerJSON::FromJson(*text));
            } catch (const PlayerJSONError& e) {
                reason = e.what();
            }
        } else {
            reason = "it cannot be deciphered";
        }
        // The text is handed over as stored, still enciphered, so the copy matches the store's
        // entry exactly.
        if (!loaded)
            keptAside = KeepUnreadableSave(*stored, reason);
    } else {
        KeepSavesUnderOtherNames();
    }
    if (loaded) {
        Log::Info("PlayerManager: the saved profile is loaded");
    } else {
        loaded = std::make_unique<Player>();
        // The store then holds the sole copy of the old save, and the new profile's first save
        // would replace it.
        if (!keptAside)
            loaded->ForbidSaving();
        Log::Info("PlayerManager: a new profile starts");
    }
    // Held before the event is raised, so a handler that calls GetPlayer gets this profile and
    // does not start another load.
    Hold(std::move(loaded));
    OnPlayerLoaded(*_player);
}

bool PlayerManager::KeepUnreadableSave(const std::string& storedText, const std::string& longReason) {
    const std::string reason = engine::TextExcerpt::Of(longReason);
    std::filesystem::path dir;
    try {
        dir = engine::platform::Paths::EnsureDataDir();
    } catch (const std::exception& e) {
        Log::Error(
            "PlayerManager: the saved profile cannot be read ({}) and cannot be kept aside ({}); a new "
            "profile starts and will not be saved over it",
            reason, e.what());
        return false;
    }
    // Read once, so both attempts below name the same moment.
    const DateTime now = Clock::UtcNow();
    std::string error;
    // The first attempt uses whole seconds, as in "PlayerSave-unreadable-20261223T184005Z.txt";
    // the second adds the fraction, as in "...184005.0000042Z.txt". If both fail, the error logged
    // is the second one's.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto file = dir / fmt::format("{}{}.txt", UNREADABLE_SAVE_PREFIX, UtcStamp(now, attempt > 0));
        error = engine::platform::WholeFile::WriteNew(file, storedText);
        if (error.empty()) {
            _unreadableSaveCopy = file;
            Log::Error("PlayerManager: the saved profile cannot be read ({}); it is kept in {} and a new "
                       "profile starts",
                       reason, file.string());
            return true;
        }
    }
    Log::Error(
        "PlayerManager: the saved profile cannot be read ({}) and cannot be kept aside in {} ({}); a new "
        "profile starts and will not be saved over it",
        reason, dir.string(), error);
    return false;
}

// A profile saved under a name this version does not read (another version's) is not this profile,
// yet it may be the player's progress: it is kept aside, reported like an unreadable save, and taken
// out of the store once it is safe in its copy, so that the next start does not copy it again.
void PlayerManager::KeepSavesUnderOtherNames() {
    for (const std::string& name : EncryptedPrefs::OtherKeys(Constants::SAVE_PLAYER_KEY)) {
        const auto stored = EncryptedPrefs::GetStoredText(name);
        if (!stored)
            continue;
        const std::string reason =
            fmt::format("it is saved under another name, \"{}\"", engine::TextExcerpt::Of(name, 60));
        // Deleting depends on the copy having succeeded; after a failure the entry stays and a
        // later load without a "PlayerSave" tries again. Several entries may be copied within one
        // second, which is where the fractional name is needed.
        if (KeepUnreadableSave(*stored, reason))
            EncryptedPrefs::DeleteKey(name);
    }
}

void PlayerManager::SavePlayerData() {
    // GetPlayer would be wrong here: after RemovePlayerData, a pause would load a new profile just
    // to save it.
    if (_player)
        _player->Save();
}

SaveBatch PlayerManager::BatchSaves() {
    return SaveBatch(GetPlayer());
}

void PlayerManager::RemovePlayerData() {
    EncryptedPrefs::DeleteKey(Constants::SAVE_PLAYER_KEY);
    // If the profile stayed held, the next pause or shutdown would write the deleted entry back.
    Hold(nullptr);
}

// ---- currency

Currency* PlayerManager::GetCurrencyType(Enums::CurrencyType currencyType) {
    return GetPlayer().GetCurrencyType(currencyType);
}

void PlayerManager::AddCurrency(Enums::CurrencyType currencyType, int amount) {
    // Ranking points have no Currency in the profile, so adding or spending them does nothing.
    if (Currency* currency = GetCurrencyType(currencyType))
        currency->AddCurrency(amount);
}

void PlayerManager::SpendCurrency(Enums::CurrencyType currencyType, int amount) {
    if (Currency* currency = GetCurrencyType(currencyType))
        currency->SpendCurrency(amount);
}

bool PlayerManager::HasPlayerSufficientCurrency(Enums::CurrencyType currencyType, int amount) {
    const Currency* currency = GetCurrencyType(currencyType);
    return currency && currency->HasEnoughCurrency(amount);
}

void PlayerManager::ClaimReward(int rewardAmount) {
    // Zero and negative amounts are ignored without touching the profile, so a reward can never
    // lower the balance.
    if (rewardAmount > 0)
        GetPlayer().GetCrystals().AddCurrency(rewardAmount);
}

// ---- campaign

std::pair<bool, bool> PlayerManager::GetLevelData(int levelID) {
    // Presence in the dictionary means unlocked, and the value means completed. With {3: true, 4:
    // false}, level 3 gives (true, true), level 4 (true, false) and level 5 (false, false).
    if (const bool* completed = GetPlayer().UnlockedLevels().Find(levelID))
        return {true, *completed};
    return {false, false};
}

bool PlayerManager::HasCompletedLevelForFirstTime(int currentLevelID) {
    const bool* completed = GetPlayer().UnlockedLevels().Find(currentLevelID);
    // True while the level is unlocked but not yet marked, so ask before the completion is
    // recorded; afterwards the answer is false. A level never unlocked also gives false.
    return completed && !*completed;
}

void PlayerManager::OnLevelCompleted(int currentLevelID, int nextLevelID) {
    GetPlayer().OnLevelCompleted(currentLevelID, nextLevelID);
}

void PlayerManager::MarkLevelAsCompleted(int currentLevelID) {
    GetPlayer().MarkLevelAsCompleted(currentLevelID);
}

// ---- wins

void PlayerManager::SaveWinAgainstBot(Enums::AIDifficulty currentBotDifficulty) {
    GetPlayer().IncreaseWinsAgainstBot(currentBotDifficulty);
}

int PlayerManager::GetWinsAgainstBotCount(Enums::AIDifficulty currentBot) {
    const int* wins = GetPlayer().WinsAgainstAI().Find(currentBot);
    // A difficulty without an entry counts as no wins.
    return wins ? *wins : 0;
}

// ---- daily rewards

void PlayerManager::SetLoginDate(DateTime now) {
    // The scene's reward table, asked for at the moment of use: the profile holds none of its own.
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    // Without a DailyRewardManager a default-constructed table is passed, so the login is still
    // handed to the profile.
    GetPlayer().SetLoginDate(now, rewards ? rewards->Table() : DailyRewardTable());
}

DateTime PlayerManager::GetNextRewardDate() {
    // The wait runs from the stored login date and time, not from midnight, and ONE_DAY is counted
    // in hours.
    return GetPlayer().LastLoginDate() + TimeSpan::FromHours(Constants::ONE_DAY);
}

int PlayerManager::GetCurrentRewardDay() {
    return GetPlayer().LoginDaysInRow();
}

bool PlayerManager::HasRewardToCollect() {
    return GetPlayer().HasRewardToCollect();
}

std::string PlayerManager::GetRewardIDToCollect() {
    return GetPlayer().RewardToCollect();
}

bool PlayerManager::IsRewardToCollect(std::string_view rewardID) {
    return GetPlayer().RewardToCollect() == rewardID;
}

bool PlayerManager::IsRewardCollected(int rewardDay, std::string_view rewardID) {
    return GetPlayer().IsRewardCollected(rewardDay, rewardID);
}

bool PlayerManager::ShouldGetNextCycleReward(int day, const DailyRewardInfo& dailyRewardInfo) {
    return GetPlayer().ShouldGetNextCycleReward(day, dailyRewardInfo);
}

void PlayerManager::CollectReward(const DailyReward& rewardToCollect, bool isDoubled) {
    GetPlayer().CollectReward(rewardToCollect, isDoubled);
}

bool PlayerManager::ShouldBeRewardDoubled(std::string_view) {
    return true;
}

// ---- token skins

bool PlayerManager::DoesPlayerHaveToken(std::string_view tokenID) {
    return GetPlayer().DoesPlayerHaveToken(tokenID);
}

Enums::TokenState PlayerManager::GetTokenState(std::string_view tokenID) {
    Player& player = GetPlayer();
    // Tested before ownership, so the current token is reported as Active even if it is not among
    // the collected ones.
    if (player.CurrentTokenID() == tokenID)
        return Enums::TokenState::Active;
    return player.DoesPlayerHaveToken(tokenID) ? Enums::TokenState::Purchased
                                               : Enums::TokenState::NotPurchased;
}

void PlayerManager::SetToken(std::string_view tokenID) {
    GetPlayer().SetToken(tokenID);
}

void PlayerManager::SaveToken(std::string_view tokenID) {
    GetPlayer().SaveToken(tokenID);
}

// ---- online account

bool PlayerManager::HasPlayFabAccount() {
    return GetPlayer().HasPlayFabAccount();
}

bool PlayerManager::HasPlayFabNickname() {
    return GetPlayer().HasPlayFabNickname();
}

void PlayerManager::UpdatePlayerPlayFabAccount(const PlayFabAccountInfo& accountInfo) {
    GetPlayer().UpdatePlayerPlayFabAccount(accountInfo);
}

void PlayerManager::UpdatePlayerNickname(std::string_view nickname) {
    GetPlayer().UpdatePlayerNickname(nickname);
}

void PlayerManager::AddRankedReport(Enums::MatchResult matchResult, bool watchedAd) {
    // Each call makes a new ID, so calling twice for one match queues two separate reports; call
    // it once per match.
    GetPlayer().AddPendingRankedReport(RankedReport(engine::Uuid::NewGuid(), matchResult, watchedAd));
}

// ---- settings and feedback

bool PlayerManager::IsNotificationsDisabled() const {
    // Being const, this cannot go through GetPlayer, which may load.
    return _player && _player->IsNotificationsDisabled();
}

void PlayerManager::SwitchNotificationsState(bool isDisabled) {
    // Without a profile the request is dropped. Otherwise the new state reaches the disk with a
    // later save, such as the one on pause.
    if (_player)
        _player->SwitchNotificationsState(isDisabled);
}

void PlayerManager::GaveFeedback() {
    GetPlayer().GaveFeedback();
}

} // namespace game

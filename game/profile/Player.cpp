/*
 * Keeps the profile's rules in memory and decides when a change goes to the store. Operations that
 * make a lasting change end in SaveChange, which calls Save at once or, while _saveBatches is
 * above zero, only raises _unsavedChanges. Save turns the whole profile into text through
 * PlayerJSON and hands it to EncryptedPrefs. Crystal changes reach the same path through the
 * subscription that both constructors make. For daily rewards, SetLoginDate advances the day and
 * stores a reward ID, and CollectReward pays that ID and clears it.
 */
#include "game/profile/Player.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Constants.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/SaveBatch.h"
#include "game/profile/SpritesLoaderManager.h"
#include "game/services/EventsManager.h"

#include <algorithm>

namespace game {
namespace {

// A new profile gets its premium skin from here alone; only the loading constructor adds it
// separately.
std::vector<std::string> FallbackCollection() {
    return {std::string(Constants::YELLOW_BASIC_TOKEN_ID), std::string(Constants::PREMIUM_TOKEN_ID)};
}

// False means unlocked but not completed. The entry itself is the unlock, because
// MarkLevelAsCompleted ignores levels that have none.
OrderedDictionary<int, bool> FirstLevelUnlocked() {
    return {{Constants::FIRST_LEVEL_ID, false}};
}

bool IsSet(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

// The reward and the account start present but empty, so the first save already writes both
// members.
Player::Player()
    : _crystals(Constants::INITIAL_CRYSTALS_AMOUNT), _unlockedLevels(FirstLevelUnlocked()),
      _rewardToCollect(std::string()), _playFabAccountInfo(PlayFabAccountInfo()),
      _currentTokenID(Constants::YELLOW_BASIC_TOKEN_ID), _collectedTokens(FallbackCollection()) {
    WatchBalance();
}

// Absent crystals give a balance of 0, not the starting amount of a new profile. Only the amount
// is taken from the saved currency, not its type.
Player::Player(const PlayerJSON& saved)
    : _crystals(saved.crystals ? saved.crystals->currencyAmount : 0),
      _unlockedLevels(saved.unlockedLevels ? *saved.unlockedLevels : FirstLevelUnlocked()),
      _winsAgainstAI(saved.winsAgainstAI.value_or(OrderedDictionary<Enums::AIDifficulty, int>())),
      _lastLoginDate(saved.lastLoginDate), _loginDaysInRow(saved.loginDaysInRow),
      _rewardToCollect(saved.rewardToCollect), _hasGaveFeedback(saved.hasGaveFeedback),
      _numberOfCompletedGamesSinceLastRateUsPrompt(saved.numberOfCompletedGamesSinceLastRateUsPrompt),
      _hasShownRateUsPopupForFirstTime(saved.hasShownRateUsPopupForFirstTime),
      _lastRateUsPopupDate(saved.lastRateUsPopupDate), _playFabAccountInfo(saved.playFabAccountInfo),
      _currentTokenID(IsSet(saved.currentTokenID) ? *saved.currentTokenID
                                                  : std::string(Constants::YELLOW_BASIC_TOKEN_ID)),
      _collectedTokens(saved.collectedTokens && !saved.collectedTokens->empty() ? *saved.collectedTokens
                                                                                : FallbackCollection()),
      _isNotificationsDisabled(saved.isNotificationsDisabled), _hasChangedNickname(saved.hasChangedNickname),
      _pendingRankedReports(saved.pendingRankedReports), _unknownSaveMembers(saved.unknownMembers),
      _shouldShowTutorial(false) {
    // Appended without a save or an analytics event, so it reaches the store with the next save.
    if (!DoesPlayerHaveToken(Constants::PREMIUM_TOKEN_ID))
        _collectedTokens.emplace_back(Constants::PREMIUM_TOKEN_ID);
    WatchBalance();
}

// The handler captures this profile, so it must not outlive it. _balanceChanged is declared after
// _crystals and is therefore destroyed before it.
void Player::WatchBalance() {
    // Crystals paid or spent anywhere (a result window, a skin, a daily reward) are saved with the change.
    _balanceChanged = _crystals.OnCurrencyAmountChanged.Subscribe([this](Currency&) { SaveChange(); });
}

// Absent and empty look the same to callers, while the field keeps the difference for the save.
// The reference may point into the field, so copy the ID if it is needed after CollectReward.
const std::string& Player::RewardToCollect() const {
    static const std::string none;
    return _rewardToCollect ? *_rewardToCollect : none;
}

const std::vector<RankedReport>& Player::PendingRankedReports() const {
    static const std::vector<RankedReport> none;
    return _pendingRankedReports ? *_pendingRankedReports : none;
}

std::string Player::Save() {
    // The flag tells of changes not yet passed to Save, not of a write that failed.
    _unsavedChanges = false;
    std::string text = PlayerJSON(*this).ToJson();
    // The text is built before this check, so callers still get the JSON, but the store stays
    // untouched and OnSaveFailed is not raised.
    if (_savingForbidden) {
        if (!_savingForbiddenQuietly)
            engine::Log::Error(
                "Player: not saving over the saved profile that could not be read or kept aside");
        return text;
    }
    // A store without its key (a build without settings) has said so in the log; only a save that a
    // store with its key could not write is the player's concern.
    if (!EncryptedPrefs::SetString(Constants::SAVE_PLAYER_KEY, text) && EncryptedPrefs::HasUsableKey()) {
        // With no write error on record, the failure is taken to have come before the write, at
        // the enciphering.
        const std::string& why = engine::platform::Prefs::Default().LastWriteError();
        OnSaveFailed(why.empty() ? std::string("the profile could not be enciphered") : why);
    }
    return text;
}

void Player::SaveChange() {
    if (_saveBatches > 0)
        _unsavedChanges = true;
    else
        Save();
}

// ---- daily rewards

void Player::SetLoginDate(DateTime now, const DailyRewardTable& table) {
    // The very first call only starts the clock. The day count stays 0 and no reward is chosen
    // until a call at least ONE_DAY hours later.
    if (_lastLoginDate == DateTime::MinValue()) {
        _lastLoginDate = now;
        return;
    }
    // Elapsed time counts, not calendar dates. A `now` earlier than the last start gives negative
    // hours and is handled as the same day.
    const double hours = (now - _lastLoginDate).TotalHours();
    if (hours < Constants::ONE_DAY) {
        if (HasRewardToCollect())
            OnNewRewardReceived();
        return;
    }
    // A reward left uncollected holds the day: with day 3 still waiting, the count stays 3 and the
    // clock moves on. Missed days do not reset the row either, so five days away after collecting
    // day 3 lead to day 4.
    if (!HasRewardToCollect()) {
        // The day after the last one is 1 again: 13 becomes 14, and 14 becomes 1.
        _loginDaysInRow = _loginDaysInRow == Constants::MAX_LOGIN_DAY_NUMBER ? 1 : _loginDaysInRow + 1;
        ChooseRewardToCollect(table);
    }
    // Raised before the clock moves, so a listener still reads the previous start from
    // LastLoginDate.
    OnNewRewardReceived();
    _lastLoginDate = now;
}

void Player::ChooseRewardToCollect(const DailyRewardTable& table) {
    const DailyRewardInfo* entry = table ? table(_loginDaysInRow) : nullptr;
    const auto& reward = entry && ShouldGetNextCycleReward(_loginDaysInRow, *entry)
                             ? entry->nextCycyleDailyReward
                         : entry ? entry->dailyReward
                                 : nullptr;
    // The waiting ID is left as it was: empty when called from SetLoginDate, the old ID when
    // called from ChooseRewardToCollectAgain.
    if (!reward) {
        engine::Log::Warning("Player: the daily reward table has no reward for day {}", _loginDaysInRow);
        return;
    }
    // Only the ID is kept. The amount or the skin comes from the DailyReward that the caller later
    // gives to CollectReward.
    _rewardToCollect = reward->rewardID;
}

bool Player::ShouldGetNextCycleReward(int day, const DailyRewardInfo& rewardInfo) const {
    if (!rewardInfo.isOneTimeReward || !rewardInfo.dailyReward)
        return false;
    const std::string& token = rewardInfo.dailyReward->TokenID();
    if (token.empty() || !DoesPlayerHaveToken(token))
        return false;
    if (_loginDaysInRow <= 0 || _loginDaysInRow < day)
        return true;
    // A day already reached in this cycle whose skin is owned: its skin cannot be given twice, so it
    // shows and gives the next-cycle reward too, and the tile and the payment stay the same reward.
    return true;
}

// The waiting ID is cleared on payment, so a repeated call with the same non-empty ID stops at the
// first check and pays nothing.
void Player::CollectReward(const DailyReward& rewardToCollect, bool isDoubled) {
    if (rewardToCollect.rewardID != RewardToCollect())
        return;
    // Must exist before the first change: AddCurrency (through WatchBalance) and SaveToken would
    // otherwise each save on their own.
    const SaveBatch batch(*this);
    _rewardToCollect = std::string();
    // Clearing the ID does not go through SaveChange. When the skin is owned already, SaveToken
    // returns early and this flag alone gets the cleared reward saved.
    _unsavedChanges = true;
    if (rewardToCollect.dailyRewardType == Enums::DailyRewardType::Crystals)
        _crystals.AddCurrency(rewardToCollect.GetCrystalsRewardAmount(isDoubled));
    else if (!rewardToCollect.TokenID().empty())
        SaveToken(rewardToCollect.TokenID());
    else
        engine::Log::Warning("Player: the skin reward {} names no skin", rewardToCollect.rewardID);
}

void Player::ChooseRewardToCollectAgain(const DailyRewardTable& table) {
    if (HasRewardToCollect())
        ChooseRewardToCollect(table);
}

// With day 3 reached and its reward waiting, days 1 and 2 count as collected, day 3 does not
// because its ID is the waiting one, and day 4 is not reached yet.
bool Player::IsRewardCollected(int rewardDay, std::string_view rewardID) const {
    return _loginDaysInRow >= 1 && _loginDaysInRow >= rewardDay && rewardID != RewardToCollect();
}

// ---- campaign

void Player::OnLevelCompleted(int currentLevel, int nextLevel) {
    // Comes first so that the event and the save in MarkLevelAsCompleted already include the next
    // level.
    _unlockedLevels.TryAdd(nextLevel, false);
    MarkLevelAsCompleted(currentLevel);
}

void Player::MarkLevelAsCompleted(int currentLevel) {
    bool* completed = _unlockedLevels.Find(currentLevel);
    if (!completed)
        return;
    *completed = true;
    OnCampaignLevelCompleted();
    SaveChange();
}

// ---- token skins

bool Player::DoesPlayerHaveToken(std::string_view tokenID) const {
    return std::find(_collectedTokens.begin(), _collectedTokens.end(), tokenID) != _collectedTokens.end();
}

void Player::SaveToken(std::string_view tokenID) {
    // Keeps an owned skin from being added twice and from sending its analytics event again.
    if (DoesPlayerHaveToken(tokenID))
        return;
    _collectedTokens.emplace_back(tokenID);
    AnalyticsEvents::EventsManager::SendUnlockedTokensEvent(std::string(tokenID));
    SaveChange();
}

// Null while no sprite loader exists, so callers must allow for a missing picture.
std::shared_ptr<engine::render::Sprite> Player::CurrentTokenSkin() const {
    auto* loader = SpritesLoaderManager::Instance();
    return loader ? loader->LoadTokenSkin(_currentTokenID) : nullptr;
}

void Player::SetToken(std::string_view tokenID) {
    if (tokenID == _currentTokenID)
        return;
    _currentTokenID = std::string(tokenID);
    SaveChange();
    OnCurrentTokenChanged();
}

// Points at the live balance, so an amount changed through it is saved by the WatchBalance
// handler. Other currency types give null.
Currency* Player::GetCurrencyType(Enums::CurrencyType currencyType) {
    return currencyType == Enums::CurrencyType::Crystals ? &_crystals : nullptr;
}

void Player::IncreaseWinsAgainstBot(Enums::AIDifficulty aIDifficulty) {
    if (int* wins = _winsAgainstAI.Find(aIDifficulty))
        ++*wins;
    else
        _winsAgainstAI.Set(aIDifficulty, 1);
    SaveChange();
}

// ---- rate-us prompt

bool Player::IsRateUsIntervalPassed() const {
    // Measured on the device's clock, whereas SetLoginDate is given the server's time.
    return (DateTime::Now() - _lastRateUsPopupDate).TotalDays() >=
           Constants::MIN_DAYS_TO_SHOW_NEXT_FEEDBACK_POPUP;
}

bool Player::ShouldShowFeedback() const {
    if (_hasGaveFeedback)
        return false;
    if (!_hasShownRateUsPopupForFirstTime)
        return _numberOfCompletedGamesSinceLastRateUsPrompt >=
               Constants::NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP_FOR_1ST_TIME;
    return _numberOfCompletedGamesSinceLastRateUsPrompt >=
               Constants::NUMBER_OF_COMPLETED_GAMES_TO_SHOW_FEEDBACK_POPUP &&
           IsRateUsIntervalPassed();
}

void Player::OnShowRateUs() {
    _lastRateUsPopupDate = DateTime::Now();
    _numberOfCompletedGamesSinceLastRateUsPrompt = 0;
    // Moves ShouldShowFeedback to its later rule for good, as no operation here clears the flag.
    _hasShownRateUsPopupForFirstTime = true;
    SaveChange();
}

void Player::GaveFeedback() {
    _hasGaveFeedback = true;
    SaveChange();
}

void Player::CountFinishedGame(Enums::GameMode) {
    // Matches played during the waiting days after a prompt are not counted, so the games for the
    // next prompt must all follow the interval.
    if (!_hasShownRateUsPopupForFirstTime || IsRateUsIntervalPassed())
        ++_numberOfCompletedGamesSinceLastRateUsPrompt;
}

// ---- online account

bool Player::HasPlayFabAccount() const {
    return _playFabAccountInfo && IsSet(_playFabAccountInfo->id);
}

bool Player::HasPlayFabNickname() const {
    return _playFabAccountInfo && IsSet(_playFabAccountInfo->nickname);
}

// An absent nickname in the new info also removes the stored one. _hasChangedNickname stays as it
// was.
void Player::UpdatePlayerPlayFabAccount(const PlayFabAccountInfo& accountInfo) {
    _playFabAccountInfo = accountInfo;
    SaveChange();
}

void Player::UpdatePlayerNickname(std::string_view nickname) {
    const PlayFabAccountInfo account = PlayerPlayFabAccountInfo();
    // An absent nickname differs from every text, even an empty one, so the first name always gets
    // through.
    if (account.nickname && *account.nickname == nickname)
        return;
    _hasChangedNickname = true;
    // The ID is carried over, so a rename does not lose the account.
    _playFabAccountInfo = PlayFabAccountInfo(account.id, std::string(nickname));
    OnPlayerChangedNickname();
    SaveChange();
}

// ---- ranked results waiting for the online service

void Player::AddPendingRankedReport(RankedReport report) {
    // Once made, the list stays present: when its last result is removed, the save holds an empty
    // list rather than no member.
    if (!_pendingRankedReports)
        _pendingRankedReports.emplace();
    _pendingRankedReports->push_back(std::move(report));
    SaveChange();
    // Nothing touches the list after this, so a listener may remove the report straight away.
    OnRankedReportAdded();
}

bool Player::RemovePendingRankedReport(std::string_view matchId) {
    if (!_pendingRankedReports)
        return false;
    auto& reports = *_pendingRankedReports;
    // Takes the first match only; erasing it keeps the others oldest first.
    const auto taken = std::find_if(reports.begin(), reports.end(),
                                    [&](const RankedReport& r) { return r.matchId == matchId; });
    if (taken == reports.end())
        return false;
    reports.erase(taken);
    SaveChange();
    return true;
}

} // namespace game

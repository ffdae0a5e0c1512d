/*
 * Keeps the login cycle's reward table, resolves days and saved reward IDs to rewards, and counts
 * down to the next reward date. Update does nothing until the clock is synchronised; it then takes
 * the date from the player manager, and at zero reports the login and reads the date again. The
 * pause event schedules notifications from that same date. Lookups use the table loaded in Awake
 * or handed over through SetDailyRewards.
 */
#include "game/profile/DailyRewardManager.h"

#include "engine/core/Log.h"
#include "game/core/Constants.h"
#include "game/profile/DailyRewardTableLoader.h"
#include "game/profile/NotificationsScheduler.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TimeWatcher.h"
#include "game/profile/TokenPresetLoader.h"

#include <cmath>

namespace game {

void DailyRewardManager::Awake() {
    Singleton<DailyRewardManager>::Awake();
    if (IsDuplicate())
        return;
    // A table handed over before Awake is kept, and the loaders do not run.
    if (!_tableSet)
        _dailyRewards = std::make_shared<const DailyRewardDictionary>(
            DailyRewardTableLoader::Load(TokenPresetLoader::LoadAll()));
}

void DailyRewardManager::Start() {
    // A duplicate must not subscribe, or one pause would schedule the notifications twice.
    if (IsDuplicate())
        return;
    if (TimeWatcher* watcher = TimeWatcher::Instance(GetWorld()))
        _pauseSubscription = watcher->OnAppGoPause.Subscribe([this] { ScheduleNotifications(); });
}

void DailyRewardManager::OnDestroy() {
    // The callback captures `this`, so it must be gone before the manager is.
    _pauseSubscription.Reset();
    Singleton<DailyRewardManager>::OnDestroy();
}

void DailyRewardManager::SetDailyRewards(DailyRewardDictionary table) {
    _dailyRewards = std::make_shared<const DailyRewardDictionary>(std::move(table));
    _tableSet = true;
}

DailyRewardTable DailyRewardManager::Table() const {
    // The lambda shares ownership of the table, so it outlives both the manager and a later
    // SetDailyRewards, but keeps answering from the table it was made with.
    return [table = _dailyRewards](int day) -> const DailyRewardInfo* {
        return day < 1 || day > Constants::MAX_LOGIN_DAY_NUMBER
                   ? nullptr
                   : table->Find(static_cast<Enums::LoginDay>(day));
    };
}

const DailyRewardInfo* DailyRewardManager::GetDailyRewardInfo(int day) const {
    if (day < 1 || day > Constants::MAX_LOGIN_DAY_NUMBER)
        return nullptr;
    return _dailyRewards->Find(static_cast<Enums::LoginDay>(day));
}

DailyRewardManager::Reward DailyRewardManager::GetDailyReward(Enums::LoginDay loginDay) const {
    const DailyRewardInfo* info = _dailyRewards->Find(loginDay);
    if (!info)
        return nullptr;
    PlayerManager* players = PlayerManager::Instance();
    // Without a player manager nobody can tell whether the one-time reward is used up, so the
    // day's own reward is given.
    if (info->isOneTimeReward && players &&
        players->ShouldGetNextCycleReward(static_cast<int>(loginDay), *info))
        return info->nextCycyleDailyReward;
    return info->dailyReward;
}

DailyRewardManager::Reward DailyRewardManager::GetRewardWithID(std::string_view rewardID) const {
    // The own rewards of all days are searched before any next-cycle reward: an ID that is day 2's
    // next-cycle reward and also day 9's own resolves to day 9's.
    for (const auto& [day, info] : *_dailyRewards)
        if (info.dailyReward && info.dailyReward->rewardID == rewardID)
            return info.dailyReward;
    for (const auto& [day, info] : *_dailyRewards)
        if (info.nextCycyleDailyReward && info.nextCycyleDailyReward->rewardID == rewardID)
            return info.nextCycyleDailyReward;
    return nullptr;
}

DailyRewardManager::Reward DailyRewardManager::GetRewardToCollect() const {
    PlayerManager* players = PlayerManager::Instance();
    if (!players || !players->HasRewardToCollect())
        return nullptr;
    // Kept in a local because choosing again may replace the ID, and the warning still has to name
    // the old one.
    const std::string waiting = players->GetRewardIDToCollect();
    if (Reward reward = GetRewardWithID(waiting))
        return reward;
    // An ID found in no day makes the player choose again from the current table, so this const
    // getter can change the player's state. The new ID is looked up in turn and may also give
    // null.
    players->GetPlayer().ChooseRewardToCollectAgain(Table());
    Reward chosen = GetRewardWithID(players->GetRewardIDToCollect());
    engine::Log::Warning("[DailyRewardManager] the waiting reward \"{}\" is in no day of the reward table; "
                         "day {} chooses again: {}",
                         waiting, players->GetCurrentRewardDay(), chosen ? chosen->rewardID : "nothing");
    return chosen;
}

int DailyRewardManager::GetTokenRewardDay(const TokenPreset& tokenPreset) const {
    // Compares just each day's own reward, not the next-cycle one, and returns the first match; 0
    // means no day gives the skin.
    for (const auto& [day, info] : *_dailyRewards)
        if (info.dailyReward && info.dailyReward->dailyRewardType == Enums::DailyRewardType::Token &&
            info.dailyReward->TokenID() == tokenPreset.id)
            return static_cast<int>(day);
    return 0;
}

// Before the first synchronisation of the run the next reward date is unknown: nothing is scheduled.
void DailyRewardManager::ScheduleNotifications() const {
    NotificationsScheduler* scheduler = NotificationsScheduler::Instance();
    if (!scheduler || _nextRewardDate == DateTime::MinValue())
        return;
    const DateTime first = NotificationsScheduler::GetSafeNotificationDateTime(_nextRewardDate);
    scheduler->ScheduleDailyRewardNotification(first);
    // The repeat is counted from the already adjusted first time, then adjusted itself.
    scheduler->ScheduleDailyRewardNotification(NotificationsScheduler::GetSafeNotificationDateTime(
        first.AddHours(Constants::HOURS_TO_REPEAT_UNREADED_NOTIFCATION)));
}

void DailyRewardManager::Update() {
    TimeWatcher* clock = TimeWatcher::Instance();
    PlayerManager* players = PlayerManager::Instance();
    if (!clock || !players || !clock->IsTimeSynced())
        return;
    // MinValue marks a date not yet read. Once read, it is kept until the countdown ends, so a
    // change made elsewhere goes unseen until then.
    if (_nextRewardDate == DateTime::MinValue())
        _nextRewardDate = players->GetNextRewardDate();
    const DateTime now = clock->CurrentServerTime();
    const double seconds = (_nextRewardDate - now).TotalSeconds();
    // Whole seconds, rounded down: 90.7 gives 90 and 0.4 gives 0. A date already past must become
    // 0 before the cast, as a negative value does not fit the unsigned type.
    _timeToNextReward = seconds > 0 ? static_cast<std::uint32_t>(std::trunc(seconds)) : 0;
    if (_timeToNextReward > 0)
        return;
    // Zero for the whole last second: the profile begins the day only once 24 hours have passed.
    players->SetLoginDate(now);
    // If this date is past or less than a second ahead, the next Update reports the login again; a
    // later one restarts the countdown.
    _nextRewardDate = players->GetNextRewardDate();
}

} // namespace game

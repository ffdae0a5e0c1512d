#pragma once
// The login cycle's reward table and the countdown to the next reward day.
//
// When it wakes it reads the table (assets/DailyRewards.json, its skins from the token presets) unless
// one was set, and installs it in the profile, which takes each new day's reward from it. Every frame
// while the server time is synchronised (TimeWatcher) it counts down to 24 hours after the start of the
// current reward day; at zero it hands the server time to the profile, which begins the next day when
// the last reward was collected, or restarts the wait of a reward still waiting. At every pause it
// schedules two reminders of the next reward day (NotificationsScheduler): at its time, and seven hours
// later, both moved out of the silent hours.
#include "engine/core/Event.h"
#include "game/core/DateTime.h"
#include "game/core/Enums.h"
#include "game/profile/DailyReward.h"
#include "game/profile/DailyRewardDictionary.h"
#include "game/profile/TokenPreset.h"
#include "game/shell/Singleton.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game {

class DailyRewardManager : public Singleton<DailyRewardManager> {
public:
    using Reward = std::shared_ptr<const DailyReward>;

    // Replaces the table (a test's, the gallery's) and installs it in the profile.
    void SetDailyRewards(DailyRewardDictionary table);
    const DailyRewardDictionary& DailyRewards() const { return *_dailyRewards; }

    // The table entry of that day; null for a day the table lacks.
    const DailyRewardInfo* GetDailyRewardInfo(int day) const;
    // What the day's tile shows: its own reward, or its next-cycle reward once its one-time skin is owned.
    Reward GetDailyReward(Enums::LoginDay loginDay) const;
    // The first day's own reward with that ID, else the first next-cycle reward with it; null when none.
    Reward GetRewardWithID(std::string_view rewardID) const;
    // The waiting reward as the table has it. A waiting ID that no day of the table has (a table
    // changed under a saved profile) is replaced, with a warning, by the reward the current day would
    // choose now, and that reward is paid. Null when none waits.
    Reward GetRewardToCollect() const;
    // Where the profile finds each day's reward: this table, kept alive by whoever holds it (the profile
    // may still ask while the scene is torn down).
    DailyRewardTable Table() const;

    // The day (1 to 14) whose own reward gives that skin; 0 when no day does.
    int GetTokenRewardDay(const TokenPreset& tokenPreset) const;

    // Whole seconds until the next reward day may begin; 0 when it has come or before the first
    // synchronisation. Stands still while the server time is not synchronised.
    std::uint32_t TimeToNextReward() const { return _timeToNextReward; }
    // When the next reward day may begin; the unset date until the first synchronised frame.
    DateTime NextRewardDate() const { return _nextRewardDate; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ScheduleNotifications() const;

    std::shared_ptr<const DailyRewardDictionary> _dailyRewards = std::make_shared<DailyRewardDictionary>();
    bool _tableSet = false;
    std::uint32_t _timeToNextReward = 0;
    DateTime _nextRewardDate;
    engine::Subscription _pauseSubscription;
};

} // namespace game

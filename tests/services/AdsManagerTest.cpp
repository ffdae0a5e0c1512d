// The ads start-up: the application ID from the settings, logged, and nothing else.
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/services/MobileAds.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The tests share one habit: settings and log capture come first, then the scene with a single
// AdsManager, then the checks.
class AdsManagerTest : public testing::ShellTest {
protected:
    // The current Config outlives a single test, so a default one is put back here. Otherwise the
    // ID set by the first test would still be in place for the second, which gives no setting of
    // its own.
    ~AdsManagerTest() override { Config::SetCurrent(Config()); }
};

TEST_F(AdsManagerTest, InitialisesTheServiceWithTheConfiguredIdWhenTheSceneStarts) {
    Config config;
    config.Set("ads_app_id", "ca-app-pub-1111111111111111~2222222222");
    Config::SetCurrent(config);
    engine::Log::Capture log;
    // Building the scene is what starts the component, so the settings and the log capture have to
    // be in place before this line.
    BuildScene([](engine::World& world) { world.CreateObject("AdsManager").AddComponent<AdsManager>(); });
    EXPECT_TRUE(MobileAds::IsInitialized());
    EXPECT_EQ(MobileAds::AppId(), "ca-app-pub-1111111111111111~2222222222");
    EXPECT_EQ(AdsManager::Instance()->AppId(), "ca-app-pub-1111111111111111~2222222222");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Ads] Mobile ads initialised with application ID "
                                                     "'ca-app-pub-1111111111111111~2222222222'"));
}

TEST_F(AdsManagerTest, AnEmptyIdIsReportedAndChangesNothingElse) {
    engine::Log::Capture log;
    BuildScene([](engine::World& world) { world.CreateObject("AdsManager").AddComponent<AdsManager>(); });
    EXPECT_FALSE(MobileAds::IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[Ads] Mobile ads not initialised: the setting 'ads_app_id' is empty"));
    // Ten more frames give a late failure time to show up: a missing ID has to stay a warning.
    StepFrames(10);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

} // namespace
} // namespace game

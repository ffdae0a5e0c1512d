// A new player's first taps on the online features, against the real service behind a link that
// holds the first connection check or the first login: the tap waits behind the loading spinner, with
// nothing behind it reacting and a second tap queuing nothing, and then does what the answer calls
// for. When the answer really is offline (a check that never answers, nobody listening) the tap still
// ends in "No internet connection".
#include "game/online/OnlineAnswer.h"

#include "engine/ui/UiAutomation.h"
#include "game/core/GameTexts.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/shell/LoadingSpinner.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/SlowLink.h"

namespace game::testing {
namespace {

const std::string MENU = "MainMenu/MainMenuScreen/";
const std::string SPINNER_ICON = "LoadingSpinnerCanvas/LoadingSpinner/Spinner/Plate/Icon";
const std::string ANSWER_OK_POPUP = "PopupsCanvas/OKPopupWindow";
const std::string ANSWER_OK_BODY = ANSWER_OK_POPUP + "/Panel/Body";
const std::string ANSWER_OK_BUTTON = ANSWER_OK_POPUP + "/Panel/ConfirmButton";
const std::string LEADERBOARDS = "LeaderboardsCanvas/LeaderboardsWindow";
const std::string DAILY_REWARDS = "DailyRewardsCanvas/DailyLoginWindow";
const std::string RANKED_SEARCH = "GameScreens/SearchingRankGameScreen";
const std::string NICKNAME = "PopupsCanvas/PlayFabNicknameEnterWindow";
const std::string PROBE = "/health";
const std::string LOGIN = "/Client/LoginWithCustomID";

class OnlineAnswerTest : public OnlineTest {
protected:
    void TearDown() override {
        _harness.reset();
        _link.reset();
        OnlineTest::TearDown();
    }

    // The real service, reached through a link that holds `held` from the start.
    void StartBehindSlowLink(const std::string& held) {
        StartEmbedded();
        _link = std::make_unique<SlowLink>(_baseUrl);
        _link->Hold(held);
        _baseUrl = _link->BaseUrl();
    }

    // The whole game scene as the game starts it, without waiting for anything online.
    void StartScene() {
        PlayFabClientAPI::SetBaseUrl(_baseUrl);
        _harness = std::make_unique<engine::test::Harness>();
        _harness->RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        _harness->LoadScene(Scenes::GAME);
        _harness->StepSeconds(0.5f);
    }

    LoadingSpinner& Spinner() { return *LoadingSpinner::Instance(); }

    // A player's tap where the element is drawn, whatever covers it.
    void TapWhereDrawn(const std::string& path) {
        _harness->TapScreen(_harness->Driver().ScreenPointOf(engine::PointerTarget::Object(path)));
    }

    // While the answer is out: the spinner shows in front and takes the taps; nothing opened.
    void ExpectWaitingBehindTheSpinner(const std::string& button) {
        EXPECT_FALSE(OnlineAnswer::IsKnown());
        EXPECT_TRUE(Spinner().IsSpinnerVisible());
        EXPECT_TRUE(_harness->Visible(SPINNER_ICON));
        EXPECT_TRUE(_harness->IsCovered(MENU + button));
        EXPECT_TRUE(_harness->Hidden(ANSWER_OK_POPUP));
        EXPECT_TRUE(_harness->Hidden(LEADERBOARDS));
        EXPECT_TRUE(_harness->Hidden(DAILY_REWARDS));
        EXPECT_TRUE(_harness->Hidden(NICKNAME));
    }

    void ExpectSpinnerGone() {
        _harness->StepSeconds(0.5f);
        EXPECT_FALSE(Spinner().IsSpinnerVisible());
        EXPECT_FALSE(Spinner().IsWaiting());
        EXPECT_TRUE(_harness->Hidden(SPINNER_ICON));
    }

    // Closes the OK popup once the spinner's fade has let go of the screen; nothing was queued behind it.
    void DismissOnlyPopup() {
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(_harness->Tappable(ANSWER_OK_BUTTON)); }, 2.0f));
        _harness->Tap(ANSWER_OK_BUTTON);
        _harness->StepSeconds(0.6f);
        EXPECT_TRUE(_harness->Hidden(ANSWER_OK_POPUP));
    }

    std::unique_ptr<SlowLink> _link;
};

struct SlowFirstAnswer {
    std::string held;   // the request whose answer comes late
    std::string button; // tapped, twice, while it is out
    std::string opens;  // the window or screen the feature opens
};

// The leaderboards and the daily rewards open their windows, the ranked match its search; never "No
// internet connection" nor the nickname popup of a player whose
// default nickname is still on its way.
void PrintTo(const SlowFirstAnswer& slow, std::ostream* out) {
    *out << slow.held << " held, " << slow.button;
}

const std::vector<SlowFirstAnswer> SLOW_FIRST_ANSWERS{
    {PROBE, "LeaderboardsButton", LEADERBOARDS},  {LOGIN, "LeaderboardsButton", LEADERBOARDS},
    {PROBE, "RankedButton", RANKED_SEARCH},       {LOGIN, "RankedButton", RANKED_SEARCH},
    {PROBE, "DailyRewardsButton", DAILY_REWARDS}, {LOGIN, "DailyRewardsButton", DAILY_REWARDS},
};

class SlowFirstAnswerTest : public OnlineAnswerTest, public ::testing::WithParamInterface<SlowFirstAnswer> {};

TEST_P(SlowFirstAnswerTest, ATapBeforeItWaitsForItThenOpensTheFeatureOnce) {
    const SlowFirstAnswer& slow = GetParam();
    StartBehindSlowLink(slow.held);
    StartScene();
    // The held answer is really out, and it is the only thing not known.
    ASSERT_TRUE(StepUntil([&] { return _link->Waiting(slow.held) == 1; }, 5.0f, 5.0));
    if (slow.held == LOGIN)
        ASSERT_TRUE(StepUntil([] { return InternetConnectionManager::IsStatusKnown(); }, 15.0f, 10.0));
    else
        EXPECT_FALSE(InternetConnectionManager::IsStatusKnown());

    _harness->Tap(MENU + slow.button);
    _harness->StepSeconds(0.5f);
    ExpectWaitingBehindTheSpinner(slow.button);
    TapWhereDrawn(MENU + slow.button);
    _harness->StepSeconds(0.5f);
    ExpectWaitingBehindTheSpinner(slow.button);

    _link->Release(slow.held);
    ASSERT_TRUE(StepUntil([&] { return _harness->IsVisible(slow.opens); }, 15.0f, 10.0));
    EXPECT_TRUE(_harness->Hidden(ANSWER_OK_POPUP));
    EXPECT_TRUE(_harness->Hidden(NICKNAME));
    ExpectSpinnerGone();
    EXPECT_TRUE(GetPlayer().HasPlayFabNickname());
    EXPECT_EQ(_link->Arrived(LOGIN), 1);
}

INSTANTIATE_TEST_SUITE_P(Held, SlowFirstAnswerTest, ::testing::ValuesIn(SLOW_FIRST_ANSWERS),
                         [](const auto& info) {
                             return (info.param.held == PROBE ? std::string("Check") : std::string("Login")) +
                                    info.param.button;
                         });

TEST_F(OnlineAnswerTest, ANicknameConfirmedDuringTheFirstLoginIsSentOnceTheAccountExists) {
    StartBehindSlowLink(LOGIN);
    StartScene();
    ASSERT_TRUE(StepUntil([&] { return _link->Waiting(LOGIN) == 1; }, 5.0f, 5.0));
    _harness->Tap(MENU + "SettingsButton");
    _harness->StepSeconds(0.6f);
    _harness->Tap("SettingsCanvas/SettingsWindow/Panel/ChangeNicknameButton");
    _harness->StepSeconds(0.6f);
    _harness->Tap(NICKNAME + "/Panel/Input");
    _harness->Type("Anna");
    _harness->Tap(NICKNAME + "/Panel/ConfirmButton");
    _harness->StepSeconds(0.5f);
    PlayFabNicknameEnterWindow& popup = *PlayFabNicknameEnterWindow::Instance();
    EXPECT_TRUE(popup.IsWaiting());
    EXPECT_TRUE(Spinner().IsSpinnerVisible());
    EXPECT_TRUE(_harness->Hidden(ANSWER_OK_POPUP));

    _link->Release(LOGIN);
    ASSERT_TRUE(StepUntil([&] { return !popup.IsWaiting(); }, 15.0f, 10.0));
    // The name goes out once the account exists; its answer comes in real time, not in frames.
    ASSERT_TRUE(StepUntil([&] { return !popup.IsOpen(); }, 15.0f, 10.0));
    _harness->StepSeconds(0.6f);
    EXPECT_TRUE(_harness->Hidden(ANSWER_OK_POPUP));
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, std::optional<std::string>("Anna"));
    // The account the first login made took the name: no second account was made for it.
    EXPECT_EQ(_link->Arrived(LOGIN), 1);
    ExpectSpinnerGone();
}

struct OfflineAnswer {
    bool checkNeverAnswers; // held past its time-out; otherwise nobody listens at the address
};

void PrintTo(const OfflineAnswer& offline, std::ostream* out) {
    *out << (offline.checkNeverAnswers ? "a check that never answers" : "nobody listening");
}

const std::vector<OfflineAnswer> OFFLINE_ANSWERS{{true}, {false}};

class OfflineAnswerTest : public OnlineAnswerTest, public ::testing::WithParamInterface<OfflineAnswer> {};

TEST_P(OfflineAnswerTest, TheWaitEndsInNoInternetConnection) {
    const OfflineAnswer& offline = GetParam();
    if (offline.checkNeverAnswers) {
        StartBehindSlowLink(PROBE);
    } else {
        _baseUrl = "http://127.0.0.1:" + std::to_string(BackendProcess::FreePort());
    }
    StartScene();
    _harness->Tap(MENU + "LeaderboardsButton");
    if (offline.checkNeverAnswers) {
        _harness->StepSeconds(0.5f);
        ExpectWaitingBehindTheSpinner("LeaderboardsButton");
        TapWhereDrawn(MENU + "LeaderboardsButton");
    }
    // Within the check's own time-out (3 s of real time), far inside the wait's bound.
    ASSERT_TRUE(StepUntil([&] { return _harness->IsVisible(ANSWER_OK_POPUP); }, 60.0f,
                          OnlineAnswer::MAX_WAIT_SECONDS));
    EXPECT_TRUE(InternetConnectionManager::IsStatusKnown());
    EXPECT_FALSE(InternetConnectionManager::IsOnline());
    EXPECT_TRUE(_harness->HasText(ANSWER_OK_BODY, std::string(GameTexts::NO_INTERNET_POPUP_BODY)));
    EXPECT_TRUE(_harness->Hidden(LEADERBOARDS));
    DismissOnlyPopup();
    ExpectSpinnerGone();
}

INSTANTIATE_TEST_SUITE_P(Really, OfflineAnswerTest, ::testing::ValuesIn(OFFLINE_ANSWERS),
                         [](const auto& info) {
                             return info.param.checkNeverAnswers ? "CheckNeverAnswers" : "NobodyListens";
                         });

} // namespace
} // namespace game::testing

// The nickname popup against the real service: every refusal says why the name was refused (taken,
// too short, too long, spaces at its ends, characters the service refuses), the field is cleared and
// the popup is usable again; an accepted name closes it and runs the waiting step.
#include "app/scenes/Scenes.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/RichText.h"
#include "game/core/GameTexts.h"
#include "game/menu/MainMenuScreen.h"
#include "game/online/NicknameRefusal.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/SlowLink.h"

#include <set>

namespace game::testing {
namespace {

const std::string POPUP = "PopupsCanvas/PlayFabNicknameEnterWindow/Panel/";
const std::string OK_BODY = "PopupsCanvas/OKPopupWindow/Panel/Body";
const std::string OK_BUTTON = "PopupsCanvas/OKPopupWindow/Panel/ConfirmButton";
const std::string TAKEN = "Taken Name";

using Reason = NicknameRefusal::Reason;

struct Refusal {
    std::string name;
    Reason reason;
};

// Names the service refuses, and why. "Taken Name" belongs to another player.
const std::vector<Refusal> REFUSALS{
    {"Al", Reason::TooShort},
    {"\xC3\xA9\xC3\xA9", Reason::TooShort}, // two characters in four bytes
    {std::string(26, 'x'), Reason::TooLong},
    {std::string(120, 'x'), Reason::TooLong}, // past the service's byte limit too
    {" Anna", Reason::Spaces},
    {"Anna ", Reason::Spaces},
    {"   ", Reason::Spaces},
    {"Ann\x01y", Reason::Characters},
    {"\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B", Reason::Characters}, // zero-width spaces: nothing to see
    {"\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\x8E", Reason::Characters}, // direction marks
    {TAKEN, Reason::Taken},
    {"taken NAME", Reason::Taken}, // names are compared without case
    {"T\xC2\xAD"
     "aken Name\xE2\x80\x8B",
     Reason::Taken}, // ...nor invisible characters
    {"\xEF\xBC\xB4"
     "aken Name",
     Reason::Taken}, // ...nor full-width letters
};

class NicknameEntryTest : public OnlineTest {
protected:
    // Another player who already holds `TAKEN`.
    void SeedTakenName() {
        PlayFabClientAPI::SetBaseUrl(_baseUrl);
        _harness = std::make_unique<engine::test::Harness>();
        bool done = false;
        PlayFabClientAPI::LoginWithCustomID(
            "holder", true,
            [&](const LoginResult&) {
                PlayFabClientAPI::UpdateUserTitleDisplayName(
                    TAKEN, [&](const std::string&) { done = true; }, nullptr);
            },
            nullptr);
        ASSERT_TRUE(StepUntil([&] { return done && engine::platform::WebRequest::ActiveCount() == 0; }));
        _harness.reset();
    }
    PlayFabNicknameEnterWindow& Popup() { return *PlayFabNicknameEnterWindow::Instance(); }
    void Confirm(const std::string& typed) {
        _harness->Tap(POPUP + "Input");
        Popup().GetInputField()->SetText(typed); // as typed: the field keeps what it accepts
        _harness->Tap(POPUP + "ConfirmButton");
        ASSERT_TRUE(StepUntil([&] { return !Popup().IsWaiting(); }));
        _harness->StepSeconds(0.6f);
    }
};

TEST_F(NicknameEntryTest, TheServiceRefusalsAreToldApart) {
    StartEmbedded();
    SeedTakenName();
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));
    const std::string before = *GetPlayer().PlayerPlayFabAccountInfo().nickname;
    for (const Refusal& refusal : REFUSALS) {
        SCOPED_TRACE(refusal.name);
        std::optional<PlayFabError> error;
        bool accepted = false;
        Manager().UpdatePlayerDisplayName(
            refusal.name, [&] { accepted = true; },
            PlayFabManager::ErrorAction([&](const PlayFabError& e) { error = e; }));
        ASSERT_TRUE(StepUntil([&] { return accepted || error.has_value(); }));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(NicknameRefusal::ReasonOf(*error, refusal.name), refusal.reason)
            << error->GenerateErrorReport();
    }
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, before);
}

TEST_F(NicknameEntryTest, EachReasonHasItsOwnWords) {
    const Reason all[] = {Reason::Taken,      Reason::TooShort,   Reason::TooLong,  Reason::Spaces,
                          Reason::Characters, Reason::NotAllowed, Reason::NoAnswer, Reason::Other};
    std::set<std::string_view> texts;
    for (Reason reason : all)
        EXPECT_TRUE(texts.insert(NicknameRefusal::Message(reason)).second)
            << NicknameRefusal::Message(reason);
    EXPECT_EQ(NicknameRefusal::Message(Reason::Taken), "Nickname is taken.");
    EXPECT_EQ(NicknameRefusal::Message(Reason::NoAnswer), "No internet connection");
    // A rude name and an answer that never came.
    EXPECT_EQ(NicknameRefusal::ReasonOf({400, "ProfaneDisplayName", 1234, "", ""}, "Rude"),
              Reason::NotAllowed);
    EXPECT_EQ(NicknameRefusal::ReasonOf({0, "ServiceUnavailable", 0, "", ""}, "Anna"), Reason::NoAnswer);
    // A failing service says nothing about the name.
    EXPECT_EQ(NicknameRefusal::ReasonOf({500, "InternalServerError", 0, "", ""}, "Anna"), Reason::NoAnswer);
    EXPECT_EQ(NicknameRefusal::ReasonOf({503, "", 0, "", ""}, "Al"), Reason::NoAnswer);
    EXPECT_EQ(NicknameRefusal::ReasonOf({200, "UnreadableAnswer", 0, "", ""}, "Anna"), Reason::NoAnswer);
    EXPECT_EQ(NicknameRefusal::ReasonOf({429, "APIClientRequestRateLimitExceeded", 1199, "", ""}, "Anna"),
              Reason::Other);
}

TEST_F(NicknameEntryTest, TheServicesOwnReasonIsShownCutAndAsPlainText) {
    const auto refused = [](std::string detail) {
        PlayFabError error{400, "InvalidParams", 1000, "Invalid input parameters",
                           "UpdateUserTitleDisplayName"};
        error.Detail = std::move(detail);
        return NicknameRefusal::Message(error, "Anna");
    };
    EXPECT_EQ(refused(""), GameTexts::NICKNAME_CHARACTERS_POPUP_BODY);
    EXPECT_EQ(refused("<sprite name=Crystals> <color=red>no</color>"),
              engine::ui::RichText::Escape("<sprite name=Crystals> <color=red>no</color>"));
    // A huge reason is cut, never inside a character.
    const std::string huge(NicknameRefusal::MAX_DETAIL_BYTES - 1, 'x');
    EXPECT_EQ(refused(huge + "\xC3\xA9\xC3\xA9" + std::string(5000, 'y')), huge);
    // Reasons the game words itself stay the game's.
    PlayFabError shortName{400, "InvalidParams", 1000, "", ""};
    shortName.Detail = "whatever the service says";
    EXPECT_EQ(NicknameRefusal::Message(shortName, "Al"), GameTexts::NICKNAME_TOO_SHORT_POPUP_BODY);
}

TEST_F(NicknameEntryTest, ThePopupSaysWhyAndStaysUsableUntilANameIsAccepted) {
    StartEmbedded();
    SeedTakenName();
    StartGameScene();
    bool finished = false;
    MainMenuScreen::Instance()->ShowEnterNicknamePopup([&] { finished = true; });
    _harness->StepSeconds(0.6f);
    ASSERT_TRUE(Popup().IsVisible());

    const std::pair<std::string, std::string_view> typed[] = {
        {"Al", GameTexts::NICKNAME_TOO_SHORT_POPUP_BODY},
        {"  ", GameTexts::NICKNAME_TOO_SHORT_POPUP_BODY},
        {" Anna", GameTexts::NICKNAME_SPACES_POPUP_BODY},
        {"taken name", GameTexts::NICKNAME_UNAVAILABLE_POPUP_BODY},
    };
    for (const auto& [name, says] : typed) {
        SCOPED_TRACE(name);
        Confirm(name);
        EXPECT_EQ(_harness->Text(OK_BODY), says);
        EXPECT_FALSE(finished);
        _harness->Tap(OK_BUTTON);
        _harness->StepSeconds(0.6f);
        EXPECT_TRUE(Popup().IsVisible());
        EXPECT_EQ(Popup().GetInputField()->Text(), "");
        EXPECT_TRUE(Popup().GetControlGroup()->Interactable());
    }

    // A refusal the game cannot tell from the name: the service's own reason, as plain text.
    Confirm("\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B");
    EXPECT_EQ(_harness->Text(OK_BODY),
              "The name must have a character that can be seen: it has only spaces or invisible characters.");
    _harness->Tap(OK_BUTTON);
    _harness->StepSeconds(0.6f);
    EXPECT_TRUE(Popup().GetControlGroup()->Interactable());

    Confirm("Anna Karenina");
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Anna Karenina");
}

// A change the service fails on (an error, an unreadable answer, no answer before the time-out) is told
// as a service that could not be reached, and the popup keeps what was typed for the next try; only a
// name the service says is taken is "Nickname is taken.".
TEST_F(NicknameEntryTest, AFailingServiceKeepsTheTypedNameAndSaysItCouldNotBeReached) {
    StartEmbedded();
    SeedTakenName();
    SlowLink link(_embedded->BaseUrl());
    _baseUrl = link.BaseUrl();
    StartGameScene();
    MainMenuScreen::Instance()->ShowEnterNicknamePopup(nullptr);
    _harness->StepSeconds(0.6f);
    ASSERT_TRUE(Popup().IsVisible());
    const std::string CHANGE = "/Client/UpdateUserTitleDisplayName";

    const std::vector<std::pair<std::string, SlowLink::Change>> failures{
        {"a server error",
         [](int& status, std::string& body) {
             status = 500;
             body = R"({"code":500,"status":"InternalServerError","error":"InternalServerError"})";
         }},
        {"a gateway page",
         [](int& status, std::string& body) { status = 502, body = "<html>bad gateway</html>"; }},
        {"not JSON", [](int&, std::string& body) { body = "{\"code\":200,"; }},
        {"no answer", nullptr},
    };
    for (const auto& [what, change] : failures) {
        SCOPED_TRACE(what);
        if (change)
            link.Rewrite(CHANGE, change);
        else
            link.Hold(CHANGE);
        _harness->Tap(POPUP + "Input");
        Popup().GetInputField()->SetText("Anna Karenina");
        _harness->Tap(POPUP + "ConfirmButton");
        // The time-out is the client's own, in real time; a rewritten answer also comes in real time,
        // which a machine busy with other work can stretch past 15 s of fast test frames.
        ASSERT_TRUE(StepUntil([&] { return !Popup().IsWaiting(); }, 15.0f,
                              change ? 20.0 : PlayFabClientAPI::REQUEST_TIMEOUT_SECONDS + 5));
        _harness->StepSeconds(0.6f);
        EXPECT_EQ(_harness->Text(OK_BODY), "No internet connection");
        _harness->Tap(OK_BUTTON);
        _harness->StepSeconds(0.6f);
        EXPECT_TRUE(Popup().IsVisible());
        EXPECT_EQ(Popup().GetInputField()->Text(), "Anna Karenina");
        EXPECT_TRUE(Popup().GetControlGroup()->Interactable());
        link.Rewrite(CHANGE, nullptr);
        link.Release(CHANGE);
    }
    EXPECT_NE(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Anna Karenina");

    // A real refusal still says the name is taken, and the same popup then takes a free name.
    Confirm("taken name");
    EXPECT_EQ(_harness->Text(OK_BODY), "Nickname is taken.");
    _harness->Tap(OK_BUTTON);
    _harness->StepSeconds(0.6f);
    Confirm("Anna Karenina");
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Anna Karenina");
}

} // namespace
} // namespace game::testing

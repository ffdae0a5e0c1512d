// The game's reading of the service's answers: a raw answer body, with the HTTP status it came with,
// through PlayFabClientAPI as a real call receives it (a fake network hands the body over at the next
// poll), then through what the game does with the result: the nickname popup's reason and text, the
// leaderboard rows as the board shows them, the log lines. The input's first line is
// "<call> <status>" ("GetLeaderboard 200"; status 0 is no answer at all), the rest is the body.
// What must hold: every call ends in exactly one of its two callbacks, nothing is thrown past them, a
// retry time is within an hour, board positions are never negative, a name from the service is shown
// as the characters it is, and the nickname popup's text from the service is plain and short.
#include "engine/core/TextExcerpt.h"
#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/RichText.h"
#include "game/online/NicknameRefusal.h"
#include "game/online/PlayFabClientAPI.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

using engine::platform::WebRequest;
using game::PlayFabClientAPI;
using game::PlayFabError;
using nlohmann::json;

// The nickname the player typed, for the popup's reason.
constexpr std::string_view TYPED_NICKNAME = "Fuzzy Wuzzy";
constexpr const char* LOGIN_ANSWER =
    R"({"code":200,"status":"OK","data":{"SessionTicket":"5eedfeed","PlayFabId":"F0220000000000A1",)"
    R"("NewlyCreated":false,"LastLoginTime":"2027-01-30T10:00:00Z"}})";

struct Answer {
    long Status = 200;
    std::string Body;
};
Answer g_next;

[[noreturn]] void Fail(const char* what, std::string_view input, const std::string& detail = {}) {
    std::fprintf(stderr, "\n==== service answer fuzz: %s\n  input (%zu bytes): %.*s\n  %s\n", what,
                 input.size(), static_cast<int>(std::min<std::size_t>(input.size(), 600)), input.data(),
                 detail.c_str());
    std::abort();
}

void Install() {
    // The login belongs to the running game, its world: one stands for the game for the whole run.
    static engine::World game;
    static const bool installed = [] {
        WebRequest::SetFakeTransport([](const WebRequest&) -> std::optional<WebRequest::FakeResponse> {
            if (g_next.Status == 0)
                return WebRequest::FakeResponse{0, {}, "Connection refused"};
            return WebRequest::FakeResponse{g_next.Status, g_next.Body, {}};
        });
        PlayFabClientAPI::SetBaseUrl("http://service.test");
        return true;
    }();
    (void)installed;
}

// Runs one call against `answer` and checks that it ends in exactly one callback.
template <class Start> void Exchange(std::string_view input, Answer answer, Start start) {
    g_next = std::move(answer);
    int endings = 0;
    start([&endings] { ++endings; });
    WebRequest::PollAll();
    if (WebRequest::ActiveCount() != 0)
        Fail("a call still under way after its answer was polled", input);
    if (endings != 1)
        Fail("a call did not end in exactly one of its callbacks", input,
             std::to_string(endings) + " endings");
}

// What the game does with a failed call: the log line, and the retry time it waits.
void OnError(std::string_view input, const PlayFabError& error) {
    engine::TextExcerpt::Of(error.GenerateErrorReport());
    if (error.RetryAfterSeconds < 0 || error.RetryAfterSeconds > 3600)
        Fail("a retry time outside 0 to 3600 seconds", input, std::to_string(error.RetryAfterSeconds));
}

// The board shows a name from the service as plain text: the markup it is set in must not change it.
void CheckShownAsTyped(std::string_view input, const std::string& name) {
    const auto runs = engine::ui::RichText::Parse(engine::ui::RichText::Escape(name), {}, true);
    if (engine::ui::RichText::VisibleText(runs) != name)
        Fail("a name from the service is not shown as the characters it is", input, name);
}

void OnBoard(std::string_view input, const game::GetLeaderboardResult& board) {
    for (const auto& entry : board.Leaderboard) {
        if (entry.Position < 0)
            Fail("a board row with a negative position", input);
        CheckShownAsTyped(input, entry.DisplayName);
        CheckShownAsTyped(input, entry.Profile.DisplayName);
    }
}

void OnNicknameRefused(std::string_view input, const PlayFabError& error) {
    OnError(input, error);
    const std::string message = game::NicknameRefusal::Message(error, TYPED_NICKNAME);
    if (game::NicknameRefusal::ReasonOf(error, TYPED_NICKNAME) != game::NicknameRefusal::Reason::Characters ||
        error.Detail.empty())
        return;
    // The service's own words: cut short, never inside a character, and drawn without markup.
    const auto runs = engine::ui::RichText::Parse(message, {}, true);
    const std::string shown = engine::ui::RichText::VisibleText(runs);
    if (shown.size() > game::NicknameRefusal::MAX_DETAIL_BYTES || error.Detail.rfind(shown, 0) != 0)
        Fail("the service's reason for a refused name is not shown as its plain beginning", input, message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos)
        return -1;
    const std::string_view line = input.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return -1;
    const std::string call(line.substr(0, space));
    const long status = std::strtol(std::string(line.substr(space + 1)).c_str(), nullptr, 10);
    if (status != 0 && (status < 100 || status > 599))
        return -1;
    Answer answer{status, std::string(input.substr(lineEnd + 1))};
    Install();

    // Every call but the login carries a ticket: a held one, from a login that was answered.
    if (call != "LoginWithCustomID" && !PlayFabClientAPI::IsClientLoggedIn())
        Exchange(input, {200, LOGIN_ANSWER}, [](auto end) {
            PlayFabClientAPI::LoginWithCustomID(
                "custom-F0220000000000A1", true, [end](const game::LoginResult&) { end(); },
                [end](const PlayFabError&) { end(); });
        });

    const auto fail = [input](auto end) {
        return [input, end](const PlayFabError& error) {
            OnError(input, error);
            end();
        };
    };
    if (call == "LoginWithCustomID") {
        Exchange(input, answer, [&](auto end) {
            PlayFabClientAPI::LoginWithCustomID(
                "custom-F0220000000000A1", true,
                [end](const game::LoginResult& login) {
                    engine::TextExcerpt::Of(login.PlayFabId);
                    end();
                },
                fail(end));
        });
    } else if (call == "UpdateUserTitleDisplayName") {
        Exchange(input, answer, [&](auto end) {
            PlayFabClientAPI::UpdateUserTitleDisplayName(
                std::string(TYPED_NICKNAME), [end](const std::string&) { end(); },
                [input, end](const PlayFabError& error) {
                    OnNicknameRefused(input, error);
                    end();
                });
        });
    } else if (call == "UpdateAvatarUrl") {
        Exchange(input, answer, [&](auto end) {
            PlayFabClientAPI::UpdateAvatarUrl(
                "TokenSkin_Classic", [end] { end(); }, fail(end));
        });
    } else if (call == "GetDefaultUsername" || call == "FinishRankingMatch") {
        const std::optional<json> parameter =
            call == "FinishRankingMatch" ? std::optional<json>(json{{"matchResult", 0}, {"watchedAd", false}})
                                         : std::nullopt;
        Exchange(input, answer, [&](auto end) {
            PlayFabClientAPI::ExecuteCloudScript(
                call, parameter,
                [end](const json& result) {
                    // As the game logs an answer without the name it asked for.
                    engine::TextExcerpt::Of(result.dump(-1, ' ', false, json::error_handler_t::replace));
                    if (result.is_object() && result.contains("defaultPlayerName") &&
                        result["defaultPlayerName"].is_string())
                        engine::TextExcerpt::Of(result["defaultPlayerName"].get<std::string>());
                    end();
                },
                fail(end));
        });
    } else if (call == "GetLeaderboard" || call == "GetLeaderboardAroundPlayer") {
        Exchange(input, answer, [&](auto end) {
            auto onBoard = [input, end](const game::GetLeaderboardResult& board) {
                OnBoard(input, board);
                end();
            };
            if (call == "GetLeaderboard")
                PlayFabClientAPI::GetLeaderboard("RankingScore", 0, 10, onBoard, fail(end));
            else
                PlayFabClientAPI::GetLeaderboardAroundPlayer("RankingScore", 11, onBoard, fail(end));
        });
    } else if (call == "GetTime") {
        Exchange(input, answer, [&](auto end) {
            PlayFabClientAPI::GetTime([end](const game::GetTimeResult&) { end(); }, fail(end));
        });
    } else {
        return -1;
    }
    return 0;
}

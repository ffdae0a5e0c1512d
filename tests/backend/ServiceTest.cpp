// Every operation of the API over HTTP, on both stores.
#include "ServiceFixture.h"
#include "backend/TimeFormat.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <set>

namespace backend::test {
namespace {

using nlohmann::json;
using ::testing::MatchesRegex;

// Display names in the order of the rows. A row without one gives "?", so it shows up as a
// mismatch in the comparison instead of throwing.
std::vector<std::string> Names(const json& board) {
    std::vector<std::string> names;
    for (const auto& row : board["Leaderboard"])
        names.push_back(row.value("DisplayName", "?"));
    return names;
}

// The positions the service reports, not the indexes in the array, so that a page starting at 1
// can be told from one that starts at 0.
std::vector<std::int64_t> Positions(const json& board) {
    std::vector<std::int64_t> positions;
    for (const auto& row : board["Leaderboard"])
        positions.push_back(row["Position"]);
    return positions;
}

// Adds players with names and scores to the fixture. The rate limits stay off, as ServiceFixture
// leaves them, because Ladder reports many matches without moving the clock.
class Service : public ServiceFixture {
protected:
    // A player with a display name, logged in.
    ApiClient::Session Player(const std::string& name) {
        // The custom id comes from the name, so calling this twice with one name logs in to the
        // same account.
        auto session = Login("device-" + name);
        const auto reply = Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, session.Ticket);
        EXPECT_EQ(reply.value("code", 0), 200) << reply.dump();
        return session;
    }
    // A board of players with strictly falling scores: names[0] best. Each scores 15 points per step.
    std::vector<ApiClient::Session> Ladder(const std::vector<std::string>& names) {
        std::vector<ApiClient::Session> sessions;
        for (std::size_t i = 0; i < names.size(); ++i) {
            sessions.push_back(Player(names[i]));
            // With three names the first scores three times, the second twice and the last once:
            // 45, 30 and 15. There are no ties, so the order does not depend on who scored first,
            // and even the last player has points.
            for (std::size_t k = 0; k < names.size() - i; ++k)
                Score(sessions.back().Ticket, 0);
        }
        return sessions;
    }
};

// Logs in twice with one custom id, a minute apart, and compares the two answers: the account id
// stays, the ticket changes, and just the first login reports a new account.
TEST_P(Service, LoginCreatesTheAccountOnceAndRemembersTheLastLogin) {
    const auto first = Call("LoginWithCustomID",
                            {{"TitleId", "EDGEWISE"}, {"CustomId", "phone-1"}, {"CreateAccount", true}});
    ASSERT_EQ(first["code"], 200) << first.dump();
    EXPECT_EQ(first["status"], "OK");
    const auto& data = first["data"];
    EXPECT_TRUE(data["NewlyCreated"].get<bool>());
    // A new account has no earlier login; the first day of year 1 stands in its place.
    EXPECT_EQ(data["LastLoginTime"], "0001-01-01T00:00:00Z");
    // MatchesRegex has to match the whole string, so these two patterns fix the length as well as
    // the alphabet.
    EXPECT_THAT(data["PlayFabId"].get<std::string>(), MatchesRegex("[0-9A-F]{16}"));
    EXPECT_THAT(data["SessionTicket"].get<std::string>(), MatchesRegex("[0-9a-f]{64}"));

    _clock->Advance(60'000);
    const auto second = Call("LoginWithCustomID",
                             {{"TitleId", "EDGEWISE"}, {"CustomId", "phone-1"}, {"CreateAccount", true}});
    ASSERT_EQ(second["code"], 200) << second.dump();
    EXPECT_FALSE(second["data"]["NewlyCreated"].get<bool>());
    EXPECT_EQ(second["data"]["PlayFabId"], data["PlayFabId"]);
    EXPECT_NE(second["data"]["SessionTicket"], data["SessionTicket"]);
    // The time reported is that of the login before this one: noon, not the 12:01 that the clock
    // shows by now.
    EXPECT_EQ(ParseUtc(second["data"]["LastLoginTime"]), SUNDAY_2027_01_31_NOON);

    // Both tickets stay valid: a player may sign in from a second start of the game.
    for (const auto& ticket : {data["SessionTicket"], second["data"]["SessionTicket"]})
        EXPECT_EQ(Call("GetTime", json::object(), ticket.get<std::string>())["code"], 200);

    // With CreateAccount false an unknown id is an error, and no account is made for it.
    const auto unknown = Call("LoginWithCustomID",
                              {{"TitleId", "EDGEWISE"}, {"CustomId", "phone-2"}, {"CreateAccount", false}});
    EXPECT_EQ(unknown["code"], 400);
    EXPECT_EQ(unknown["error"], "AccountNotFound");
    EXPECT_EQ(unknown["errorCode"], 1001);
}

TEST_P(Service, LoginRefusesAnotherTitle) {
    // Null marks the case in which TitleId is left out of the body; it is not sent as null.
    for (const json& title : {json("OTHER"), json(""), json(7), json(nullptr)}) {
        json body = {{"CustomId", "phone-1"}, {"CreateAccount", true}};
        if (!title.is_null())
            body["TitleId"] = title;
        const auto reply = Call("LoginWithCustomID", body);
        EXPECT_EQ(reply["code"], 400) << title;
        EXPECT_EQ(reply["error"], "InvalidTitleId") << title;
        EXPECT_EQ(reply["errorCode"], 1004) << title;
    }
}

TEST_P(Service, EveryCallButLoginNeedsALiveTicket) {
    const auto session = Login("phone-1");
    // Each body is valid for its operation, so a refusal can come just from the ticket. The last
    // call in the loop proves that by sending the same body with the good ticket and expecting
    // 200. An operation added to the API belongs in this list.
    const std::vector<std::pair<std::string, json>> calls = {
        {"UpdateUserTitleDisplayName", {{"DisplayName", "Someone"}}},
        {"UpdateAvatarUrl", {{"ImageUrl", "skin_1"}}},
        {"ExecuteCloudScript", {{"FunctionName", "GetDefaultUsername"}}},
        {"GetLeaderboard", {{"StatisticName", "RankingScore"}}},
        {"GetLeaderboardAroundPlayer", {{"StatisticName", "RankingScore"}}},
        {"GetTime", json::object()},
    };
    for (const auto& [operation, body] : calls) {
        const auto none = Call(operation, body);
        EXPECT_EQ(none["code"], 401) << operation;
        EXPECT_EQ(none["error"], "NotAuthenticated") << operation;
        EXPECT_EQ(none["errorCode"], 1074) << operation;
        // An empty ticket, one that is too short, a real one with a character too many, and one of
        // 5000 characters.
        for (const std::string& bad :
             std::vector<std::string>{"", "0123", session.Ticket + "0", std::string(5000, 'a')}) {
            const auto reply = Call(operation, body, bad);
            EXPECT_EQ(reply["code"], 401) << operation << " " << bad.substr(0, 20);
            // Either of the two 401 errors will do here; which bad ticket gives which is left
            // open.
            EXPECT_TRUE(reply["error"] == "InvalidSessionTicket" || reply["error"] == "NotAuthenticated")
                << reply;
        }
        EXPECT_EQ(Call(operation, body, session.Ticket)["code"], 200) << operation;
    }

    // 24 hours on, the ticket is gone; a new login brings a new one.
    _clock->Advance(24LL * 3600 * 1000 - 1);
    // One millisecond short of 24 hours the ticket still works; at 24 hours exactly it is refused.
    // This call lies between the two, so using a ticket does not lengthen its life.
    EXPECT_EQ(Call("GetTime", json::object(), session.Ticket)["code"], 200);
    _clock->Advance(1);
    const auto expired = Call("GetTime", json::object(), session.Ticket);
    EXPECT_EQ(expired["code"], 401);
    EXPECT_EQ(expired["error"], "InvalidSessionTicket");
    EXPECT_EQ(expired["errorCode"], 1100);
    EXPECT_EQ(Call("GetTime", json::object(), Login("phone-1").Ticket)["code"], 200);
}

// Sends Alice's id in the bodies of calls made with Bob's ticket, then reads the board to see
// whose row changed.
TEST_P(Service, ATicketActsOnlyOnItsOwnAccount) {
    const auto alice = Player("Alice");
    const auto bob = Player("Bob");
    // Bob's ticket renames, dresses and scores Bob, whatever the body says about Alice.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Robert"}, {"PlayFabId", alice.PlayFabId}},
                   bob.Ticket)["code"],
              200);
    EXPECT_EQ(
        Call("UpdateAvatarUrl", {{"ImageUrl", "skin_9"}, {"PlayFabId", alice.PlayFabId}}, bob.Ticket)["code"],
        200);
    Score(bob.Ticket, 0);
    // Bob gets 15 points and Alice 3, so Bob's row comes first and the checks below can go by
    // index.
    Score(alice.Ticket, 1);

    const auto board = Board(alice.Ticket, "RankingScore");
    ASSERT_EQ(board["Leaderboard"].size(), 2u) << board;
    EXPECT_EQ(board["Leaderboard"][0]["PlayFabId"], bob.PlayFabId);
    EXPECT_EQ(board["Leaderboard"][0]["DisplayName"], "Robert");
    EXPECT_EQ(board["Leaderboard"][0]["StatValue"], 15);
    EXPECT_EQ(board["Leaderboard"][0]["Profile"]["AvatarUrl"], "skin_9");
    EXPECT_EQ(board["Leaderboard"][1]["PlayFabId"], alice.PlayFabId);
    EXPECT_EQ(board["Leaderboard"][1]["DisplayName"], "Alice");
    EXPECT_EQ(board["Leaderboard"][1]["StatValue"], 3);
    // Board asks for avatars, so a missing field means that Alice has none: Bob's call did not set
    // hers.
    EXPECT_FALSE(board["Leaderboard"][1]["Profile"].contains("AvatarUrl"));
}

TEST_P(Service, DisplayNamesAreThreeToTwentyFiveCharactersAndUniqueIgnoringCase) {
    const auto alice = Login("phone-a");
    const auto bob = Login("phone-b");
    struct Case {
        std::string Name;
        bool Accepted;
    };
    // The cases run one after another on a single account, each accepted name replacing the one
    // before. The control character is written as a literal of its own because "c" and "d" are hex
    // digits and would otherwise be read as part of the escape.
    const std::vector<Case> cases = {
        {"ab", false},
        {"abc", true},
        {std::string(25, 'x'), true},
        {std::string(26, 'x'), false},
        {"\xc3\xa9\xc3\xa9", false},        // two characters in four bytes
        {"\xc3\xa9\xc3\xa9\xc3\xa9", true}, // three characters
        {[] {
             // Twenty-five characters of two bytes each make 50 bytes. The name is accepted, which
             // shows that the limit counts characters and not bytes.
             std::string s;
             for (int i = 0; i < 25; ++i)
                 s += "\xc3\xa9";
             return s;
         }(),
         true},
        {"ab\x01"
         "cd",
         false},
        {" abc", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto reply = Call("UpdateUserTitleDisplayName", {{"DisplayName", c.Name}}, alice.Ticket);
        if (c.Accepted) {
            EXPECT_EQ(reply["code"], 200) << c.Name << reply;
            EXPECT_EQ(reply["data"]["DisplayName"], c.Name);
        } else {
            EXPECT_EQ(reply["code"], 400) << c.Name;
            EXPECT_EQ(reply["error"], "InvalidParams") << c.Name;
            // The details are keyed by the parameter at fault, so a client can tell which field to
            // correct.
            EXPECT_TRUE(reply["errorDetails"].contains("DisplayName")) << reply;
        }
    }

    ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Edgar"}}, alice.Ticket)["code"], 200);
    // Alice holds "Edgar" from the line above, so Bob is refused the exact spelling as well as the
    // variants in case.
    for (const std::string taken : {"Edgar", "EDGAR", "edgar", "eDgAr"}) {
        const auto reply = Call("UpdateUserTitleDisplayName", {{"DisplayName", taken}}, bob.Ticket);
        EXPECT_EQ(reply["code"], 400) << taken;
        EXPECT_EQ(reply["error"], "NameNotAvailable") << taken;
        EXPECT_EQ(reply["errorCode"], 1058) << taken;
    }
    // The holder may change the case of its own name; the name it leaves is free again.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "EDGAR"}}, alice.Ticket)["code"], 200);
    // Moving to "Alicia" does two things that the next lines check: it frees "edgar" for Bob, and
    // it takes "alicia" away from him.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Alicia"}}, alice.Ticket)["code"], 200);
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "edgar"}}, bob.Ticket)["code"], 200);
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "alicia"}}, bob.Ticket)["error"],
              "NameNotAvailable");
}

// Asks for a default name five times and lets a new account register each one, so later
// suggestions have to avoid names that are in use by then.
TEST_P(Service, TheDefaultNameIsFreeAndUsable) {
    const auto session = Login("phone-1");
    std::set<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        const auto reply =
            Call("ExecuteCloudScript",
                 {{"FunctionName", "GetDefaultUsername"}, {"GeneratePlayStreamEvent", true}}, session.Ticket);
        ASSERT_EQ(reply["code"], 200) << reply;
        EXPECT_EQ(reply["data"]["FunctionName"], "GetDefaultUsername");
        EXPECT_TRUE(reply["data"]["Logs"].is_array());
        EXPECT_TRUE(reply["data"]["ExecutionTimeSeconds"].is_number());
        const auto name = reply["data"]["FunctionResult"]["defaultPlayerName"].get<std::string>();
        // The pattern allows a plain "Player" followed by digits, which also keeps to the
        // characters a display name may have.
        EXPECT_THAT(name, MatchesRegex("Player[0-9]+"));
        seen.insert(name);
        // Registering the name must succeed: it was free.
        EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", name}},
                       Login("phone-x" + std::to_string(i)).Ticket)["code"],
                  200);
    }
    // The names went to different accounts, and a taken name is refused, so a repeated suggestion
    // would already have failed above.
    EXPECT_GT(seen.size(), 1u);
}

TEST_P(Service, AFinishedMatchAddsItsPointsToAllFourBoards) {
    struct Case {
        int Result;
        bool Ad;
        int Points;
    };
    // Results 0, 1 and 2 are worth 15, 3 and 5 points, and a watched ad doubles them to 30, 6 and
    // 10.
    const std::vector<Case> cases = {{0, false, 15}, {1, false, 3}, {2, false, 5},
                                     {0, true, 30},  {1, true, 6},  {2, true, 10}};
    for (const auto& c : cases) {
        // Each case gets an account of its own, such as "phone-0" and "phone-0ad", so the totals
        // don't mix.
        const auto session = Login("phone-" + std::to_string(c.Result) + (c.Ad ? "ad" : ""));
        Score(session.Ticket, c.Result, c.Ad);
        // The second report shows that points are added and not overwritten: result 0 with an ad
        // must read 60 afterwards, not 30.
        Score(session.Ticket, c.Result, c.Ad);
        for (const auto* statistic :
             {"RankingScore", "RankingScore_Daily", "RankingScore_Weekly", "RankingScore_Monthly"}) {
            // A window of one row holds just the player, whatever the other accounts have scored.
            const auto own = Around(session.Ticket, statistic, 1);
            ASSERT_EQ(own["Leaderboard"].size(), 1u) << own;
            EXPECT_EQ(own["Leaderboard"][0]["PlayFabId"], session.PlayFabId);
            EXPECT_EQ(own["Leaderboard"][0]["StatValue"], 2 * c.Points)
                << statistic << " result " << c.Result;
        }
    }
    // watchedAd may be left out: no bonus.
    const auto session = Login("phone-plain");
    // Calls the API directly because Score puts watchedAd into every body it sends.
    const auto reply =
        Call("ExecuteCloudScript",
             {{"FunctionName", "FinishRankingMatch"}, {"FunctionParameter", {{"matchResult", 0}}}},
             session.Ticket);
    ASSERT_EQ(reply["code"], 200);
    EXPECT_EQ(Around(session.Ticket, "RankingScore", 1)["Leaderboard"][0]["StatValue"], 15);
}

TEST_P(Service, AFunctionThatFailsSaysSoAndChangesNothing) {
    const auto session = Login("phone-1");
    // Null stands for a body without FunctionParameter. The others go wrong in shape, type or
    // range: an array instead of an object, a result outside 0 to 2, a fraction, or text. The last
    // one pairs a good match ID with a bad result.
    const std::vector<json> parameters = {
        nullptr,
        json::array({0}),
        {{"matchResult", 3}},
        {{"matchResult", -1}},
        {{"matchResult", "0"}},
        {{"matchResult", 0.5}},
        {{"watchedAd", true}},
        {{"matchResult", 0}, {"watchedAd", 1}},
        // A match ID is 1 to 64 letters, digits or hyphens.
        {{"matchResult", 0}, {"matchId", ""}},
        {{"matchResult", 0}, {"matchId", std::string(65, 'a')}},
        {{"matchResult", 0}, {"matchId", "a b"}},
        {{"matchResult", 0}, {"matchId", "m:1"}},
        {{"matchResult", 0}, {"matchId", "caf\u00e9"}},
        {{"matchResult", 0}, {"matchId", 7}},
        {{"matchResult", 0}, {"matchId", nullptr}},
        {{"matchResult", 3}, {"matchId", "m-1"}},
    };
    for (const auto& parameter : parameters) {
        json body = {{"FunctionName", "FinishRankingMatch"}};
        if (!parameter.is_null())
            body["FunctionParameter"] = parameter;
        const auto reply = Call("ExecuteCloudScript", body, session.Ticket);
        // The call itself succeeded, so the envelope says 200; the function's failure is reported
        // in data.Error.
        EXPECT_EQ(reply["code"], 200) << parameter;
        EXPECT_TRUE(reply["data"]["Error"]["Error"].is_string()) << parameter << reply;
        EXPECT_TRUE(reply["data"]["Error"]["Message"].is_string()) << parameter << reply;
    }
    const auto unknown = Call("ExecuteCloudScript", {{"FunctionName", "GrantEverything"}}, session.Ticket);
    EXPECT_EQ(unknown["code"], 200);
    EXPECT_EQ(unknown["data"]["Error"]["Error"], "CloudScriptNotFound");
    // An empty board proves that none of the calls above added points. A player gets a row on it
    // with the first points.
    EXPECT_EQ(Board(session.Ticket, "RankingScore")["Leaderboard"].size(), 0u);
}

// The answer of a FinishRankingMatch that succeeded.
json Finish(ApiClient& client, const std::string& ticket, const json& parameter) {
    // Takes the client as a parameter so that threads can each bring their own. The checks are
    // EXPECT and not ASSERT because ASSERT returns without a value, which a function that returns
    // json can't do.
    const auto reply =
        client.Call("ExecuteCloudScript",
                    {{"FunctionName", "FinishRankingMatch"}, {"FunctionParameter", parameter}}, ticket);
    EXPECT_EQ(reply.value("code", 0), 200) << reply.dump();
    EXPECT_FALSE(reply["data"].contains("Error")) << reply.dump();
    return reply["data"]["FunctionResult"];
}

TEST_P(Service, AMatchIdIsCountedOncePerPlayer) {
    const auto ann = Login("phone-ann");
    const auto bob = Login("phone-bob");
    const json counted15 = {{"pointsAdded", 15}};
    // A repeat is a success worth 0 points, not an error, so Finish accepts it like a match that
    // counted.
    const json again = {{"pointsAdded", 0}, {"alreadyCounted", true}};
    struct Case {
        const char* what;
        // A reference, so the sessions have to outlive the list of cases.
        const ApiClient::Session& player;
        json parameter;
        json answer;
    };
    // The order matters: the cases share two accounts, and "m-1" has to be counted once before the
    // repeats mean anything. The ID alone decides, since a repeat with another result adds nothing
    // either. Bob's "m-1" counts because IDs are kept per player.
    const std::vector<Case> cases = {
        {"a new ID",
         ann,
         {{"matchResult", 0}, {"watchedAd", true}, {"matchId", "m-1"}},
         {{"pointsAdded", 30}}},
        {"sent again after a lost answer",
         ann,
         {{"matchResult", 0}, {"watchedAd", true}, {"matchId", "m-1"}},
         again},
        {"the same ID with another result", ann, {{"matchResult", 1}, {"matchId", "m-1"}}, again},
        {"another ID", ann, {{"matchResult", 2}, {"matchId", "m-2"}}, {{"pointsAdded", 5}}},
        {"IDs are the player's own", bob, {{"matchResult", 0}, {"matchId", "m-1"}}, counted15},
        {"the longest ID", ann, {{"matchResult", 0}, {"matchId", std::string(64, 'Z')}}, counted15},
        // An older client names no match: each call counts, as it always did.
        {"no ID", ann, {{"matchResult", 1}}, {{"pointsAdded", 3}}},
        {"no ID again", ann, {{"matchResult", 1}}, {{"pointsAdded", 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Finish(*_client, c.player.Ticket, c.parameter), c.answer) << c.what;
    for (const auto* statistic :
         {"RankingScore", "RankingScore_Daily", "RankingScore_Weekly", "RankingScore_Monthly"}) {
        // Ann's total is 56; the two repeats of "m-1" add nothing to it. Bob has the 15 points of
        // his one match.
        EXPECT_EQ(Around(ann.Ticket, statistic, 1)["Leaderboard"][0]["StatValue"], 30 + 5 + 15 + 3 + 3)
            << statistic;
        EXPECT_EQ(Around(bob.Ticket, statistic, 1)["Leaderboard"][0]["StatValue"], 15) << statistic;
    }

    // A day later the period boards have started again; an ID counted yesterday still counts nothing.
    _clock->Advance(86'400'000);
    // Tickets last 24 hours, so the one from yesterday is refused by now and a new login is
    // needed.
    const auto annNow = Login("phone-ann");
    EXPECT_EQ(Finish(*_client, annNow.Ticket, {{"matchResult", 0}, {"matchId", "m-1"}}), again);
    // The daily board has turned over, so a repeat that was counted by mistake would show as 15
    // here. The board without periods must stay at 56 for the same reason.
    EXPECT_EQ(Around(annNow.Ticket, "RankingScore_Daily", 1)["Leaderboard"][0]["StatValue"], 0);
    EXPECT_EQ(Around(annNow.Ticket, "RankingScore", 1)["Leaderboard"][0]["StatValue"], 56);
}

// Copies of one match arriving together, as a client that gave up waiting and sent it again would
// send them: exactly one of them counts, on either store.
TEST_P(Service, CopiesOfAMatchSentAtOnceCountOnce) {
    const auto session = Login("phone-eager");
    constexpr int COPIES = 8;
    // Sized before the threads start, so each one writes to an element of its own and no lock is
    // needed. The vector must not grow while they run.
    std::vector<json> answers(COPIES);
    std::vector<std::thread> senders;
    for (int i = 0; i < COPIES; ++i)
        senders.emplace_back([&, i] {
            // A client per thread lets the requests overlap at the service instead of sharing one
            // connection object.
            ApiClient client("127.0.0.1", _server->Port());
            answers[i] = Finish(client, session.Ticket, {{"matchResult", 0}, {"matchId", "same-match"}});
        });
    // All the threads must have finished before the answers are read.
    for (auto& sender : senders)
        sender.join();
    int counted = 0;
    for (const auto& answer : answers) {
        // Just one answer may carry the points. The seven others must be the answer for a repeat,
        // so a copy that failed or came back empty would be caught here too.
        if (answer == json{{"pointsAdded", 15}})
            ++counted;
        else
            EXPECT_EQ(answer, (json{{"pointsAdded", 0}, {"alreadyCounted", true}}));
    }
    EXPECT_EQ(counted, 1);
    // The answers could be right while the store added twice, so the stored total is checked as
    // well.
    EXPECT_EQ(Around(session.Ticket, "RankingScore", 1)["Leaderboard"][0]["StatValue"], 15);
}

// An ID is remembered for ninety days of the service's clock, far longer than a client keeps sending
// a match, and no longer, so the store does not grow with every match ever played.
TEST_P(Service, ACountedMatchIdIsRememberedForNinetyDays) {
    constexpr std::int64_t DAY = 86'400'000;
    const json parameter = {{"matchResult", 0}, {"matchId", "old-match"}};
    auto session = Login("phone-slow");
    EXPECT_EQ(Finish(*_client, session.Ticket, parameter), (json{{"pointsAdded", 15}}));
    _clock->Advance(89 * DAY);
    // Every jump of the clock in this test goes past the 24 hours of a ticket, hence the new login
    // after each.
    session = Login("phone-slow");
    EXPECT_EQ(Finish(*_client, session.Ticket, parameter),
              (json{{"pointsAdded", 0}, {"alreadyCounted", true}}));
    // Redis counts a key's life down in real time, which the manual clock does not move. Nearly
    // the whole life is therefore left, although the service believes that 89 days have gone by.
    if (GetParam() == "redis") {
        // Redis clears the key away by itself, a little after the service has stopped counting it.
        const auto ttl = RedisCommand(*_redis, {"PTTL", "ew:match:" + session.PlayFabId + ":old-match"});
        EXPECT_GT(ttl, 89 * DAY);
        // The extra 3,600,000 ms allow Redis to keep the key up to an hour past the ninety days.
        EXPECT_LE(ttl, 90 * DAY + 3'600'000);
    }
    // 89 and 2 make 91 days since the match was counted, one more than it is remembered.
    _clock->Advance(2 * DAY);
    session = Login("phone-slow");
    if (GetParam() == "sqlite") {
        // Has to be read between the login and the next Finish: the login removes the old row, and
        // Finish counts the match anew.
        EXPECT_EQ(SqliteNumber(_dir.Path() / "backend.sqlite", "SELECT COUNT(*) FROM counted_matches"), 0)
            << "cleared away at the login";
    }
    EXPECT_EQ(Finish(*_client, session.Ticket, parameter), (json{{"pointsAdded", 15}}));
    // The match counted on the first day and again after 91 days, 15 points each time; the repeat
    // on day 89 added nothing.
    EXPECT_EQ(Around(session.Ticket, "RankingScore", 1)["Leaderboard"][0]["StatValue"], 30);
}

// Brings Early and Late to the same 15 points at different times. Late is on the board first but
// gets to 15 two seconds after Early, so ranking ties by a player's first score would put Late
// ahead and fail.
TEST_P(Service, TheBoardRanksByValueThenByWhoReachedItFirst) {
    const auto early = Player("Early");
    const auto late = Player("Late");
    const auto top = Player("Top");
    Score(late.Ticket, 2); // Late 5 first
    _clock->Advance(1000);
    Score(early.Ticket, 0); // Early 15
    _clock->Advance(1000);
    Score(late.Ticket, 2); // Late 10
    _clock->Advance(1000);
    Score(late.Ticket, 2); // Late 15, reached after Early
    _clock->Advance(1000);
    Score(top.Ticket, 0, true); // Top 30
    for (const auto* statistic :
         {"RankingScore", "RankingScore_Daily", "RankingScore_Weekly", "RankingScore_Monthly"}) {
        const auto board = Board(top.Ticket, statistic);
        EXPECT_EQ(Names(board), (std::vector<std::string>{"Top", "Early", "Late"})) << statistic;
        // Early and Late have equal values but still get positions 1 and 2; a tie does not share a
        // position.
        EXPECT_EQ(Positions(board), (std::vector<std::int64_t>{0, 1, 2}));
    }
}

TEST_P(Service, LeaderboardPagesAndProfileFields) {
    // Five names score 75, 60, 45, 30 and 15 points, so each position matches the number in the
    // name.
    const auto sessions = Ladder({"Pos0", "Pos1", "Pos2", "Pos3", "Pos4"});
    const auto page = Board(sessions[0].Ticket, "RankingScore", 1, 3);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"Pos1", "Pos2", "Pos3"}));
    EXPECT_EQ(Positions(page), (std::vector<std::int64_t>{1, 2, 3}));
    // Pos1 won four times: 4 * 15 = 60.
    EXPECT_EQ(page["Leaderboard"][0]["StatValue"], 60);
    // The board without a period doesn't turn over, so it stays at version 0 and has no next
    // reset.
    EXPECT_EQ(page["Version"], 0);
    EXPECT_TRUE(page["NextReset"].is_null());
    // Starting at 4 leaves one of the five rows, although ten are asked for. Starting past the
    // end, as in the next line, gives an empty list and not an error.
    EXPECT_EQ(Board(sessions[0].Ticket, "RankingScore", 4, 10)["Leaderboard"].size(), 1u);
    EXPECT_EQ(Board(sessions[0].Ticket, "RankingScore", 50, 10)["Leaderboard"].size(), 0u);

    ASSERT_EQ(Call("UpdateAvatarUrl", {{"ImageUrl", "skin_4"}}, sessions[1].Ticket)["code"], 200);
    // Profiles only when asked for, and only the fields asked for.
    const auto bare = Call("GetLeaderboard", {{"StatisticName", "RankingScore"}, {"MaxResultsCount", 2}},
                           sessions[0].Ticket);
    EXPECT_FALSE(bare["data"]["Leaderboard"][1].contains("Profile"));
    // The name is part of the row itself and comes without any ProfileConstraints.
    EXPECT_EQ(bare["data"]["Leaderboard"][1]["DisplayName"], "Pos1");
    const auto namesOnly =
        Call("GetLeaderboard",
             {{"StatisticName", "RankingScore"}, {"ProfileConstraints", {{"ShowDisplayName", true}}}},
             sessions[0].Ticket);
    // Compares the whole object, so an AvatarUrl would fail the check. The account does have an
    // avatar at this point; it just wasn't asked for.
    EXPECT_EQ(namesOnly["data"]["Leaderboard"][1]["Profile"],
              (json{{"PlayerId", sessions[1].PlayFabId}, {"DisplayName", "Pos1"}}));
    const auto full = Board(sessions[0].Ticket, "RankingScore");
    EXPECT_EQ(full["Leaderboard"][1]["Profile"]["AvatarUrl"], "skin_4");
    // An empty address removes the avatar.
    ASSERT_EQ(Call("UpdateAvatarUrl", {{"ImageUrl", ""}}, sessions[1].Ticket)["code"], 200);
    EXPECT_FALSE(
        Board(sessions[0].Ticket, "RankingScore")["Leaderboard"][1]["Profile"].contains("AvatarUrl"));
}

TEST_P(Service, TheWindowAroundAPlayerIsCentredAndStaysInsideTheBoard) {
    const auto sessions = Ladder({"Pos0", "Pos1", "Pos2", "Pos3", "Pos4", "Pos5", "Pos6"});
    struct Case {
        int Player;
        int Count;
        std::vector<std::int64_t> Positions;
    };
    // The window keeps its full size at the edges by shifting. For player 6 with a count of 3, the
    // centred window would be 5 to 7, but 6 is the last position, so it becomes 4 to 6. For player
    // 0 it becomes 0 to 2 in the same way. A count of 20 is more than the board holds and gives
    // all seven rows.
    const std::vector<Case> cases = {
        {3, 3, {2, 3, 4}},
        {3, 5, {1, 2, 3, 4, 5}},
        {0, 3, {0, 1, 2}},
        {6, 3, {4, 5, 6}},
        {5, 4, {3, 4, 5, 6}},
        {1, 1, {1}},
        {3, 20, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        const auto window = Around(sessions[c.Player].Ticket, "RankingScore_Weekly", c.Count);
        EXPECT_EQ(Positions(window), c.Positions) << "player " << c.Player << " count " << c.Count;
        // Ties each row to its player: the number in the name must equal the position reported.
        for (const auto& row : window["Leaderboard"])
            EXPECT_EQ(row["DisplayName"], fmt::format("Pos{}", row["Position"].get<int>()));
    }
    // Around someone else, by id.
    EXPECT_EQ(Positions(Around(sessions[0].Ticket, "RankingScore", 3, sessions[6].PlayFabId)),
              (std::vector<std::int64_t>{4, 5, 6}));
    // The id has the right form, 16 hex digits, but no account behind it. Around expects code 200,
    // so the call is made directly.
    const auto unknown =
        Call("GetLeaderboardAroundPlayer",
             {{"StatisticName", "RankingScore"}, {"PlayFabId", "0000000000000000"}}, sessions[0].Ticket);
    EXPECT_EQ(unknown["error"], "AccountNotFound");

    // A player without points is listed after everyone, at 0.
    const auto newcomer = Player("New");
    // The seven players hold positions 0 to 6, so the newcomer stands at 7, and a window of 3
    // shifts back to 5, 6 and 7.
    const auto window = Around(newcomer.Ticket, "RankingScore", 3);
    EXPECT_EQ(Names(window), (std::vector<std::string>{"Pos5", "Pos6", "New"}));
    EXPECT_EQ(Positions(window), (std::vector<std::int64_t>{5, 6, 7}));
    EXPECT_EQ(window["Leaderboard"][2]["StatValue"], 0);
    // The clock has not moved since the ladder was built, so the daily board holds the same seven
    // players and the newcomer is at 7 there too.
    const auto alone = Around(newcomer.Ticket, "RankingScore_Daily", 1);
    EXPECT_EQ(Positions(alone), (std::vector<std::int64_t>{7}));
}

TEST_P(Service, PeriodBoardsStartAfreshAtMidnightMondayAndTheFirst) {
    constexpr std::int64_t DAY = 86'400'000;
    // The last millisecond before a UTC midnight, and which boards turn over at it.
    struct Case {
        std::string When;
        bool Daily, Weekly, Monthly;
    };
    // The dates are not in order, so the clock jumps back between some cases. Together they cover
    // a midnight that turns the day alone, one that also turns the week, one that also turns the
    // month, and one that turns all three.
    const std::vector<Case> cases = {
        {"2027-01-26T23:59:59.999Z", true, false, false}, // Tuesday to Wednesday
        {"2027-01-24T23:59:59.999Z", true, true, false},  // Sunday to Monday
        {"2027-03-31T23:59:59.999Z", true, false, true},  // Wednesday to Thursday the 1st
        {"2027-01-31T23:59:59.999Z", true, true, true},   // Sunday to Monday the 1st
    };
    int round = 0;
    for (const auto& c : cases) {
        const auto before = *ParseUtc(c.When);
        _clock->Set(before);
        // A new account per case, so points from one date can't be mistaken for points from
        // another.
        const auto session = Login("phone-" + std::to_string(round++));
        Score(session.Ticket, 0);
        // Read while the clock still stands at the last millisecond of the old period; after the
        // move below these versions could no longer be told from the new ones.
        const auto versionsBefore = [&] {
            std::map<std::string, json> versions;
            for (const auto* statistic :
                 {"RankingScore", "RankingScore_Daily", "RankingScore_Weekly", "RankingScore_Monthly"})
                versions[statistic] = Board(session.Ticket, statistic)["Version"];
            return versions;
        }();
        // One millisecond on is midnight exactly, the first instant of the new period.
        _clock->Set(before + 1);
        const std::map<std::string, bool> turns = {{"RankingScore", false},
                                                   {"RankingScore_Daily", c.Daily},
                                                   {"RankingScore_Weekly", c.Weekly},
                                                   {"RankingScore_Monthly", c.Monthly}};
        for (const auto& [statistic, turned] : turns) {
            const auto board = Board(session.Ticket, statistic);
            const auto own = Around(session.Ticket, statistic, 1);
            const auto value = own["Leaderboard"][0]["StatValue"].get<int>();
            if (turned) {
                // The version goes up by exactly one at the turn, and the player's own value
                // starts again at 0.
                EXPECT_EQ(board["Version"], versionsBefore.at(statistic).get<std::int64_t>() + 1)
                    << c.When << statistic;
                EXPECT_EQ(value, 0) << c.When << statistic;
                // The finished version stays readable.
                const auto old =
                    Call("GetLeaderboard",
                         {{"StatisticName", statistic}, {"Version", versionsBefore.at(statistic)}},
                         session.Ticket);
                // Looks for the player anywhere in the old board and not in its first row, because
                // cases can share a period: January's monthly board holds players from three of
                // them.
                std::set<std::string> ids;
                for (const auto& row : old["data"]["Leaderboard"])
                    ids.insert(row["PlayFabId"]);
                EXPECT_TRUE(ids.count(session.PlayFabId)) << old;
            } else {
                // A board that does not turn keeps both its version and the 15 points scored a
                // millisecond before midnight.
                EXPECT_EQ(board["Version"], versionsBefore.at(statistic)) << c.When << statistic;
                EXPECT_GE(value, 15) << c.When << statistic;
            }
        }
        // NextReset: the coming midnight, Monday or 1st.
        EXPECT_EQ(ParseUtc(Board(session.Ticket, "RankingScore_Daily")["NextReset"]), before + 1 + DAY);
        const auto weekly = *ParseUtc(Board(session.Ticket, "RankingScore_Weekly")["NextReset"]);
        // Day 0 of the epoch, 1 January 1970, was a Thursday, so the first Monday is day 4, and (4
        // + 3) % 7 = 0.
        EXPECT_EQ((weekly / DAY + 3) % 7, 0) << "a Monday";
        EXPECT_GT(weekly, before + 1);
        // When the clock stands on a Monday midnight, the next reset is a full seven days away and
        // not the present moment, hence the strict bound above and the inclusive one here.
        EXPECT_LE(weekly, before + 1 + 7 * DAY);
        // Checks that the reset falls on the first of a month at midnight, not which month it is.
        EXPECT_THAT(Board(session.Ticket, "RankingScore_Monthly")["NextReset"].get<std::string>(),
                    MatchesRegex("20[0-9][0-9]-[0-9][0-9]-01T00:00:00.000Z"));
    }
    // A version that has not begun is refused.
    const auto session = Login("phone-future");
    // The clock still stands where the last case left it, so the current version is that of 1
    // February 2027 and the next one has not begun.
    const auto current = Board(session.Ticket, "RankingScore_Daily")["Version"].get<std::int64_t>();
    EXPECT_EQ(Call("GetLeaderboard", {{"StatisticName", "RankingScore_Daily"}, {"Version", current + 1}},
                   session.Ticket)["error"],
              "InvalidParams");
}

TEST_P(Service, ServerTimeIsTheClockInUtc) {
    // Set before the login, because a ticket taken at the fixture's starting time would have
    // expired by this date. The milliseconds must come back unchanged.
    _clock->Set(*ParseUtc("2027-02-03T08:02:29.864Z"));
    const auto session = Login("phone-1");
    const auto reply = Call("GetTime", json::object(), session.Ticket);
    ASSERT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["Time"], "2027-02-03T08:02:29.864Z");
}

TEST_P(Service, BadRequestsGetTheErrorEnvelope) {
    const auto session = Login("phone-1");
    struct Case {
        std::string Operation;
        std::string Body;
        std::string ContentType;
        int Status;
        std::string Error;
    };
    // This string hides the alias json for the rest of the test, which is why nlohmann::json is
    // written out below.
    const std::string json = "application/json";
    // A ticket goes with each request, so none is refused for lack of one. The first group breaks
    // the JSON text, its top-level type or its encoding (the byte ff is not valid UTF-8), the next
    // the content type, and the rest one parameter each. The StartPosition of 18446744073709551615
    // is the largest unsigned 64-bit number and would turn into -1 if it were forced into a signed
    // one.
    const std::vector<Case> cases = {
        {"GetTime", "{", json, 400, "InvalidRequest"},
        {"GetTime", "not json at all", json, 400, "InvalidRequest"},
        {"GetTime", "[1,2]", json, 400, "InvalidRequest"},
        {"GetTime", "\"text\"", json, 400, "InvalidRequest"},
        {"GetTime", "{\"a\":\"\xff\"}", json, 400, "InvalidRequest"},
        {"GetTime", "{}", "text/plain", 400, "InvalidContentType"},
        {"GetTime", "{}", "", 400, "InvalidContentType"},
        {"GetTime", "{}", "application/jsonx", 400, "InvalidContentType"},
        {"DeleteEverything", "{}", json, 400, "InvalidRequest"},
        {"GetLeaderboard", "{}", json, 400, "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": 5})", json, 400, "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "Gold"})", json, 400, "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "MaxResultsCount": 0})", json, 400,
         "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "MaxResultsCount": 101})", json, 400,
         "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "MaxResultsCount": "10"})", json, 400,
         "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "StartPosition": -1})", json, 400,
         "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "StartPosition": 18446744073709551615})",
         json, 400, "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName": "RankingScore", "ProfileConstraints": true})", json, 400,
         "InvalidParams"},
        {"GetLeaderboardAroundPlayer", R"({"StatisticName": "RankingScore", "PlayFabId": 12})", json, 400,
         "InvalidParams"},
        {"UpdateUserTitleDisplayName", "{}", json, 400, "InvalidParams"},
        {"UpdateUserTitleDisplayName", R"({"DisplayName": ["a"]})", json, 400, "InvalidParams"},
        {"UpdateUserTitleDisplayName", "{\"DisplayName\": \"" + std::string(2000, 'n') + "\"}", json, 400,
         "InvalidParams"},
        {"UpdateAvatarUrl", "{}", json, 400, "InvalidParams"},
        {"UpdateAvatarUrl", "{\"ImageUrl\": \"" + std::string(2000, 'u') + "\"}", json, 400, "InvalidParams"},
        {"ExecuteCloudScript", "{}", json, 400, "InvalidParams"},
        {"ExecuteCloudScript", R"({"FunctionName": "GetDefaultUsername", "GeneratePlayStreamEvent": "yes"})",
         json, 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"TitleId": "EDGEWISE"})", json, 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"TitleId": "EDGEWISE", "CustomId": 5})", json, 400, "InvalidParams"},
        {"LoginWithCustomID", "{\"TitleId\": \"EDGEWISE\", \"CustomId\": \"" + std::string(101, 'c') + "\"}",
         json, 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"TitleId": "EDGEWISE", "CustomId": "x", "CreateAccount": "true"})", json,
         400, "InvalidParams"},
    };
    for (const auto& c : cases) {
        // Sends the body as plain text, since Call takes a json value and could not produce a
        // malformed one.
        const auto reply = _client->Post("/Client/" + c.Operation, c.Body, c.ContentType, session.Ticket);
        ASSERT_EQ(reply.Status, c.Status)
            << c.Operation << " " << c.Body.substr(0, 80) << " -> " << reply.Body;
        // With exceptions off, a reply that isn't JSON becomes a discarded value, and the next
        // line fails with the body in its message instead of the test throwing.
        const auto envelope = nlohmann::json::parse(reply.Body, nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << reply.Body;
        EXPECT_EQ(envelope["code"], c.Status);
        EXPECT_EQ(envelope["status"], "BadRequest");
        EXPECT_EQ(envelope["error"], c.Error)
            << c.Operation << " " << c.Body.substr(0, 80) << " -> " << reply.Body;
        EXPECT_TRUE(envelope["errorCode"].is_number_integer());
        EXPECT_TRUE(envelope["errorMessage"].is_string());
    }
    // Paths outside the API and other methods get an envelope too; the service still answers after all that.
    const auto missing = _client->Post("/Other/GetTime", "{}", json);
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(nlohmann::json::parse(missing.Body)["code"], 404);
    // Needs no ticket and is a GET, unlike the API's operations.
    const auto health = _client->Get("/health");
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(nlohmann::json::parse(health.Body)["code"], 200);
    EXPECT_EQ(Call("GetTime", nlohmann::json::object(), session.Ticket)["code"], 200);
}

TEST_P(Service, ClientTextIsOnlyEverAValue) {
    // Names and ids that would be commands or SQL if glued into one are stored and read back as text.
    const std::vector<std::string> hostile = {"x'); DROP TABLE accounts;--", "a\r\nFLUSHALL\r\n", "* KEYS *",
                                              "\"quoted\""};
    int i = 0;
    for (const auto& text : hostile) {
        const auto session = Login(text);
        // The counter keeps the names apart, and the cut to 20 characters keeps them within the
        // limit: "N", one digit and 20 characters make 22.
        const auto name = fmt::format("N{}{}", i++, text.substr(0, 20));
        const auto renamed = Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, session.Ticket);
        // A name may be refused for its characters, which is fine. If it is accepted, the board
        // must give it back exactly as it was sent.
        if (renamed["code"] == 200) {
            Score(session.Ticket, 0);
            EXPECT_EQ(Around(session.Ticket, "RankingScore", 1)["Leaderboard"][0]["DisplayName"], name);
        }
        ASSERT_EQ(Call("UpdateAvatarUrl", {{"ImageUrl", text}}, session.Ticket)["code"], 200);
        // The same text must find the same account again, so the id was stored whole and not cut
        // or altered on the way.
        EXPECT_EQ(Login(text).PlayFabId, session.PlayFabId);
    }
    const auto session = Login(hostile[0]);
    EXPECT_EQ(Call("GetLeaderboard", {{"StatisticName", "RankingScore' OR 1=1 --"}}, session.Ticket)["error"],
              "InvalidParams");
    // The accounts and scores are still there after the texts above went through every call, the
    // first one naming the accounts table and another a command that empties Redis.
    EXPECT_GE(Board(session.Ticket, "RankingScore")["Leaderboard"].size(), 1u);
}

// Runs each test above once per store and ends its name in "sqlite" or "redis". Where no
// redis-server can be started, SetUp skips the Redis half.
INSTANTIATE_TEST_SUITE_P(Stores, Service, STORES, StoreName);

} // namespace
} // namespace backend::test

// Which display names the service accepts and which it takes for one name, over HTTP on both stores;
// and names stored by an earlier service, whose keys folded ASCII letters only, once it is updated.
#include "ServiceFixture.h"
#include "backend/SqliteStore.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

namespace backend::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class DisplayNameRules : public ServiceFixture {
protected:
    json SetName(const ApiClient::Session& session, const std::string& name) {
        return Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, session.Ticket);
    }
    // The name the service shows for the player (its own row of a board).
    std::string ShownName(const ApiClient::Session& session) {
        const auto own = Around(session.Ticket, "RankingScore", 1);
        return own["Leaderboard"].empty() ? "" : own["Leaderboard"][0].value("DisplayName", "");
    }
};

TEST_P(DisplayNameRules, NamesThatLookAlikeAreOneName) {
    struct Case {
        std::string First, Second;
        bool Collide;
    };
    const std::vector<Case> cases = {
        {"\xc3\x89ve", "\xc3\xa9ve", true},    // Éve, éve
        {"\xc3\x89lan", "E\xcc\x81lan", true}, // É as E and a combining accent
        {"Bob", "Bob\xe2\x80\x8b", true},      // a zero-width space after it
        {"Rob",
         "R\xc2\xad"
         "ob",
         true},                                                             // a soft hyphen inside
        {"KING", "\xef\xbc\xab\xef\xbc\xa9\xef\xbc\xae\xef\xbc\xa7", true}, // full-width KING
        {"office",
         "o\xef\xac\x83"
         "ce",
         true}, // the ffi ligature
        {"Stra\xc3\x9f"
         "e",
         "STRASSE", true},                 // ß folds to ss
        {"Ace\xe2\x85\xa0", "acei", true}, // the Roman numeral one
        {"Eva", "\xc3\x89va", false},      // an accent is another name
        {"Tom", "T0m", false},
    };
    int player = 0;
    for (const auto& c : cases) {
        const auto first = Login(fmt::format("first-{}", player));
        const auto second = Login(fmt::format("second-{}", player++));
        ASSERT_EQ(SetName(first, c.First)["code"], 200) << c.First;
        const auto reply = SetName(second, c.Second);
        if (c.Collide) {
            EXPECT_EQ(reply["code"], 400) << c.First << " / " << c.Second;
            EXPECT_EQ(reply["error"], "NameNotAvailable") << c.First << " / " << c.Second;
            // Once the first moves to another name, the look-alike is free.
            ASSERT_EQ(SetName(first, fmt::format("Moved{}", player))["code"], 200);
            EXPECT_EQ(SetName(second, c.Second)["code"], 200) << c.Second;
        } else {
            EXPECT_EQ(reply["code"], 200) << c.First << " / " << c.Second << reply;
        }
        EXPECT_EQ(ShownName(second), c.Second) << "a name is kept as it was typed";
    }
}

TEST_P(DisplayNameRules, NamesWithNothingToSeeOrBrokenTextAreRefusedWithTheReason) {
    const std::string seen = "a character that can be seen";
    struct Case {
        std::string Name, Reason;
    };
    const std::vector<Case> cases = {
        {"   ", seen},
        {Repeat("\xe2\x80\x8b", 3), seen},              // zero-width spaces
        {Repeat("\xc2\xa0", 4), seen},                  // no-break spaces
        {"\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xae", seen}, // direction marks and an override
        {Repeat("\xe3\x80\x80", 3), seen},              // ideographic spaces
        {Repeat("\xe3\x85\xa4", 3), seen},              // Hangul fillers
        {Repeat("\xe2\xa0\x80", 3), seen},              // blank Braille patterns
        {"\xcc\x81\xcc\x81\xcc\x81", seen},             // accents with nothing under them
        {"ab\x01"
         "cd",
         "control characters"},
        {"abc\x7f", "control characters"},
        {"ab\xcd\xb8", "not assigned"},
        {"ab", "between 3 and 25 characters"},
        // Lengths count the code points as typed, invisible ones and accents included.
        {"Bob" + Repeat("\xe2\x80\x8b", 23), "between 3 and 25 characters"},
        {Repeat("e\xcc\x81", 13), "between 3 and 25 characters"},
        {"Bob\xc2\xa0", "begin or end with a space"},
        {"\xe3\x80\x80"
         "Bob",
         "begin or end with a space"},
    };
    const auto session = Login("refused");
    for (const auto& c : cases) {
        const auto reply = SetName(session, c.Name);
        EXPECT_EQ(reply["code"], 400) << json(c.Reason) << reply;
        EXPECT_EQ(reply["error"], "InvalidParams") << c.Reason;
        ASSERT_TRUE(reply["errorDetails"]["DisplayName"].is_array()) << reply;
        EXPECT_THAT(reply["errorDetails"]["DisplayName"][0].get<std::string>(), HasSubstr(c.Reason));
    }
    // Text that is not UTF-8 (bytes that are no character, an overlong '/', an encoded surrogate, a lone
    // surrogate escape) is refused before any name rule, and nothing is stored.
    ASSERT_EQ(SetName(session, "Kept")["code"], 200);
    for (const std::string body : {"{\"DisplayName\": \"\xff\xfe"
                                   "abc\"}",
                                   "{\"DisplayName\": \"\xc0\xaf"
                                   "abc\"}",
                                   "{\"DisplayName\": \"\xed\xa0\x80"
                                   "abc\"}",
                                   R"({"DisplayName": "\ud800abc"})"}) {
        const auto reply =
            _client->Post("/Client/UpdateUserTitleDisplayName", body, "application/json", session.Ticket);
        EXPECT_EQ(reply.Status, 400) << reply.Body;
        EXPECT_THAT(reply.Body, HasSubstr("\"errorCode\""));
    }
    EXPECT_EQ(ShownName(session), "Kept");
    // At the limits, with invisible characters among visible ones: accepted as typed.
    for (const std::string& name :
         std::vector<std::string>{"Bob" + Repeat("\xe2\x80\x8b", 22), Repeat("e\xcc\x81", 12) + "e",
                                  "\xe2\x80\x8f"
                                  "Dana",
                                  "Ana Lu"}) {
        EXPECT_EQ(SetName(session, name)["code"], 200) << json(name);
        EXPECT_EQ(ShownName(session), name);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DisplayNameRules, STORES, StoreName);

// Accounts named by the earlier service: their rows, names and keys as it wrote them (a key folded
// ASCII letters only), so `Éve` and `éve` both exist. Oldest first.
struct EarlierAccount {
    std::string Id, Name;
};
const std::vector<EarlierAccount> EARLIER = {
    {"00000000000000A1", "\xc3\x89ve"},                           // Éve
    {"00000000000000A2", "E\xcc\x81ve"},                          // Éve, the accent a character of its own
    {"00000000000000A3", "\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82"}, // full-width Bob
    {"00000000000000A4", "Bob\xe2\x80\x8b"},                      // Bob and a zero-width space
    {"00000000000000A5", "Stra\xc3\x9f"
                         "e"}, // Straße
};

std::string AsciiFolded(std::string name) {
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return name;
}

class EarlierNames : public DisplayNameRules {
protected:
    void BeforeServing() override {
        OpenStore(_storeSpec).reset(); // today's tables and scripts, then the earlier rows and version
        if (GetParam() == "redis")
            WriteRedis();
        else
            WriteSqlite();
    }

    ApiClient::Session Earlier(std::size_t i) { return Login("device-" + EARLIER[i].Id); }

private:
    void WriteSqlite() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_dir.Path() / "backend.sqlite").c_str(), &db), SQLITE_OK);
        std::string sql = "BEGIN;";
        for (std::size_t i = 0; i < EARLIER.size(); ++i) {
            const auto& a = EARLIER[i];
            sql += fmt::format(
                "INSERT INTO accounts (playfab_id, custom_id, display_name, name_key, "
                "created_ms, last_login_ms) VALUES ('{0}', 'device-{0}', '{1}', '{2}', {3}, {3});",
                a.Id, a.Name, AsciiFolded(a.Name), 1000 + i);
        }
        sql += "PRAGMA user_version=1; COMMIT;";
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    void WriteRedis() {
        const auto run = [&](const std::vector<std::string>& args) {
            EXPECT_TRUE(RedisRun(*_redis, args)) << args[0];
        };
        // The newest first, so that the migration meets a key held by the younger account too.
        for (std::size_t i = EARLIER.size(); i-- > 0;) {
            const auto& a = EARLIER[i];
            const auto created = std::to_string(1000 + i);
            run({"SET", "ew:cid:device-" + a.Id, a.Id});
            run({"HSET", "ew:acct:" + a.Id, "cid", "device-" + a.Id, "created", created, "last", created,
                 "name", a.Name, "namekey", AsciiFolded(a.Name)});
            run({"SET", "ew:name:" + AsciiFolded(a.Name), a.Id});
            run({"HSET", "ew:names", a.Id, a.Name});
        }
        run({"SET", "ew:layout", "2"});
    }
};

TEST_P(EarlierNames, KeepTheirRowsAndStillCollideAfterTheUpdate) {
    for (std::size_t i = 0; i < EARLIER.size(); ++i)
        EXPECT_EQ(ShownName(Earlier(i)), EARLIER[i].Name);

    const auto newcomer = Login("newcomer");
    for (const std::string name : {"\xc3\xa9ve", "\xc3\x89VE", "bob",
                                   "B\xc2\xad"
                                   "ob",
                                   "STRASSE"})
        EXPECT_EQ(SetName(newcomer, name)["error"], "NameNotAvailable") << json(name);

    // Each of two look-alikes keeps the name from the newcomer while the other one is gone.
    ASSERT_EQ(SetName(Earlier(0), "Evelyn")["code"], 200);
    ASSERT_EQ(SetName(Earlier(3), "Bobby")["code"], 200);
    EXPECT_EQ(SetName(newcomer, "\xc3\x89VE")["error"], "NameNotAvailable");
    EXPECT_EQ(SetName(newcomer, "BOB")["error"], "NameNotAvailable");
    EXPECT_EQ(ShownName(Earlier(1)), EARLIER[1].Name);
    EXPECT_EQ(ShownName(Earlier(2)), EARLIER[2].Name);
    ASSERT_EQ(SetName(Earlier(1), "Evette")["code"], 200);
    ASSERT_EQ(SetName(Earlier(2), "Bobbie")["code"], 200);
    EXPECT_EQ(SetName(newcomer, "\xc3\x89VE")["code"], 200);
    EXPECT_EQ(SetName(Login("another"), "bob")["code"], 200);
    EXPECT_EQ(SetName(Earlier(0), "\xc3\xa9ve")["error"], "NameNotAvailable");
}

INSTANTIATE_TEST_SUITE_P(Stores, EarlierNames, STORES, StoreName);

} // namespace
} // namespace backend::test

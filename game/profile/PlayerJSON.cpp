/*
 * Turns the profile into JSON text and back, with PlayerJSON as a plain copy of the saved members
 * in between. On saving, its constructor copies the Player's private fields and ToJson writes
 * them; on loading, FromJson fills a PlayerJSON by member name and the Player constructor then
 * supplies the fallbacks. The Read helpers check a value's type before converting it and throw
 * PlayerJSONError with the member's path, so one wrong known member stops the whole load. Null
 * counts as absent. Top-level members with unknown names travel along as text and return with the
 * next save.
 */
#include "game/profile/PlayerJSON.h"

#include "game/profile/Player.h"

#include <charconv>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Names only the kind of value, so an error message never repeats what the profile contains.
std::string_view KindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "true/false";
    case Json::value_t::number_float:
        return "a decimal number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a whole number";
    default:
        return "something else";
    }
}

// The value of one member; `where` names it in errors ("loginDaysInRow", "crystals.currencyAmount").
[[noreturn]] void Mismatch(const std::string& where, std::string_view expected, const Json& found) {
    // Always throws, so a reader may go on after the call as if its check had passed. A text in
    // loginDaysInRow reads: the profile's "loginDaysInRow" should be a whole number, not a text.
    throw PlayerJSONError(
        fmt::format("the profile's \"{}\" should be {}, not {}", where, expected, KindOf(found)));
}

int ReadInt(const Json& value, const std::string& where) {
    // True for signed and unsigned whole numbers, false for 3.0, which the parser keeps as a
    // decimal number.
    if (!value.is_number_integer())
        Mismatch(where, "a whole number", value);
    // The parser stores non-negative numbers as unsigned, so each kind is compared in its own
    // type. Read as signed, 18446744073709551615 would turn into -1 and pass. 3000000000 is
    // refused because it exceeds 2147483647.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        throw PlayerJSONError(fmt::format("the profile's \"{}\" is too large a number", where));
    return static_cast<int>(value.get<std::int64_t>());
}

bool ReadBool(const Json& value, const std::string& where) {
    // Numbers do not stand in for true or false: 0 and 1 are refused too.
    if (!value.is_boolean())
        Mismatch(where, "true or false", value);
    return value.get<bool>();
}

std::string ReadText(const Json& value, const std::string& where) {
    if (!value.is_string())
        Mismatch(where, "a text", value);
    return value.get<std::string>();
}

DateTime ReadDate(const Json& value, const std::string& where) {
    // Must come before get_ref, which would throw the library's own type error instead of a
    // PlayerJSONError.
    if (!value.is_string())
        Mismatch(where, "a date-time text", value);
    const auto date = DateTime::TryParseIso(value.get_ref<const std::string&>());
    if (!date)
        throw PlayerJSONError(fmt::format("the profile's \"{}\" is not a date-time", where));
    return *date;
}

// Hands back the same reference, not a copy, so callers can loop over its items() while the parsed
// document lives.
const Json& ReadObject(const Json& value, const std::string& where) {
    if (!value.is_object())
        Mismatch(where, "an object", value);
    return value;
}

int ParseLevelKey(const std::string& key, const std::string& where) {
    int id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    // from_chars stops at the first character that does not fit, so the end must be compared too:
    // "12a" yields 12 but stops at the "a" and is refused. A number too big for an int sets the
    // error. A minus sign is accepted, a plus sign or a leading space is not.
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
        throw PlayerJSONError(
            fmt::format("the profile's \"{}\" has a key that is not a level number", where));
    return id;
}

// Keys are the enumerators' names, as ToJson writes them with GetEnumName. Renaming an enumerator
// therefore affects existing saves: a name that Parse does not know stops the load.
Enums::AIDifficulty ParseDifficultyKey(const std::string& key, const std::string& where) {
    if (const auto value = Enums::Parse<Enums::AIDifficulty>(key))
        return *value;
    throw PlayerJSONError(fmt::format("the profile's \"{}\" has a key that is not a difficulty", where));
}

CurrencyJSON ReadCurrency(const Json& value, const std::string& where) {
    CurrencyJSON currency;
    // A missing or null member keeps the default of CurrencyJSON. Unknown names inside this object
    // are passed over and not written back, unlike those at the top level.
    for (const auto& [key, member] : ReadObject(value, where).items()) {
        if (member.is_null())
            continue;
        if (key == "currencyType")
            currency.currencyType = static_cast<Enums::CurrencyType>(ReadInt(member, where + "." + key));
        else if (key == "currencyAmount")
            currency.currencyAmount = ReadInt(member, where + "." + key);
    }
    return currency;
}

// An empty object is valid and gives an account with both members absent, which differs from
// having no account member at all.
PlayFabAccountInfo ReadAccount(const Json& value, const std::string& where) {
    PlayFabAccountInfo account;
    for (const auto& [key, member] : ReadObject(value, where).items()) {
        if (member.is_null())
            continue;
        if (key == "id")
            account.id = ReadText(member, where + "." + key);
        else if (key == "nickname")
            account.nickname = ReadText(member, where + "." + key);
    }
    return account;
}

RankedReport ReadRankedReport(const Json& value, const std::string& where) {
    RankedReport report;
    for (const auto& [key, member] : ReadObject(value, where).items()) {
        if (member.is_null())
            continue;
        // The names and number forms here must match those ToJson writes for each report.
        if (key == "matchId")
            report.matchId = ReadText(member, where + "." + key);
        else if (key == "matchResult")
            report.matchResult = static_cast<Enums::MatchResult>(ReadInt(member, where + "." + key));
        else if (key == "watchedAd")
            report.watchedAd = ReadBool(member, where + "." + key);
    }
    return report;
}

} // namespace

// Collections and the balance are always present in the copy, while the reward, the account and
// the waiting reports keep their absence. The tutorial flag, the saving bans and the batch state
// are not copied, so they last only for the run.
PlayerJSON::PlayerJSON(const Player& player)
    : crystals(CurrencyJSON(player._crystals)), unlockedLevels(player._unlockedLevels),
      winsAgainstAI(player._winsAgainstAI), lastLoginDate(player._lastLoginDate),
      collectedTokens(player._collectedTokens), rewardToCollect(player._rewardToCollect),
      currentTokenID(player._currentTokenID), loginDaysInRow(player._loginDaysInRow),
      hasGaveFeedback(player._hasGaveFeedback), playFabAccountInfo(player._playFabAccountInfo),
      numberOfCompletedGamesSinceLastRateUsPrompt(player._numberOfCompletedGamesSinceLastRateUsPrompt),
      hasShownRateUsPopupForFirstTime(player._hasShownRateUsPopupForFirstTime),
      lastRateUsPopupDate(player._lastRateUsPopupDate),
      isNotificationsDisabled(player._isNotificationsDisabled),
      hasChangedNickname(player._hasChangedNickname), pendingRankedReports(player._pendingRankedReports),
      unknownMembers(player._unknownSaveMembers) {}

std::string PlayerJSON::ToJson() const {
    // The ordered type keeps insertion order, so the order of the statements below is the order of
    // members in the saved text.
    Json doc = Json::object();
    if (crystals)
        doc["crystals"] = Json{{"currencyType", static_cast<int>(crystals->currencyType)},
                               {"currencyAmount", crystals->currencyAmount}};
    if (unlockedLevels) {
        Json levels = Json::object();
        // JSON member names are texts, so level 1 completed becomes "1": true; ParseLevelKey turns
        // the name back into a number.
        for (const auto& [id, completed] : *unlockedLevels)
            levels[std::to_string(id)] = completed;
        doc["unlockedLevels"] = std::move(levels);
    }
    if (winsAgainstAI) {
        Json wins = Json::object();
        for (const auto& [difficulty, count] : *winsAgainstAI)
            wins[std::string(Enums::GetEnumName(difficulty))] = count;
        doc["winsAgainstAI"] = std::move(wins);
    }
    // Written even when unset, as are the other plain members; only the optional ones can be left
    // out.
    doc["lastLoginDate"] = lastLoginDate.ToIsoString();
    if (collectedTokens)
        doc["collectedTokens"] = *collectedTokens;
    if (rewardToCollect)
        doc["rewardToCollect"] = *rewardToCollect;
    if (currentTokenID)
        doc["currentTokenID"] = *currentTokenID;
    doc["loginDaysInRow"] = loginDaysInRow;
    doc["hasGaveFeedback"] = hasGaveFeedback;
    // Three states survive a round trip: no account, an account without ID or nickname, and one
    // with either of them.
    if (playFabAccountInfo) {
        Json account = Json::object();
        if (playFabAccountInfo->id)
            account["id"] = *playFabAccountInfo->id;
        if (playFabAccountInfo->nickname)
            account["nickname"] = *playFabAccountInfo->nickname;
        doc["playFabAccountInfo"] = std::move(account);
    }
    doc["numberOfCompletedGamesSinceLastRateUsPrompt"] = numberOfCompletedGamesSinceLastRateUsPrompt;
    doc["hasShownRateUsPopupForFirstTime"] = hasShownRateUsPopupForFirstTime;
    doc["lastRateUsPopupDate"] = lastRateUsPopupDate.ToIsoString();
    doc["isNotificationsDisabled"] = isNotificationsDisabled;
    doc["hasChangedNickname"] = hasChangedNickname;
    // An empty list is written as [], so a queue that has been emptied stays distinct from one
    // that never existed.
    if (pendingRankedReports) {
        Json reports = Json::array();
        for (const RankedReport& report : *pendingRankedReports)
            reports.push_back(Json{{"matchId", report.matchId},
                                   {"matchResult", static_cast<int>(report.matchResult)},
                                   {"watchedAd", report.watchedAd}});
        doc["pendingRankedReports"] = std::move(reports);
    }
    // Texts come from the player (a nickname) and from this game, so they are UTF-8; a stray invalid byte
    // is replaced rather than losing the whole save.
    if (!unknownMembers.empty()) {
        // The last argument turns exceptions off: text that does not parse gives a discarded
        // value, which is not an object, so the save goes on without these members.
        const Json unknown = Json::parse(unknownMembers, nullptr, false);
        // Names already in the document win, so a leftover value can never replace the profile's
        // current one.
        if (unknown.is_object())
            for (const auto& [key, value] : unknown.items())
                if (!doc.contains(key))
                    doc[key] = value;
    }
    // An indent of -1 puts everything on one line, and false keeps letters beyond ASCII as UTF-8
    // instead of escaping them.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// All or nothing: an error throws before anything is returned, so a caller never gets a half-read
// profile.
PlayerJSON PlayerJSON::FromJson(std::string_view text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text around the fault; the position is enough.
        throw PlayerJSONError(fmt::format("the profile is not valid JSON (at byte {})", e.byte));
    } catch (const Json::out_of_range&) {
        // A number no type can hold ("1e999"); the parser's message would quote it.
        throw PlayerJSONError("the profile is not valid JSON (a number beyond any type)");
    }
    // Valid JSON such as [] or 5 is refused as well. Null gets its own word because KindOf would
    // call it "something else".
    if (!doc.is_object())
        throw PlayerJSONError(fmt::format("the profile should be an object, not {}",
                                          doc.is_null() ? std::string_view("null") : KindOf(doc)));

    // Starts from the defaults, so a save that lacks a member still loads and that member keeps
    // its default.
    PlayerJSON out;
    Json unknown = Json::object();
    for (const auto& [key, value] : doc.items()) {
        // A null is neither read nor kept as unknown, so it is gone from the next save.
        if (value.is_null())
            continue;
        // These names must match ToJson's exactly. A member that is written there but has no
        // branch here would land among the unknown ones, and on the next save the field's default
        // would win over the loaded value.
        if (key == "crystals") {
            out.crystals = ReadCurrency(value, key);
        } else if (key == "unlockedLevels") {
            // Filled apart and moved in at the end, so the member becomes present even when the
            // object has no entries. Null entries are skipped.
            OrderedDictionary<int, bool> levels;
            for (const auto& [id, completed] : ReadObject(value, key).items())
                if (!completed.is_null())
                    levels.Set(ParseLevelKey(id, key), ReadBool(completed, key + "." + id));
            out.unlockedLevels = std::move(levels);
        } else if (key == "winsAgainstAI") {
            // Counts are stored by difficulty name; a null count leaves that difficulty without an
            // entry, the same as no wins yet.
            OrderedDictionary<Enums::AIDifficulty, int> wins;
            for (const auto& [name, count] : ReadObject(value, key).items())
                if (!count.is_null())
                    wins.Set(ParseDifficultyKey(name, key), ReadInt(count, key + "." + name));
            out.winsAgainstAI = std::move(wins);
        } else if (key == "lastLoginDate") {
            out.lastLoginDate = ReadDate(value, key);
        } else if (key == "collectedTokens") {
            if (!value.is_array())
                Mismatch(key, "a list", value);
            // Nulls are dropped and the rest keep their saved order: ["a", null, "b"] gives a,
            // then b. Errors name the list as collectedTokens[] without a position.
            std::vector<std::string> tokens;
            for (const auto& token : value)
                if (!token.is_null())
                    tokens.push_back(ReadText(token, key + "[]"));
            out.collectedTokens = std::move(tokens);
        } else if (key == "rewardToCollect") {
            out.rewardToCollect = ReadText(value, key);
        } else if (key == "currentTokenID") {
            out.currentTokenID = ReadText(value, key);
        } else if (key == "loginDaysInRow") {
            out.loginDaysInRow = ReadInt(value, key);
        } else if (key == "hasGaveFeedback") {
            out.hasGaveFeedback = ReadBool(value, key);
        } else if (key == "playFabAccountInfo") {
            out.playFabAccountInfo = ReadAccount(value, key);
        } else if (key == "numberOfCompletedGamesSinceLastRateUsPrompt") {
            out.numberOfCompletedGamesSinceLastRateUsPrompt = ReadInt(value, key);
        } else if (key == "hasShownRateUsPopupForFirstTime") {
            out.hasShownRateUsPopupForFirstTime = ReadBool(value, key);
        } else if (key == "lastRateUsPopupDate") {
            out.lastRateUsPopupDate = ReadDate(value, key);
        } else if (key == "isNotificationsDisabled") {
            out.isNotificationsDisabled = ReadBool(value, key);
        } else if (key == "hasChangedNickname") {
            out.hasChangedNickname = ReadBool(value, key);
        } else if (key == "pendingRankedReports") {
            if (!value.is_array())
                Mismatch(key, "a list", value);
            // Reading in order keeps the oldest report first, as AddPendingRankedReport appends at
            // the end.
            std::vector<RankedReport> reports;
            for (const auto& report : value)
                if (!report.is_null())
                    reports.push_back(ReadRankedReport(report, key + "[]"));
            out.pendingRankedReports = std::move(reports);
        } else {
            // The value is copied whole, with all it contains. From {"loginDaysInRow": 3,
            // "season": 2} the first member is read and {"season":2} is kept; Player carries that
            // text and ToJson puts season back after the known members.
            unknown[key] = value;
        }
    }
    // Left empty when nothing was unknown, which lets ToJson skip the merging.
    if (!unknown.empty())
        out.unknownMembers = unknown.dump(-1, ' ', false, Json::error_handler_t::replace);
    return out;
}

} // namespace game

/*
 * Reads the tutorial's JSON into checked entries and answers which steps are demonstrations,
 * opponent moves or player moves. Load reads and parses the text, FromJson checks it against the
 * grid's size, and one fault rejects the whole script, so callers get a complete one or none.
 * Afterwards Find looks up a step's entry and ArrowMove turns its arrow into a move.
 */
#include "game/match/TutorialScript.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <set>
#include <stdexcept>

namespace game {

namespace {

using Enums::TutorialStep;
using nlohmann::json;

// The step groups and the duplicate check rest on these numbers, so renumbering the enum moves
// steps between groups.
int StepIndex(TutorialStep step) {
    return static_cast<int>(step);
}

// The text is matched against the enum's names. A failure is thrown with the caller's wording, so
// the log says which value of which step is at fault.
template <class E> E ParseName(const json& value, const std::string& what) {
    if (!value.is_string())
        throw std::invalid_argument(what + " must be a name, got " + value.dump());
    if (auto parsed = Enums::Parse<E>(value.get<std::string>()))
        return *parsed;
    throw std::invalid_argument(what + " \"" + value.get<std::string>() + "\" is not a " +
                                std::string(Enums::GetTypeName<E>()));
}

// The limit itself is excluded: with 7, the values 0 to 6 pass and 7 is refused. The type is
// tested first because reading a number from a text would throw a less helpful error, and a
// fraction such as 2.0 is refused too.
int Whole(const json& value, const std::string& what, int limit) {
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= limit)
        throw std::invalid_argument(what + " must be a whole number from 0 to " + std::to_string(limit - 1) +
                                    ", got " + value.dump());
    return value.get<int>();
}

} // namespace

// The pointer leads into the entries list, so it is valid only until that list changes. FromJson
// refuses duplicates, so the first match is the only one.
const TutorialScript::Entry* TutorialScript::Find(TutorialStep step) const {
    for (const Entry& entry : entries)
        if (entry.step == step)
            return &entry;
    return nullptr;
}

std::optional<Move> TutorialScript::ArrowMove(const Entry& entry, int rowsCount, int colsCount) const {
    if (!entry.arrowType)
        return std::nullopt;
    using Enums::ArrowType;
    switch (*entry.arrowType) {
    case ArrowType::TopColumn:
        return Move(*entry.arrowType, {0, entry.arrowLine});
    case ArrowType::BottomColumn:
        return Move(*entry.arrowType, {rowsCount - 1, entry.arrowLine});
    case ArrowType::LeftRow:
        return Move(*entry.arrowType, {entry.arrowLine, 0});
    case ArrowType::RightRow:
        return Move(*entry.arrowType, {entry.arrowLine, colsCount - 1});
    }
    return std::nullopt;
}

bool TutorialScript::IsDemonstrationStep(TutorialStep step) {
    return StepIndex(step) >= 1 && StepIndex(step) <= 3;
}

// From 4 to 15 the turns alternate: even steps are the opponent's, odd ones the player's, so 4 is
// answered by 5 and 14 by 15.
bool TutorialScript::IsOpponentStep(TutorialStep step) {
    return StepIndex(step) >= 4 && StepIndex(step) <= 14 && StepIndex(step) % 2 == 0;
}

bool TutorialScript::IsPlayerStep(TutorialStep step) {
    return StepIndex(step) >= 5 && StepIndex(step) <= 15 && StepIndex(step) % 2 == 1;
}

// A player step may be left out of the file, but if it is listed it must name an arrow or a cell.
bool TutorialScript::NeedsEntry(TutorialStep step) {
    return IsDemonstrationStep(step) || IsOpponentStep(step);
}

TutorialScript TutorialScript::FromJson(const json& data, int rowsCount, int colsCount) {
    if (!data.is_object())
        throw std::invalid_argument("the tutorial script is a JSON object");
    TutorialScript script;
    if (const auto it = data.find("tapToContinue"); it != data.end()) {
        if (!it->is_string())
            throw std::invalid_argument("\"tapToContinue\" must be a text");
        script.tapToContinue = it->get<std::string>();
    }
    const auto steps = data.find("steps");
    if (steps == data.end() || !steps->is_array())
        throw std::invalid_argument("\"steps\" must be a list of steps");
    std::set<int> seen;
    for (const json& item : *steps) {
        // The key must be known to exist before it is read below, as indexing a const JSON object
        // with a missing key is undefined.
        if (!item.is_object() || !item.contains("step"))
            throw std::invalid_argument("every entry of \"steps\" is an object with a \"step\"");
        Entry entry;
        entry.step = ParseName<TutorialStep>(item["step"], "\"step\"");
        const std::string where = std::string(Enums::GetEnumName(entry.step));
        if (!seen.insert(StepIndex(entry.step)).second)
            throw std::invalid_argument(where + " is listed twice");
        // An arrow written as null counts as no arrow, while a null list of fields is refused
        // further down.
        if (const auto arrow = item.find("arrow"); arrow != item.end() && !arrow->is_null()) {
            if (!arrow->is_object() || !arrow->contains("type") || !arrow->contains("line"))
                throw std::invalid_argument(where + ": \"arrow\" must be {\"type\": ..., \"line\": ...}");
            entry.arrowType = ParseName<Enums::ArrowType>((*arrow)["type"], where + ": the arrow's \"type\"");
            const bool column = static_cast<int>(*entry.arrowType) < 2;
            entry.arrowLine =
                Whole((*arrow)["line"], where + ": the arrow's \"line\"", column ? colsCount : rowsCount);
        }
        if (const auto fields = item.find("fields"); fields != item.end()) {
            if (!fields->is_array())
                throw std::invalid_argument(where + ": \"fields\" must be a list of [row, column]");
            for (const json& cell : *fields) {
                if (!cell.is_array() || cell.size() != 2)
                    throw std::invalid_argument(where + ": a cell is [row, column], got " + cell.dump());
                entry.fields.emplace_back(Whole(cell[0], where + ": a row", rowsCount),
                                          Whole(cell[1], where + ": a column", colsCount));
            }
        }
        if (IsOpponentStep(entry.step) && entry.fields.empty())
            throw std::invalid_argument(where + ": an opponent's step needs the cell it plays");
        if (IsPlayerStep(entry.step) && !entry.arrowType && entry.fields.empty())
            throw std::invalid_argument(where + ": a player's step needs an arrow or a cell to use");
        script.entries.push_back(std::move(entry));
    }
    // Checked after the whole list is read, since the entries may come in any order.
    for (const TutorialStep step : Enums::GetValues<TutorialStep>())
        if (NeedsEntry(step) && !script.Find(step))
            throw std::invalid_argument(std::string(Enums::GetEnumName(step)) + " has no entry");
    return script;
}

std::optional<TutorialScript> TutorialScript::Load(std::string_view path, int rowsCount, int colsCount) {
    const auto text = engine::platform::Resources::ReadText(path);
    if (!text)
        return std::nullopt; // named by the resource loader
    // Broken JSON and the faults thrown by FromJson both derive from std::exception, so either
    // ends in one log line and no script.
    try {
        return FromJson(json::parse(*text), rowsCount, colsCount);
    } catch (const std::exception& e) {
        engine::Log::Error("[TutorialManager] the tutorial script {} cannot be used: {}", path, e.what());
        return std::nullopt;
    }
}

} // namespace game

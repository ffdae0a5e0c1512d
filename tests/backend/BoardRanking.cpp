/*
 * Works out the board a store should hold and compares the store's answers with it. Set and Add
 * keep one row for each id, and Ordered sorts a copy of those rows into the expected board.
 * ExpectBoardMatches takes that order once, checks the window around each player for every
 * requested count, then reads three pages by position.
 */
#include "BoardRanking.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace backend::test {

// Sixteen upper-case hex digits with leading zeros, so sorting the ids as text also sorts them by
// player number: player 0 is 0000000000000001 and player 9 is 000000000000000A.
std::string IdOf(int i) {
    return fmt::format("{:016X}", i + 1);
}

// An id without a row starts from 0. The sum goes through Set, so the reached moment becomes nowMs
// even when delta is 0 or negative.
void Ranking::Add(const std::string& id, std::int64_t delta, std::int64_t nowMs) {
    auto it = _rows.find(id);
    Set(id, (it == _rows.end() ? 0 : it->second.Value) + delta, nowMs);
}

std::vector<Ranking::Row> Ranking::Ordered() const {
    std::vector<Row> rows;
    for (const auto& [id, row] : _rows)
        rows.push_back(row);
    // Ids are unique map keys, so the last comparison settles every tie and the order is the same
    // on each run.
    std::sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) {
        if (a.Value != b.Value)
            return a.Value > b.Value;
        if (a.ReachedMs != b.ReachedMs)
            return a.ReachedMs < b.ReachedMs;
        return _idsDescending ? a.Id > b.Id : a.Id < b.Id;
    });
    return rows;
}

namespace {

// The ASSERT macros return from this helper alone, so after a failure here the caller still goes
// on to the next count and to the pages.
void ExpectWindows(Store& store, const std::string& board, const std::vector<Ranking::Row>& ordered,
                   int players, int count) {
    SCOPED_TRACE("windows of " + std::to_string(count));
    const auto size = static_cast<std::int64_t>(ordered.size());
    std::map<std::string, std::int64_t> positions;
    for (std::int64_t i = 0; i < size; ++i)
        positions[ordered[static_cast<std::size_t>(i)].Id] = i;
    for (int i = 0; i < players; ++i) {
        const auto id = IdOf(i);
        const auto window = store.AroundPlayer(board, id, count);
        ASSERT_EQ(window.Size, size);
        const auto found = positions.find(id);
        // A player without a value stands after everyone, as one more row.
        const auto position = found == positions.end() ? size : found->second;
        // A player without a value adds a row of their own: with 20 ranked players they stand at
        // position 20 of 21 rows, while a ranked player's window is cut from 20.
        const auto rows = found == positions.end() ? size + 1 : size;
        if (found == positions.end()) {
            ASSERT_FALSE(window.PlayerPosition) << id;
            ASSERT_FALSE(window.Entries.empty());
            EXPECT_EQ(window.Entries.back().PlayFabId, id);
            EXPECT_EQ(window.Entries.back().Position, size);
        } else {
            ASSERT_EQ(window.PlayerPosition, found->second) << id;
        }
        const auto start = WindowStart(rows, position, count);
        ASSERT_EQ(window.Entries.size(),
                  static_cast<std::size_t>(std::min<std::int64_t>(count, rows - start)))
            << id;
        for (std::size_t k = 0; k < window.Entries.size(); ++k) {
            const auto& entry = window.Entries[k];
            ASSERT_EQ(entry.Position, start + static_cast<std::int64_t>(k)) << id;
            // Position size is one past the end of ordered, so this row has to be skipped before
            // the lookup below.
            if (entry.Position == size)
                continue; // the player without a value, checked above
            const auto& expected = ordered[static_cast<std::size_t>(start) + k];
            ASSERT_EQ(entry.PlayFabId, expected.Id) << id << " row " << k;
            ASSERT_EQ(entry.Value, expected.Value) << id << " row " << k;
        }
    }
}

} // namespace

void ExpectBoardMatches(Store& store, const std::string& board, const Ranking& ranking, int players,
                        const std::vector<int>& counts) {
    const auto ordered = ranking.Ordered();
    const auto size = static_cast<std::int64_t>(ordered.size());
    for (const int count : counts)
        ExpectWindows(store, board, ordered, players, count);
    // The top, a page from inside the board and one that runs off its end: with 30 rows the starts
    // are 0, 10 and 25, and the last page holds 5 rows instead of 10. The board needs at least
    // five ranked rows, or the last start is negative.
    for (std::int64_t start : {std::int64_t{0}, size / 3, size - 5}) {
        const auto page = store.BoardRange(board, start, 10);
        EXPECT_EQ(page.size(), static_cast<std::size_t>(std::min<std::int64_t>(10, size - start)));
        for (std::size_t k = 0; k < page.size(); ++k) {
            EXPECT_EQ(page[k].PlayFabId, ordered[static_cast<std::size_t>(start) + k].Id);
            EXPECT_EQ(page[k].Position, start + static_cast<std::int64_t>(k));
        }
    }
}

} // namespace backend::test

#pragma once
// What a board should hold, worked out from every player's value and the moment it was reached, and the
// check of a store's windows and pages against it row for row.
#include "backend/Store.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace backend::test {

// The account id of the i-th player of a test board.
std::string IdOf(int i);

class Ranking {
public:
    struct Row {
        std::string Id;
        std::int64_t Value;
        std::int64_t ReachedMs;
    };
    // `idsDescending`: how the store orders players with the same value reached in the same
    // millisecond (SQLite by ascending id, Redis by descending member).
    explicit Ranking(bool idsDescending = false) : _idsDescending(idsDescending) {}

    void Set(const std::string& id, std::int64_t value, std::int64_t reachedMs) {
        _rows[id] = {id, value, reachedMs};
    }
    void Add(const std::string& id, std::int64_t delta, std::int64_t nowMs);
    // Best first: the higher value, then the earlier moment, then the store's order of ids.
    std::vector<Row> Ordered() const;

private:
    bool _idsDescending;
    std::map<std::string, Row> _rows;
};

// Every window of `counts` around each of the players 0..players-1, and a few pages, match the
// ranking row for row; the windows' first positions come from WindowStart (checked on its own).
void ExpectBoardMatches(Store& store, const std::string& board, const Ranking& ranking, int players,
                        const std::vector<int>& counts = {11});

} // namespace backend::test

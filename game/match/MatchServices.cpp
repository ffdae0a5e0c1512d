/*
 * Keeps one shared object, made on the first Get; Reset assigns a default one over it, so
 * references already taken stay valid.
 */
#include "game/match/MatchServices.h"

namespace game {

MatchServices& MatchServices::Get() {
    static MatchServices services;
    return services;
}

void MatchServices::Reset() {
    Get() = MatchServices{};
}

} // namespace game

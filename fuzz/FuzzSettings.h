#pragma once
// The settings the game ships with (config/edgewise.json of this source tree), for targets that need
// what a real run has: the key of the encrypted store.
#include "game/core/Config.h"

namespace fuzz {

class FuzzSettings {
public:
    FuzzSettings() = delete;
    static const game::Config& Shipped();
};

} // namespace fuzz

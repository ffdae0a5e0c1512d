/*
 * Loads the configuration file on the first call and shares that copy afterwards.
 */
#include "fuzz/FuzzSettings.h"

namespace fuzz {

const game::Config& FuzzSettings::Shipped() {
    static const game::Config config = [] {
        game::Config c;
        c.LoadFile(EDGEWISE_CONFIG_FILE);
        return c;
    }();
    return config;
}

} // namespace fuzz

#include "game/shell/Singleton.h"

namespace game {

namespace {
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

void SingletonRegistry::Add(void (*reset)()) {
    Resets().push_back(reset);
}

void SingletonRegistry::ResetAll() {
    for (auto reset : Resets())
        reset();
}

} // namespace game

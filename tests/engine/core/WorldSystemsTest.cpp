/*
 * Pins down how a World hands out systems and takes them apart: a system is built on first request
 * and shared within its world, while objects and systems report their end through one log. The
 * inner blocks end the worlds while that log is still reachable through the global pointer.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;

struct AlphaSystem {
    explicit AlphaSystem(World& w) : world(w) {}
    ~AlphaSystem() { g_log->push_back("~Alpha"); }
    World& world;
    int uses = 0;
};

// Asks for another system while being built, and uses it while being destroyed.
struct BetaSystem {
    explicit BetaSystem(World& w) : alpha(w.GetSystem<AlphaSystem>()) {}
    ~BetaSystem() {
        // Touches the held reference on purpose: it is valid here because Alpha, built earlier, is
        // destroyed later.
        ++alpha.uses;
        g_log->push_back("~Beta");
    }
    AlphaSystem& alpha;
};

struct UsesSystemOnDestroy : Component {
    void OnDestroy() override {
        ++GetWorld().GetSystem<AlphaSystem>().uses;
        g_log->push_back("OnDestroy");
    }
};

} // namespace

TEST(WorldSystems, OneInstancePerTypeAndWorld) {
    std::vector<std::string> log;
    g_log = &log;
    {
        World a;
        World b;
        AlphaSystem& first = a.GetSystem<AlphaSystem>();
        EXPECT_EQ(&first, &a.GetSystem<AlphaSystem>());
        EXPECT_EQ(&first.world, &a);
        EXPECT_NE(&first, &b.GetSystem<AlphaSystem>());
        // FindSystem only looks; unlike GetSystem it does not build what is absent.
        EXPECT_EQ(b.FindSystem<BetaSystem>(), nullptr);
        EXPECT_EQ(&b.GetSystem<BetaSystem>().alpha, b.FindSystem<AlphaSystem>());
    }
    g_log = nullptr;
}

TEST(WorldSystems, ObjectsAreDestroyedBeforeSystemsAndSystemsNewestFirst) {
    std::vector<std::string> log;
    g_log = &log;
    {
        World world;
        world.GetSystem<BetaSystem>(); // builds Alpha first, then Beta
        world.CreateObject("Holder").AddComponent<UsesSystemOnDestroy>();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"OnDestroy", "~Beta", "~Alpha"}));
    g_log = nullptr;
}

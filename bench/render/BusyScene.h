#pragma once
// The busiest frame the game draws, built for measuring: a board of 42 cells on its background, the 26
// arrows (pulsing), 42 tokens, and an interface of about 60 elements with 20 labels (player panels,
// a turn banner, buttons, a scroll list, a spinner and a running clock).
namespace engine {
class World;
}

namespace bench {

struct BusySceneCounts {
    int cells = 0, arrows = 0, tokens = 0, elements = 0, labels = 0;
};

// Builds the scene in `world`; the pictures come from the assets folder (bench/render/art).
BusySceneCounts BuildBusyScene(engine::World& world);

} // namespace bench

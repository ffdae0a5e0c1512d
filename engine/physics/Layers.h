#pragma once
// The object layers (0..31) by name. Physics queries and the event system filter by a mask of layers.
//
// The game's layers:
//   0 Default        everything not listed below
//   2 Ignore Raycast objects that pointer queries skip by default
//   5 UI             user-interface trees
//   8 PlayerToken    tokens of the player's side (mask 256); the winner ray casts count them
//   9 OpponentToken  tokens of the opponent's side (mask 512)
//  10 Field          the board's cells, tapped to choose a target cell
//  11 Arrow          the insertion arrows, tapped to insert a token
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int UI = 5;
    static constexpr int PLAYER_TOKEN = 8;
    static constexpr int OPPONENT_TOKEN = 9;
    static constexpr int FIELD = 10;
    static constexpr int ARROW = 11;

    static constexpr LayerMask ALL = 0xFFFFFFFFu;
    // What pointer queries see unless told otherwise: every layer but "Ignore Raycast".
    static constexpr LayerMask DEFAULT_RAYCAST = ALL & ~(1u << IGNORE_RAYCAST);

    Layers() = delete;

    // The layer of a name, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed layer; throws std::out_of_range outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; throws std::invalid_argument for an unknown name.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask MaskOf(int layer) { return layer >= 0 && layer < COUNT ? 1u << layer : 0u; }
    static constexpr bool InMask(int layer, LayerMask mask) { return (MaskOf(layer) & mask) != 0; }
};

} // namespace engine::physics

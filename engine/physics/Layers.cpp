/*
 * Translates between layer numbers and names by a linear search of one small table, and folds
 * several names into a bit mask.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <stdexcept>

namespace engine::physics {

namespace {
struct NamedLayer {
    int layer;
    std::string_view name;
};

constexpr std::array<NamedLayer, 7> NAMED{{
    {Layers::DEFAULT, "Default"},
    {Layers::IGNORE_RAYCAST, "Ignore Raycast"},
    {Layers::UI, "UI"},
    {Layers::PLAYER_TOKEN, "PlayerToken"},
    {Layers::OPPONENT_TOKEN, "OpponentToken"},
    {Layers::FIELD, "Field"},
    {Layers::ARROW, "Arrow"},
}};
} // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& entry : NAMED)
        if (entry.name == name)
            return entry.layer;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= COUNT)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
    for (const auto& entry : NAMED)
        if (entry.layer == layer)
            return std::string(entry.name);
    // A layer in range without a name, such as 3, gives an empty string, while 32 has already
    // thrown above.
    return {};
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // MaskOf would turn -1 into 0, so without this check a misspelt name would silently drop
        // out of the mask.
        if (layer < 0)
            throw std::invalid_argument("no layer is named '" + std::string(name) + "'");
        mask |= MaskOf(layer);
    }
    return mask;
}

} // namespace engine::physics

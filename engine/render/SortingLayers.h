#pragma once
// The drawing layers of world sprites, back to front. A sprite renderer names its layer; within a layer
// the order number decides, then the hierarchy.
#include <array>
#include <string_view>

namespace engine::render {

class SortingLayers {
public:
    static constexpr std::array<std::string_view, 7> NAMES{
        "Default", "FieldBackground", "Piece", "Field", "Arrow", "UI", "Tutorial"};

    SortingLayers() = delete;

    // Position of a layer from the back (0 for "Default"), or -1 for a name no layer has.
    static int IndexOf(std::string_view name);
    // Throws std::invalid_argument naming the known layers when `name` is not one of them.
    static int Require(std::string_view name);
};

} // namespace engine::render

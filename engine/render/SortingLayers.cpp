/*
 * Turns layer names into their position in NAMES, which is the back-to-front drawing order.
 */
#include "engine/render/SortingLayers.h"

#include <stdexcept>
#include <string>

namespace engine::render {

// The match is exact and case-sensitive: "Arrow" gives 4, "arrow" gives -1.
int SortingLayers::IndexOf(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name)
            return static_cast<int>(i);
    return -1;
}

int SortingLayers::Require(std::string_view name) {
    const int index = IndexOf(name);
    if (index >= 0)
        return index;
    // Builds "Default, FieldBackground, ..." for the message, only on failure.
    std::string known;
    for (auto n : NAMES)
        known += (known.empty() ? "" : ", ") + std::string(n);
    throw std::invalid_argument("unknown sorting layer \"" + std::string(name) + "\" (layers: " + known +
                                ")");
}

} // namespace engine::render

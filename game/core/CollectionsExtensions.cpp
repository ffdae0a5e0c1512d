/*
 * Sums the leading elements of an int array.
 */
#include "game/core/CollectionsExtensions.h"

namespace game::CollectionsExtensions {

int SumArrayValues(std::span<const int> array, int stopAtIndex) {
    int sum = 0;
    // The signed cast makes -1 stop at once; an unsigned comparison would turn it into a huge
    // bound.
    for (std::size_t i = 0; i < array.size() && static_cast<std::ptrdiff_t>(i) <= stopAtIndex; ++i) {
        sum += array[i];
    }
    return sum;
}

} // namespace game::CollectionsExtensions

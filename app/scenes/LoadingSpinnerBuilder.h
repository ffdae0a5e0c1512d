#pragma once
// The loading spinner, on a canvas of its own above the popups and below the scene loader's cover:
//
//   LoadingSpinnerCanvas
//     LoadingSpinner               LoadingSpinner, control group (transparent, lets input through)
//       Spinner                    the dim veil that takes every tap while shown
//         Plate/Icon               the icon turns on a plate of its own
namespace engine {
class World;
}

namespace game {

class LoadingSpinner;

class LoadingSpinnerBuilder {
public:
    static constexpr int SORTING_ORDER = 500;

    LoadingSpinnerBuilder() = delete;
    // Call inside the scene's creation batch.
    static LoadingSpinner& Build(engine::World& world);
};

} // namespace game

#pragma once
// The parent of every arrow. Its list of arrows, in scene order (TopColumn 0-6, BottomColumn 0-6,
// LeftRow 0-5, RightRow 0-5), is the order in which the computer tries its moves.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/Coords.h"
#include "game/core/Enums.h"

#include <functional>
#include <vector>

namespace game {

class Arrow;

class ArrowsController : public engine::Component {
public:
    using ArrowHandler = std::function<void(engine::Vec3, Enums::ArrowType, int)>;

    const std::vector<Arrow*>& Arrows() const { return _arrows; }

    // Subscribes the handler to every arrow's move; the subscriptions end with this controller.
    void InitArrows(ArrowHandler onArrowClicked);
    void LockArrows();
    // Unlocks every arrow.
    void ResetArrows();
    // Unlocks the arrows whose first cell is not taken; true when every arrow stays locked.
    bool UnlockArrows(const std::vector<Coords>& takenFieldCoords);
    std::vector<Arrow*> GetUnlockedArrows() const;
    // Dims every arrow while no person may move (see Arrow::SetOpenToPlayer).
    void SetOpenToPlayer(bool open);

protected:
    void Awake() override;

private:
    std::vector<Arrow*> _arrows;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game

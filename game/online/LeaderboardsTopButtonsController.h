#pragma once
// The look of the period tabs: the selected one has the active sprite and is drawn in front; the
// others have the inactive sprite, a lower index in front of a higher one. A caption takes the colour
// that reads on its tab's sprite (dark on the bright active tab, light on the others).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class LeaderboardsTopButtonsController : public engine::Component {
public:
    void SetParts(std::vector<engine::ui::Button*> buttons, std::string activeButtonSprite,
                  std::string inactiveButtonSprite);
    void SetCaptionColors(engine::Color active, engine::Color inactive);
    int CurrentActiveIndex() const { return _currentActiveIndex; }
    // Selects tab `index` (as a tap on it does) and refreshes the look.
    void Select(int index);

protected:
    void Awake() override;

private:
    void Refresh();

    std::vector<engine::Handle<engine::ui::Button>> _buttons;
    std::string _activeButtonSprite;
    std::string _inactiveButtonSprite;
    std::optional<engine::Color> _activeCaption, _inactiveCaption;
    int _currentActiveIndex = 0;
    engine::SubscriptionBag _clicks;
};

} // namespace game

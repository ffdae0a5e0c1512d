#pragma once
// One level on the campaign map: its button with "Level\nN", a lock while the level is out of reach
// and a completion mark in place of the number once it has been won. A click starts the level.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/match/LevelInfo.h"
#include "game/shell/ButtonWithText.h"

#include <optional>

namespace game {

class LevelUI : public engine::Component {
public:
    // Set by whoever builds the item.
    struct Parts {
        ButtonWithText* levelButton = nullptr;
        engine::GameObject* lockMark = nullptr;
        engine::GameObject* completionMark = nullptr;
        // The medallion behind the number: its picture follows the level's state (optional).
        engine::ui::Image* medallion = nullptr;
    };
    void SetParts(const Parts& parts);

    void InitLevel(const LevelInfo& levelInfo);
    void RefreshLevel() { SetupLevel(); }

    const std::optional<LevelInfo>& CurrentLevelInfo() const { return _currentLevelInfo; }
    bool IsUnlocked() const { return _unlocked; }
    bool IsCompleted() const { return _completed; }

protected:
    void Start() override;

private:
    void SetupLevel();
    void LoadLevel();

    engine::Handle<ButtonWithText> _levelButton;
    engine::Handle<engine::GameObject> _lockMark;
    engine::Handle<engine::GameObject> _completionMark;
    engine::Handle<engine::ui::Image> _medallion;
    std::optional<LevelInfo> _currentLevelInfo;
    bool _unlocked = false;
    bool _completed = false;
};

} // namespace game

#pragma once
// The campaign map: every level of the catalogue as a medallion on a winding road, from the bottom
// of the first chapter up, with a banner where the computer grows stronger. Locked levels show a lock
// and cannot be clicked; won ones a completion mark. The items are made once, the first time the
// screen starts, and refreshed every time it is shown.
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/match/LevelUI.h"
#include "game/shell/Screen.h"

#include <utility>
#include <vector>

namespace game {

class LevelSelectionScreen : public Screen<LevelSelectionScreen> {
public:
    // Set by whoever builds the screen. The item template builds one LevelUI; the chapter template a
    // banner whose "Label" child names the chapter.
    struct Parts {
        engine::ui::Button* backButton = nullptr;
        engine::Prefab levelTemplate;
        engine::Prefab chapterTemplate;
        engine::ui::RectTransform* content = nullptr;
        engine::ui::ScrollRect* scroll = nullptr;
    };
    void SetParts(Parts parts);

    // Refreshes every level and opens the screen, scrolled to the furthest level the player reached.
    void ShowLevelSelectionScreen();
    void OnBack() override;

    const std::vector<engine::Handle<LevelUI>>& LevelUIs() const { return _levelUIs; }

    // Where the map puts things, from the top of its content (y down, pixels).
    static constexpr float ROW_HEIGHT = 230.0f;
    static constexpr float CHAPTER_HEIGHT = 210.0f;
    static constexpr float MAP_MARGIN = 120.0f;
    // Room kept above a chapter's banner when the map opens on it.
    static constexpr float BANNER_MARGIN = 30.0f;

protected:
    void Start() override;

private:
    void BuildList();
    engine::Routine RefreshLayout();
    void ScrollToCurrentLevel();

    engine::Handle<engine::ui::Button> _backButton;
    engine::Prefab _levelTemplate;
    engine::Prefab _chapterTemplate;
    engine::Handle<engine::ui::RectTransform> _content;
    engine::Handle<engine::ui::ScrollRect> _scroll;
    std::vector<engine::Handle<LevelUI>> _levelUIs;
    std::vector<float> _levelY;
    // Each chapter banner's top and bottom, from the top of the content.
    std::vector<std::pair<float, float>> _bannerSpans;
    float _contentHeight = 0;
    bool _built = false;
};

} // namespace game

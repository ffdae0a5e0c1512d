/*
 * Builds a scrolling map of the campaign from the GameManager's levels and opens it at the
 * furthest unlocked one. BuildList lays the content out once, from the top down, and records the
 * medallion heights, banner spans and total height that ScrollToCurrentLevel later works from.
 * SetParts has to come first; while the content, the level template or the GameManager is lacking,
 * BuildList does nothing and can be called again. Showing the screen scrolls at once and again
 * after the layout has been rebuilt.
 */
#include "game/match/LevelSelectionScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/match/GameManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

namespace {

// The road winds from side to side, one level a row.
float RoadX(int index) {
    // Stays within 250 units of the centre: levels 0 to 4 sit at about 0, 203, 237, 72 and -153.
    return 250.0f * std::sin(static_cast<float>(index) * 0.95f);
}

std::string ChapterName(Enums::AIDifficulty difficulty, int chapter) {
    // A strength other than Easy or Medium reads as "Hard".
    const char* strength = difficulty == Enums::AIDifficulty::Easy     ? "Easy"
                           : difficulty == Enums::AIDifficulty::Medium ? "Medium"
                                                                       : "Hard";
    return "Chapter " + std::to_string(chapter) + ": " + strength;
}

// Placed from the top edge of the content, centred horizontally at x.
void PlaceFromTop(RectTransform& rect, float x, float y) {
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 0.5f});
    // Callers measure y downwards from the top edge, while anchored positions grow upwards, hence
    // the minus.
    rect.SetAnchoredPosition({x, -y});
}

} // namespace

void LevelSelectionScreen::SetParts(Parts parts) {
    _backButton = parts.backButton;
    _levelTemplate = std::move(parts.levelTemplate);
    _chapterTemplate = std::move(parts.chapterTemplate);
    _content = parts.content;
    _scroll = parts.scroll;
}

void LevelSelectionScreen::Start() {
    if (IsDuplicate())
        return;
    if (auto* back = _backButton.Get())
        ButtonExtensions::RegisterButton(*back, [this] { OnBack(); });
    // May find the GameManager not there yet; ShowLevelSelectionScreen tries again.
    BuildList();
}

void LevelSelectionScreen::BuildList() {
    RectTransform* content = _content.Get();
    GameManager* gameManager = GameManager::Instance();
    if (_built || !content || !gameManager || !_levelTemplate.IsValid())
        return;
    // Set after the checks, so a call that came too early does not block a later one.
    _built = true;
    const auto& levels = gameManager->LevelsInfo();
    float y = MAP_MARGIN;
    int chapter = 0;
    std::optional<Enums::AIDifficulty> lastDifficulty;
    std::optional<Vec2> previous;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& level = levels[i];
        // The optional starts empty, so the first level opens a chapter. Chapters are runs of
        // equal difficulty: Easy, Easy, Medium, Easy makes three.
        if (level.aIDifficulty != lastDifficulty) {
            lastDifficulty = level.aIDifficulty;
            ++chapter;
            if (_chapterTemplate.IsValid()) {
                GameObject& banner = _chapterTemplate.Instantiate(&content->GetGameObject());
                banner.SetName("Chapter" + std::to_string(chapter));
                auto& bannerRect = RectTransform::Ensure(banner);
                const float centre = y + CHAPTER_HEIGHT / 2 - 40;
                PlaceFromTop(bannerRect, 0, centre);
                const float half = bannerRect.SizeDelta().y / 2;
                // Kept in the same downward measure as y, for ScrollToCurrentLevel to avoid
                // cutting a banner.
                _bannerSpans.emplace_back(centre - half, centre + half);
                if (GameObject* label = banner.Find("Label"))
                    if (auto* text = label->GetComponent<engine::ui::Label>())
                        text->SetText(ChapterName(level.aIDifficulty, chapter));
                // The road is broken by the banner.
                previous.reset();
            }
            // The space is taken even without a banner template.
            y += CHAPTER_HEIGHT;
        }
        const Vec2 at{RoadX(static_cast<int>(i)), y + ROW_HEIGHT / 2};
        if (previous) {
            // Three steps of road between two levels, drawn under the medallions.
            for (int step = 1; step <= 3; ++step) {
                // Gives 0.25, 0.5 and 0.75 of the way, so no dot falls on the centre of either
                // level.
                const float t = static_cast<float>(step) / 4.0f;
                GameObject& dot = content->GetGameObject().GetWorld().CreateObject(
                    "Road" + std::to_string(i) + "_" + std::to_string(step), &content->GetGameObject());
                auto& rect = RectTransform::Ensure(dot);
                rect.SetSizeDelta({34, 34});
                PlaceFromTop(rect, previous->x + (at.x - previous->x) * t,
                             previous->y + (at.y - previous->y) * t);
                auto& image = dot.AddComponent<engine::ui::Image>();
                image.SetSprite("PathDot");
                // Road dots are decoration and must not catch taps meant for the map.
                image.SetRaycastTarget(false);
                dot.SetSiblingIndex(0);
            }
        }
        previous = at;
        if (_levelUIs.size() <= i) {
            auto& item = _levelTemplate.Instantiate<LevelUI>(&content->GetGameObject());
            item.GetGameObject().SetName("Level" + std::to_string(level.levelID));
            _levelUIs.emplace_back(&item);
        }
        LevelUI* item = _levelUIs[i].Get();
        PlaceFromTop(RectTransform::Ensure(item->GetGameObject()), at.x, at.y);
        // Shares its index with _levelUIs; the scroll code looks up a level's height by its
        // position there.
        _levelY.push_back(at.y);
        item->InitLevel(level);
        y += ROW_HEIGHT;
    }
    _contentHeight = y + MAP_MARGIN;
    content->SetSizeDelta({content->SizeDelta().x, _contentHeight});
}

// Medallions are refreshed before the scroll, because the target is chosen by asking them whether
// they are unlocked.
void LevelSelectionScreen::ShowLevelSelectionScreen() {
    BuildList();
    for (auto& item : _levelUIs)
        if (LevelUI* level = item.Get())
            level->RefreshLevel();
    TurnOnScreen();
    ScrollToCurrentLevel();
    engine::StartRoutine(*this, RefreshLayout());
}

// Waits a frame, forces the layout, waits again and repeats the scroll with the settled sizes. The
// content is looked up after the wait, as it may be gone by then.
engine::Routine LevelSelectionScreen::RefreshLayout() {
    co_await engine::NextFrame();
    if (RectTransform* content = _content.Get())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    co_await engine::NextFrame();
    ScrollToCurrentLevel();
}

void LevelSelectionScreen::ScrollToCurrentLevel() {
    // The furthest level open to the player, a little below the top of the view.
    engine::ui::ScrollRect* scroll = _scroll.Get();
    RectTransform* content = _content.Get();
    if (!scroll || !content || _levelY.empty())
        return;
    // With no level unlocked the map opens at the first one.
    std::size_t furthest = 0;
    for (std::size_t i = 0; i < _levelUIs.size(); ++i)
        if (const LevelUI* level = _levelUIs[i].Get(); level && level->IsUnlocked())
            furthest = i;
    const RectTransform* viewport = scroll->Viewport();
    const float view = viewport ? viewport->GetRect().height : 0.0f;
    const float range = _contentHeight - view;
    // The content fits into the view, so there is nothing to scroll; this also keeps the division
    // below from a zero range.
    if (range <= 0)
        return;
    // Puts the level 35% down the view, within the scrollable range. With a view of 1000, content
    // of 5000 and the level at 3000, top is 2650 of 4000.
    float top = std::clamp(_levelY[furthest] - view * 0.35f, 0.0f, range);
    // A chapter's banner that the top edge would cut is shown whole instead (the level stays in view:
    // it sits further down than a banner's height).
    for (auto [bannerTop, bannerBottom] : _bannerSpans)
        if (bannerTop < top && top < bannerBottom)
            top = std::max(0.0f, bannerTop - BANNER_MARGIN);
    // The normalized position is 1 at the top and 0 at the bottom, so 2650 of 4000 becomes 0.3375.
    scroll->SetVerticalNormalizedPosition(1.0f - top / range);
}

// Without a main menu in this world the screen still closes.
void LevelSelectionScreen::OnBack() {
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOnScreen();
    TurnOffScreen();
}

} // namespace game

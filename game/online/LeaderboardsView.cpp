/*
 * Shows ranking entries in pooled rows, with a pinned tile below them for a player outside the top
 * ten and one shared label for notices. LoadLeaderboardView fills the tiles, takes the height of
 * whatever stands below the list from the viewport, and starts RefreshLayout, which settles
 * scrolling and the scrollbar over the next frames. ShowUnreachable leaves a list that is already
 * shown untouched.
 */
#include "game/online/LeaderboardsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/core/GameTexts.h"

namespace game {

void LeaderboardsView::SetParts(Parts parts) {
    _rankEntryTileFactory = std::move(parts.rankEntryTileFactory);
    _top10PlayersEntryTile = parts.top10PlayersEntryTile;
    _adjustableScrollbar = parts.adjustableScrollbar;
    _scrollRect = parts.scrollRect;
    _viewPort = parts.viewPort;
    _notice = parts.notice;
}

void LeaderboardsView::Awake() {
    if (auto* pinned = _top10PlayersEntryTile.Get())
        pinned->GetGameObject().SetActive(false);
    if (auto* notice = _notice.Get())
        notice->GetGameObject().SetActive(false);
}

void LeaderboardsView::Start() {
    // The full size is taken once, here or in the first load, whichever comes first. It must
    // precede the first shrinking, or later loads would start from a reduced height.
    if (auto* viewPort = _viewPort.Get(); viewPort && !_viewPortSizeTaken) {
        _viewPortSize = viewPort->SizeDelta();
        _viewPortSizeTaken = true;
    }
}

void LeaderboardsView::LoadLeaderboardView(const std::vector<PlayerLeaderboardEntry>& entries,
                                           bool isPlayerInTop10) {
    if (auto* viewPort = _viewPort.Get(); viewPort && !_viewPortSizeTaken) {
        _viewPortSize = viewPort->SizeDelta();
        _viewPortSizeTaken = true;
    }
    // Hides the whole pool first, so that rows left over from a longer list don't stay below a
    // shorter one.
    for (auto& row : _rankEntryTilesPool)
        if (auto* tile = row.Get())
            tile->Hide();
    engine::ui::ScrollRect* scrollRect = _scrollRect.Get();
    engine::ui::RectTransform* content = scrollRect ? scrollRect->Content() : nullptr;
    bool playerShown = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        RankEntryTileUI* tile = nullptr;
        // Outside the top ten, the last entry is the player's and goes to the pinned tile. With 11
        // entries, indices 0 to 9 use pooled rows and index 10 is pinned.
        if (!isPlayerInTop10 && i + 1 == entries.size()) {
            tile = _top10PlayersEntryTile.Get();
        } else {
            // The pool grows to i + 1 rows when needed and is reused by later loads; without a
            // content object or a factory it can't grow, and the entry is passed over.
            while (_rankEntryTilesPool.size() <= i && content && _rankEntryTileFactory)
                _rankEntryTilesPool.emplace_back(&_rankEntryTileFactory(content->GetGameObject()));
            if (i < _rankEntryTilesPool.size())
                tile = _rankEntryTilesPool[i].Get();
        }
        if (tile) {
            tile->InitTile(entries[i]);
            playerShown = playerShown || tile->IsPlayer();
        }
    }
    RankEntryTileUI* pinned = _top10PlayersEntryTile.Get();
    if (pinned)
        pinned->GetGameObject().SetActive(!isPlayerInTop10);
    _rowsShown = entries.size();
    const float noticeHeight = ShowNotice(entries.size(), playerShown);
    if (auto* viewPort = _viewPort.Get()) {
        // Starts from the full size at each load: 800 with a pinned tile of 90 and no notice gives
        // 710, and a notice of 60 as well gives 650.
        float height = _viewPortSize.y - noticeHeight;
        if (!isPlayerInTop10 && pinned)
            if (auto* rect = pinned->GetComponent<engine::ui::RectTransform>())
                height -= rect->SizeDelta().y;
        viewPort->SetSizeDelta({_viewPortSize.x, height});
    }
    // Done at once for an empty list, since the routine below doesn't start while the view is
    // inactive.
    if (entries.empty())
        RefreshScrollbarVisibility();
    if (GetGameObject().ActiveInHierarchy()) {
        // Ends a layout pass still waiting from the previous load, so that two don't work on the
        // same list.
        engine::StopRoutine(_layout);
        _layout = engine::StartRoutine(*this, RefreshLayout());
    }
}

engine::Routine LeaderboardsView::RefreshLayout() {
    if (auto* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
    co_await engine::NextFrame();
    // The handles are read again after each wait, because the objects may have gone in the
    // meantime.
    if (auto* scroll = _scrollRect.Get())
        if (auto* content = scroll->Content())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    co_await engine::NextFrame();
    // Waits a frame after the rebuild, as the height is worked out from the scrollbar's current
    // visible fraction.
    if (auto* bar = _adjustableScrollbar.Get())
        bar->RefreshSize();
    RefreshScrollbarVisibility();
    // Set again because the steps above can change the heights that the normalized position is
    // relative to.
    if (auto* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
}

void LeaderboardsView::ShowUnreachable() {
    if (_rowsShown > 0)
        return;
    if (auto* pinned = _top10PlayersEntryTile.Get())
        pinned->GetGameObject().SetActive(false);
    ShowCentredNotice(GameTexts::LEADERBOARD_UNREACHABLE_TEXT);
    RefreshScrollbarVisibility();
}

void LeaderboardsView::ShowCentredNotice(std::string_view text) {
    engine::ui::Label* notice = _notice.Get();
    if (!notice)
        return;
    engine::GameObject& object = notice->GetGameObject();
    auto& rect = engine::ui::RectTransform::Ensure(object);
    notice->SetText(std::string(text));
    // Set at each use, because ShowNotice moves the same label to the bottom edge.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    object.SetActive(true);
}

// Returns the height to keep free below the list: zero when the notice is centred, hidden or
// absent.
float LeaderboardsView::ShowNotice(size_t rows, bool playerShown) {
    engine::ui::Label* notice = _notice.Get();
    if (!notice)
        return 0;
    engine::GameObject& object = notice->GetGameObject();
    auto& rect = engine::ui::RectTransform::Ensure(object);
    if (rows == 0) {
        // Alone in the middle of the empty list.
        ShowCentredNotice(GameTexts::LEADERBOARD_EMPTY_TEXT);
        return 0;
    }
    if (playerShown) {
        object.SetActive(false);
        return 0;
    }
    // Where the player's own row would stand, below the others.
    notice->SetText(std::string(GameTexts::LEADERBOARD_PLAYER_MISSING_TEXT));
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    object.SetActive(true);
    return rect.SizeDelta().y;
}

void LeaderboardsView::RefreshScrollbarVisibility() {
    auto* bar = _adjustableScrollbar.Get();
    auto* scroll = _scrollRect.Get();
    if (!bar || !scroll)
        return;
    auto* content = scroll->Content();
    auto* viewport = scroll->Viewport();
    // The half unit absorbs rounding: content of 600.3 in a viewport of 600 shows no scrollbar,
    // 601 does. A missing content or viewport counts as no overflow.
    const bool overflows =
        content && viewport && content->GetRect().height > viewport->GetRect().height + 0.5f;
    bar->GetGameObject().SetActive(overflows);
}

} // namespace game

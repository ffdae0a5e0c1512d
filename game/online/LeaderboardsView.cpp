#include "game/online/LeaderboardsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace game {

void LeaderboardsView::SetParts(Parts parts) {
    _rankEntryTileFactory = std::move(parts.rankEntryTileFactory);
    _top10PlayersEntryTile = parts.top10PlayersEntryTile;
    _adjustableScrollbar = parts.adjustableScrollbar;
    _scrollRect = parts.scrollRect;
    _viewPort = parts.viewPort;
}

void LeaderboardsView::Awake() {
    if (auto* pinned = _top10PlayersEntryTile.Get())
        pinned->GetGameObject().SetActive(false);
}

void LeaderboardsView::Start() {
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
    for (auto& row : _rankEntryTilesPool)
        if (auto* tile = row.Get())
            tile->Hide();
    engine::ui::ScrollRect* scrollRect = _scrollRect.Get();
    engine::ui::RectTransform* content = scrollRect ? scrollRect->Content() : nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        RankEntryTileUI* tile = nullptr;
        if (!isPlayerInTop10 && i + 1 == entries.size()) {
            tile = _top10PlayersEntryTile.Get();
        } else {
            while (_rankEntryTilesPool.size() <= i && content && _rankEntryTileFactory)
                _rankEntryTilesPool.emplace_back(&_rankEntryTileFactory(content->GetGameObject()));
            if (i < _rankEntryTilesPool.size())
                tile = _rankEntryTilesPool[i].Get();
        }
        if (tile)
            tile->InitTile(entries[i]);
    }
    RankEntryTileUI* pinned = _top10PlayersEntryTile.Get();
    if (pinned)
        pinned->GetGameObject().SetActive(!isPlayerInTop10);
    if (auto* viewPort = _viewPort.Get()) {
        float height = _viewPortSize.y;
        if (!isPlayerInTop10 && pinned)
            if (auto* rect = pinned->GetComponent<engine::ui::RectTransform>())
                height -= rect->SizeDelta().y;
        viewPort->SetSizeDelta({_viewPortSize.x, height});
    }
    if (GetGameObject().ActiveInHierarchy()) {
        engine::StopRoutine(_layout);
        _layout = engine::StartRoutine(*this, RefreshLayout());
    }
}

engine::Routine LeaderboardsView::RefreshLayout() {
    if (auto* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
    co_await engine::NextFrame();
    if (auto* scroll = _scrollRect.Get())
        if (auto* content = scroll->Content())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    co_await engine::NextFrame();
    if (auto* bar = _adjustableScrollbar.Get())
        bar->RefreshSize();
    if (auto* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
}

} // namespace game

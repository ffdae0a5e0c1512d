/*
 * Forwards the start of a bar drag to the scroll snap, and at its end converts the bar's value to
 * a page and switches there.
 */
#include "game/shell/ScrollbarSnap.h"

namespace game {

void ScrollbarSnap::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (auto* snap = _horizontalScrollSnap.Get())
        snap->OnBeginDrag(eventData);
}

void ScrollbarSnap::OnEndDrag(engine::ui::PointerEventData&) {
    auto* snap = _horizontalScrollSnap.Get();
    auto* bar = _scrollBar.Get();
    if (snap && bar)
        snap->ChangeCurrentPage(snap->GetCurrentPage(bar->Value()));
}

} // namespace game

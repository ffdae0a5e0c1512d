#pragma once
// Snaps a paged scroll view to the page nearest to where its scroll bar was dragged.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Scrollbar.h"
#include "game/shell/HorizontalScrollSnap.h"

namespace game {

class ScrollbarSnap : public engine::Component,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IEndDragHandler {
public:
    // Set by whoever builds the view.
    void SetHorizontalScrollSnap(HorizontalScrollSnap* snap) { _horizontalScrollSnap = snap; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override { _scrollBar = GetComponent<engine::ui::Scrollbar>(); }

private:
    engine::Handle<HorizontalScrollSnap> _horizontalScrollSnap;
    engine::Handle<engine::ui::Scrollbar> _scrollBar;
};

} // namespace game

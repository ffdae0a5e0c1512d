/*
 * Keeps a current page number and moves the scroll view to match it. Start counts the pages,
 * places the view and wires the buttons; from then on button clicks and finished drags go through
 * NextPage or PreviousPage, which check the range, to ChangeCurrentPage, which updates the text
 * and starts the move. One tween is held at a time, and a drag stops it so that the two do not
 * fight over the position.
 */
#include "game/shell/HorizontalScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "game/shell/ButtonExtensions.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

void HorizontalScrollSnap::Start() {
    _scrollRect = GetComponent<engine::ui::ScrollRect>();
    auto* scroll = _scrollRect.Get();
    if (!scroll || !scroll->Content()) {
        engine::Log::Error("[HorizontalScrollSnap] '" + GetGameObject().Name() +
                           "' has no scroll view with content");
        return;
    }
    _pagesCount = static_cast<int>(scroll->Content()->GetGameObject().ChildCount());
    if (_pagesCount < 2)
        engine::Log::Warning("[HorizontalScrollSnap] '" + GetGameObject().Name() +
                             "' pages need at least two pages");
    // Placed without a tween, from the current page number, so a page chosen before Start is the
    // one first shown.
    scroll->SetHorizontalNormalizedPosition(PagePosition(_currentPageID));
    WritePageText();
    // The listeners test a handle, so a click that comes after this component is gone does
    // nothing.
    engine::Handle<HorizontalScrollSnap> self(this);
    if (auto* next = _nextButton.Get())
        ButtonExtensions::RegisterButton(*next, [self] {
            if (self)
                self->NextPage();
        });
    if (auto* prev = _prevButton.Get())
        ButtonExtensions::RegisterButton(*prev, [self] {
            if (self)
                self->PreviousPage();
        });
}

float HorizontalScrollSnap::PagePosition(int pageID) const {
    // Pages are spread evenly over 0 to 1: three pages stand at 0, 0.5 and 1. A single page would
    // divide by zero, so it gets 0.
    return _pagesCount > 1 ? static_cast<float>(pageID) / static_cast<float>(_pagesCount - 1) : 0.0f;
}

std::string HorizontalScrollSnap::PageText() const {
    return fmt::format("{0}/{1}", _currentPageID + 1, _pagesCount);
}

void HorizontalScrollSnap::WritePageText() {
    if (auto* label = _pageText.Get())
        label->SetText(PageText());
}

void HorizontalScrollSnap::StopTween() {
    if (_tween)
        _tween->Kill(false);
    _tween.reset();
}

// The number is not checked here: callers must pass 0 to _pagesCount - 1. The page text changes at
// once, before the view has arrived.
void HorizontalScrollSnap::ChangeCurrentPage(int pageID) {
    _currentPageID = pageID;
    WritePageText();
    auto* scroll = _scrollRect.Get();
    if (!scroll)
        return;
    // One move at a time, and no leftover drag inertia pushing against it.
    StopTween();
    scroll->StopMovement();
    _tween = engine::ui::TweenHorizontalNormalizedPosition(*scroll, PagePosition(pageID), _animTime);
}

void HorizontalScrollSnap::NextPage() {
    if (_currentPageID < _pagesCount - 1)
        ChangeCurrentPage(_currentPageID + 1);
}

void HorizontalScrollSnap::PreviousPage() {
    if (_currentPageID > 0)
        ChangeCurrentPage(_currentPageID - 1);
}

int HorizontalScrollSnap::GetCurrentPage(float value) const {
    // To one decimal first, then to the nearest page; both round halves to the even neighbour.
    const double scaled = static_cast<double>(_pagesCount - 1) * static_cast<double>(value);
    // The two roundings can differ from a single one: with four pages, 0.49 gives 1.47, then 1.5,
    // then page 2, while 0.48 gives 1.44, then 1.4, then page 1.
    const double oneDecimal = std::nearbyint(scaled * 10.0) / 10.0;
    return static_cast<int>(std::nearbyint(oneDecimal));
}

bool HorizontalScrollSnap::GetDragDirection(const engine::ui::PointerEventData& eventData) {
    const engine::Vec2 d = eventData.position - eventData.pressPosition;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Only the sign of the horizontal part counts, however steep the drag. The length test avoids
    // dividing by zero when the pointer ends where it was pressed; the answer is then false.
    return length > 0 && d.x / length < 0;
}

void HorizontalScrollSnap::OnBeginDrag(engine::ui::PointerEventData&) {
    StopTween();
}

void HorizontalScrollSnap::OnDrag(engine::ui::PointerEventData&) {
    // Only the first OnDrag of a drag gets past this; OnEndDrag arms it again.
    if (!_canStartDrag)
        return;
    StopTween();
    _canStartDrag = false;
}

void HorizontalScrollSnap::OnEndDrag(engine::ui::PointerEventData& eventData) {
    _canStartDrag = true;
    if (GetDragDirection(eventData))
        NextPage();
    else
        PreviousPage();
}

} // namespace game

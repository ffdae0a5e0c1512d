#pragma once
// A scroll view that pages horizontally: buttons and drags move it a whole page at a time, with a
// "current/count" page text. The pages are the children of the scroll view's content; there must be
// at least two.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

#include <string>

namespace game {

class HorizontalScrollSnap : public engine::Component,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler {
public:
    // Set by whoever builds the view; each is optional.
    void SetNextButton(engine::ui::Button* button) { _nextButton = button; }
    void SetPrevButton(engine::ui::Button* button) { _prevButton = button; }
    void SetPageText(engine::ui::Label* label) { _pageText = label; }
    // Seconds of the move to a page.
    void SetAnimTime(float seconds) { _animTime = seconds; }

    int CurrentPageID() const { return _currentPageID; }
    int PagesCount() const { return _pagesCount; }
    // "2/3": the 1-based current page and the page count.
    std::string PageText() const;

    // Moves to `pageID` (0-based) over the animation time.
    void ChangeCurrentPage(int pageID);
    void NextPage();
    void PreviousPage();
    // The page nearest to a horizontal normalized position.
    int GetCurrentPage(float value) const;
    // The drag went leftward (towards the next page).
    static bool GetDragDirection(const engine::ui::PointerEventData& eventData);

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override { StopTween(); }

private:
    float PagePosition(int pageID) const;
    void WritePageText();
    void StopTween();

    engine::Handle<engine::ui::Button> _nextButton;
    engine::Handle<engine::ui::Button> _prevButton;
    engine::Handle<engine::ui::Label> _pageText;
    engine::Handle<engine::ui::ScrollRect> _scrollRect;
    engine::tween::TweenPtr _tween;
    int _pagesCount = 0;
    int _currentPageID = 0;
    float _animTime = 1.0f;
    bool _canStartDrag = true;
};

} // namespace game

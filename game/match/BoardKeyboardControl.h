#pragma once
// Playing the board from the keyboard: a focus ring on one of the 26 arrows, moved round the border
// by the arrow keys, and Return or Space to play from it. The keys along a side move the ring along
// the border (round the corners); the key pointing into the board jumps to the arrow at the other end
// of the same line. A key press is taken only while a tap could reach the focused arrow (the match
// screen is up and nothing is drawn over it), and it plays through the arrow's own click, so locks,
// turns and the tutorial's restrictions apply exactly as to a tap.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyCode.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Enums.h"

#include <optional>

namespace game {

class Arrow;

class BoardKeyboardControl : public engine::Component {
public:
    // The clockwise place of an arrow on the border: top row left to right (0-6), right side top to
    // bottom (7-12), bottom row right to left (13-19), left side bottom to top (20-25).
    static constexpr int RING_SIZE = 26;
    static int RingIndex(Enums::ArrowType type, int line);
    static std::pair<Enums::ArrowType, int> AtRing(int index);
    // Where `key` takes the focus from `index`, or none when the key points out of the board.
    static std::optional<int> Step(int index, engine::KeyCode key);

    // The ring's picture; set by whoever builds the board.
    void SetRing(engine::render::SpriteRenderer* ring) { _ring = ring; }
    bool IsRingShown() const;
    int FocusedIndex() const { return _focus; }
    // The arrow under the ring (null without a board).
    Arrow* FocusedArrow() const;

protected:
    void Update() override;

private:
    bool BoardReachable(const Arrow& arrow) const;
    void ShowRing(bool shown);
    void PlaceRing();

    engine::Handle<engine::render::SpriteRenderer> _ring;
    int _focus = 3; // the top arrow of the middle column
    bool _wanted = false;
};

} // namespace game

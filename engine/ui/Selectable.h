#pragma once
// Base of the controls a player presses: Button, Toggle, Slider, Scrollbar, InputField. It tracks
// whether the pointer is over it and pressing it, and tints its target graphic with the colour of its
// state (normal, highlighted, pressed, disabled) at once, without a fade. A control reacts only while
// it is interactable: its own flag, every control group above it, and active and enabled.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::FromRGBA8(245, 245, 245);
    Color pressed = Color::FromRGBA8(200, 200, 200);
    Color disabled = Color::FromRGBA8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // The own flag, the control groups above, and active and enabled.
    bool IsInteractable() const;

    // The graphic tinted by the state colours (by default the Graphic on the same object).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    State CurrentState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    // Applies the colour of the current state to the target graphic (also done on every pointer event
    // and every frame, so a control group that locks the control greys it out).
    void RefreshTint();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    mutable Handle<Graphic> _targetGraphic;
    bool _targetSet = false;
    ColorBlock _colors;
};

} // namespace engine::ui

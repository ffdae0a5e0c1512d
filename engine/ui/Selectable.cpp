/*
 * Derives a control's visual state from its pointer flags and interactability, and pushes the
 * matching colour to a graphic. The state is not stored: handlers change a flag and call
 * RefreshTint, which works it out again. Derived controls that override a pointer handler must
 * call the base one to keep the flags right.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && ControlGroup::IsInteractable(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    // Looks the graphic up on first use and keeps it in the mutable handle. Once SetTargetGraphic
    // has been called the lookup is off, so an explicit null means no tint.
    if (!_targetSet && !_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
    return _targetGraphic.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    _targetSet = true;
    RefreshTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    RefreshTint();
}

Selectable::State Selectable::CurrentState() const {
    // The order sets the priority: disabled hides a press, and a press outranks hovering, so a
    // held control stays pressed when the pointer slides off.
    if (!IsInteractable())
        return State::Disabled;
    if (_pointerDown)
        return State::Pressed;
    if (_pointerInside)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::RefreshTint() {
    Graphic* target = TargetGraphic();
    if (!target)
        return;
    Color c = _colors.normal;
    switch (CurrentState()) {
    case State::Normal:
        c = _colors.normal;
        break;
    case State::Highlighted:
        c = _colors.highlighted;
        break;
    case State::Pressed:
        c = _colors.pressed;
        break;
    case State::Disabled:
        c = _colors.disabled;
        break;
    }
    const float m = _colors.colorMultiplier;
    target->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    _pointerDown = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    _pointerDown = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Cleared so that the control does not come back pressed or highlighted when it is enabled
    // again.
    _pointerDown = false;
    _pointerInside = false;
    RefreshTint();
}

void Selectable::LateUpdate() {
    RefreshTint();
}

} // namespace engine::ui

#pragma once
// An on/off switch. A click flips it (unless its group forbids switching the last one off); its
// graphic (a check mark) is enabled exactly while it is on. OnValueChanged is raised with the new
// value on every change, SetIsOnWithoutNotify excepted.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    // Shown while on.
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    ToggleGroup* Group() const { return _group.Get(); }
    // Joins `group` (leaving the previous one); null leaves any group.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void RefreshGraphic();

    bool _isOn = false;
    Handle<Graphic> _graphic;
    Handle<ToggleGroup> _group;
};

} // namespace engine::ui

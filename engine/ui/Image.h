#pragma once
// A sprite drawn in an element's rectangle. Sprites are named; the renderer resolves the name.
// Sliced images stretch the sprite's centre and keep its borders; filled images show only the part
// given by the fill amount (a bar or a radial wipe), which is how timers and progress bars are drawn.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // Shown instead of the sprite while not empty (a button's pressed look, for instance).
    const std::string& OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::string sprite) { _overrideSprite = std::move(sprite); }
    // The sprite a renderer draws: the override when set, else the sprite (empty: a plain colour box).
    const std::string& ActiveSprite() const { return _overrideSprite.empty() ? _sprite : _overrideSprite; }

    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
    // 1 right, 2 top, 3 left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    // Keeps the sprite's aspect ratio inside the rectangle instead of stretching it.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

private:
    std::string _sprite;
    std::string _overrideSprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1;
    bool _preserveAspect = false;
};

} // namespace engine::ui

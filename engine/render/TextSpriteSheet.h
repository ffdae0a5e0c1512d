#pragma once
// Names the sprite sheet a label's inline sprites (<sprite name="X">) come from, when it is not the
// default "CurrencyAtlas". Put it on the label's object.
#include "engine/core/Component.h"
#include "engine/render/SpriteLibrary.h"

#include <string>

namespace engine::render {

class TextSpriteSheet : public Component {
public:
    TextSpriteSheet() = default;
    explicit TextSpriteSheet(std::string sheet) : _sheet(std::move(sheet)) {}

    const std::string& Sheet() const { return _sheet; }
    void SetSheet(std::string sheet) { _sheet = std::move(sheet); }

private:
    std::string _sheet{SpriteLibrary::DEFAULT_INLINE_SHEET};
};

} // namespace engine::render

#pragma once
// What a control without a caption says it is: an icon button carries one so that screen readers and
// automation ("tap-text Settings") can name it. A captioned button needs none; its label is its name.
#include "engine/core/Component.h"

#include <string>
#include <utility>

namespace engine::ui {

class AccessibleLabel : public Component {
public:
    explicit AccessibleLabel(std::string text = {}) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

} // namespace engine::ui

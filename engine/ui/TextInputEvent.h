#pragma once
// Text and editing keys as a focused text field receives them. The event system hands them to the
// selected object when it implements ITextInputReceiver: typed text (UTF-8, as the platform delivers
// it) as InsertText, and the editing keys through FromKey.
#include "engine/core/KeyCode.h"

#include <optional>
#include <string>

namespace engine::ui {

struct TextInputEvent {
    enum class Kind { InsertText, Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

    Kind kind = Kind::InsertText;
    std::string text;             // InsertText only
    bool extendSelection = false; // Left/Right/Home/End with shift held: move the caret, keep the anchor

    static TextInputEvent Insert(std::string utf8) { return {Kind::InsertText, std::move(utf8), false}; }
    static TextInputEvent Of(Kind kind, bool extendSelection = false) { return {kind, {}, extendSelection}; }
    // Backspace, Delete, arrows, Home, End; Return submits and Escape cancels. None for other keys.
    static std::optional<TextInputEvent> FromKey(KeyCode key, bool shift = false) {
        switch (key) {
        case KeyCode::Backspace:
            return Of(Kind::Backspace);
        case KeyCode::Delete:
            return Of(Kind::Delete);
        case KeyCode::Left:
            return Of(Kind::Left, shift);
        case KeyCode::Right:
            return Of(Kind::Right, shift);
        case KeyCode::Home:
            return Of(Kind::Home, shift);
        case KeyCode::End:
            return Of(Kind::End, shift);
        case KeyCode::Return:
            return Of(Kind::Submit);
        case KeyCode::Escape:
            return Of(Kind::Cancel);
        default:
            return std::nullopt;
        }
    }
};

// Implemented by components that take typed text while selected (InputField). The event system calls
// OnSelect when the object becomes the selected one and OnDeselect when the selection moves away.
class ITextInputReceiver {
public:
    virtual ~ITextInputReceiver() = default;
    virtual void OnTextInput(const TextInputEvent& event) = 0;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

} // namespace engine::ui

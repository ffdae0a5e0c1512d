#pragma once
// A single-line text field. A press selects it (the event system then sends it typed text and editing
// keys, TextInputEvent.h); it edits only while focused and interactable. The caret and the selection
// count characters (code points), not bytes; the character limit does too. Alphanumeric fields accept
// only the ASCII letters and digits; every field drops control characters. The text is shown by a
// label (markup off, so the typed text appears as typed) and the placeholder graphic is enabled
// while the text is empty.
//
// With a text viewport (SetTextViewport) the text label lives inside that rectangle, is clipped to it,
// and slides sideways so that the caret stays in view: the end of a long name being typed is what
// shows. An optional caret graphic in the viewport stands at the caret while the field is focused.
//
// Events: OnValueChanged on every change of the text (SetTextWithoutNotify excepted); OnSubmit on
// Return, followed by OnEndEdit; OnEndEdit whenever the field loses focus (Escape, selection moving
// away, DeactivateInputField, being disabled).
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInputEvent.h"

#include <string>

namespace engine::ui {

class Graphic;
class Label;
class RectTransform;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputReceiver {
public:
    enum class ContentType { Standard, Alphanumeric };

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;

    const std::string& Text() const { return _text; }
    // Filtered by the content type and cut to the character limit.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);
    // 0: no limit. Throws std::invalid_argument when negative.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    Label* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Label* label);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    // The rectangle the text shows in, a parent of the text label; a RectMask is added to it.
    RectTransform* TextViewport() const { return _viewport.Get(); }
    void SetTextViewport(RectTransform* viewport);
    // A thin graphic (a child of the viewport) shown at the caret while focused.
    void SetCaret(Graphic* caret);
    // How far the text is slid to the left inside its viewport, in its units.
    float ScrollOffset() const { return _scroll; }

    bool IsFocused() const { return _focused; }
    // Focuses the field with the caret at the end of the text.
    void ActivateInputField();
    void DeactivateInputField();

    // Caret and selection, in characters. The selection runs between the anchor and the caret.
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    int SelectionAnchor() const { return _anchor; }
    void SetSelection(int anchor, int caret);
    void SelectAll();
    bool HasSelection() const { return _anchor != _caret; }
    std::string SelectedText() const;
    // Number of characters of the text.
    int Length() const;

    // Editing (ignored unless focused and interactable).
    void OnTextInput(const TextInputEvent& event) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData&) override {}

protected:
    void OnDisable() override;
    // The viewport's width can change with the screen: keep the caret in view.
    void LateUpdate() override {
        Selectable::LateUpdate();
        RefreshScroll();
    }

private:
    std::string Filter(std::string_view utf8, int room) const;
    void Replace(int from, int to, const std::string& insert);
    void Apply(std::string text, bool notify);
    void RefreshDisplay();
    // Slides the text so the caret is inside the viewport and places the caret graphic.
    void RefreshScroll();

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    Handle<Label> _textComponent;
    Handle<Graphic> _placeholder;
    Handle<RectTransform> _viewport;
    Handle<Graphic> _caretGraphic;
    float _scroll = 0;
    bool _focused = false;
    int _caret = 0;
    int _anchor = 0;
};

} // namespace engine::ui

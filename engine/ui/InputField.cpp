/*
 * Edits one line of UTF-8 text and shows it through a label, a caret graphic and a scrolling
 * viewport, counting positions in whole characters rather than bytes. Key events reach
 * OnTextInput, which moves the caret or calls Replace; Replace and the text setters filter their
 * input and end in Apply, which stores the text, clamps the caret, redraws and notifies. `_anchor`
 * and `_caret` bound the selection, which is empty when they are equal. Editing needs focus, which
 * a left press gives and submit, cancel or disabling takes away.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine::ui {

namespace {

// Splits UTF-8 into whole characters, dropping bytes that do not form a valid sequence.
std::vector<std::string> Characters(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length, and 0 marks a byte that cannot start one. C3
        // shifted right by 5 is 6, so C3 A9 is read as one two-byte character. A broken sequence
        // loses only its first byte, and decoding tries again at the next.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = n > 0 && i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            ++i;
            continue;
        }
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string Join(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < chars.size(); ++i)
        out += chars[i];
    return out;
}

bool IsAsciiAlphanumeric(const std::string& ch) {
    if (ch.size() != 1)
        return false;
    const char c = ch[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsControl(const std::string& ch) {
    if (ch.size() == 1)
        return static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F;
    // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
    return ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xC2 &&
           static_cast<unsigned char>(ch[1]) < 0xA0;
}

// Width of `text` in the label's font and size, on one line.
float TextWidth(Label& label, const std::string& text) {
    if (text.empty())
        return 0;
    // The label itself does the measuring, so its text is swapped out and put back afterwards.
    std::string shown = label.Text();
    label.SetText(text);
    const float width = label.Measure(label.ResolvedFontSize()).x;
    label.SetText(std::move(shown));
    return width;
}

// Room kept right of the caret, so it is not drawn on the viewport's edge.
constexpr float CARET_ROOM = 6;
constexpr float CARET_WIDTH = 4;

} // namespace

int InputField::Length() const {
    return static_cast<int>(Characters(_text).size());
}

std::string InputField::Filter(std::string_view utf8, int room) const {
    std::string out;
    int taken = 0;
    // Dropped characters do not use up room: with room for 2, an a, a tab, b and c give ab.
    // Negative room means no limit.
    for (const std::string& ch : Characters(utf8)) {
        if (room >= 0 && taken >= room)
            break;
        if (IsControl(ch))
            continue;
        if (_contentType == ContentType::Alphanumeric && !IsAsciiAlphanumeric(ch))
            continue;
        out += ch;
        ++taken;
    }
    return out;
}

void InputField::Apply(std::string text, bool notify) {
    const bool changed = text != _text;
    _text = std::move(text);
    // The new text can be shorter, so caret and anchor are clamped before RefreshDisplay measures
    // up to the caret. Listeners are called last and find the new text, caret and display in step.
    const int length = Length();
    _caret = std::clamp(_caret, 0, length);
    _anchor = std::clamp(_anchor, 0, length);
    RefreshDisplay();
    if (changed && notify)
        OnValueChanged.Invoke(_text);
}

void InputField::SetText(std::string text) {
    Apply(Filter(text, _characterLimit > 0 ? _characterLimit : -1), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Apply(Filter(text, _characterLimit > 0 ? _characterLimit : -1), false);
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    // Runs the present text through the new filter, which may shorten it and raise OnValueChanged.
    SetText(_text);
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0)
        throw std::invalid_argument("character limit must not be negative");
    _characterLimit = limit;
    SetText(_text);
}

void InputField::SetTextComponent(Label* label) {
    _textComponent = label;
    // Typed markup must appear as the characters entered, or caret widths would not match the
    // text.
    if (label)
        label->SetRichTextEnabled(false);
    RefreshDisplay();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    RefreshDisplay();
}

void InputField::SetTextViewport(RectTransform* viewport) {
    _viewport = viewport;
    // The label can grow wider than the viewport and is shifted inside it, so a mask has to hide
    // what sticks out.
    if (viewport && !viewport->GetGameObject().GetComponent<RectMask>())
        viewport->GetGameObject().AddComponent<RectMask>();
    RefreshDisplay();
}

void InputField::SetCaret(Graphic* caret) {
    _caretGraphic = caret;
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (auto* label = _textComponent.Get())
        label->SetText(_text);
    if (auto* placeholder = _placeholder.Get())
        placeholder->SetEnabled(_text.empty());
    RefreshScroll();
}

void InputField::RefreshScroll() {
    Label* label = _textComponent.Get();
    RectTransform* viewport = _viewport.Get();
    Graphic* caret = _caretGraphic.Get();
    // Done before the early return, so the caret follows focus even without a label or viewport.
    if (caret)
        caret->SetEnabled(_focused);
    if (!label || !viewport)
        return;
    const float view = viewport->GetRect().width;
    const auto chars = Characters(_text);
    const float full = TextWidth(*label, _text);
    const float caretX = TextWidth(*label, Join(chars, 0, static_cast<size_t>(_caret)));
    // Only as far as needed: the caret just inside the right edge, or at the left edge.
    if (caretX - _scroll > view - CARET_ROOM)
        _scroll = caretX - view + CARET_ROOM;
    if (caretX - _scroll < 0)
        _scroll = caretX;
    // Also pulls the text back after deletions. In a view 100 wide, text of 150 with the caret at
    // its end scrolls by 56 and draws the caret at 94; cut to 80, the scroll returns to 0.
    _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, full + CARET_ROOM - view));
    auto& rect = RectTransform::Ensure(label->GetGameObject());
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({std::max(view, full + CARET_ROOM), 0});
    rect.SetAnchoredPosition({-_scroll, 0});
    if (caret) {
        auto& caretRect = RectTransform::Ensure(caret->GetGameObject());
        caretRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        caretRect.SetPivot({0, 0.5f});
        caretRect.SetSizeDelta({CARET_WIDTH, label->ResolvedFontSize() * Label::LINE_HEIGHT});
        caretRect.SetAnchoredPosition({caretX - _scroll, 0});
    }
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable())
        return;
    _focused = true;
    _caret = _anchor = Length();
    RefreshScroll();
}

void InputField::DeactivateInputField() {
    if (!_focused)
        return;
    // Focus is cleared before OnEndEdit, so a listener that calls this again returns at once and
    // the event is raised once per edit.
    _focused = false;
    _anchor = _caret;
    RefreshScroll();
    OnEndEdit.Invoke(_text);
}

void InputField::SetCaretPosition(int position) {
    SetSelection(position, position);
}

void InputField::SetSelection(int anchor, int caret) {
    const int length = Length();
    _anchor = std::clamp(anchor, 0, length);
    _caret = std::clamp(caret, 0, length);
    RefreshScroll();
}

void InputField::SelectAll() {
    SetSelection(0, Length());
}

std::string InputField::SelectedText() const {
    const auto chars = Characters(_text);
    return Join(chars, static_cast<size_t>(std::min(_anchor, _caret)),
                static_cast<size_t>(std::max(_anchor, _caret)));
}

void InputField::Replace(int from, int to, const std::string& insert) {
    const auto chars = Characters(_text);
    const int length = static_cast<int>(chars.size());
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    // Room is what the limit leaves after the replaced part is gone: limit 10, length 9 and 3
    // characters replaced leave 4. Excess input is cut rather than refused.
    const int room = _characterLimit > 0 ? std::max(0, _characterLimit - (length - (to - from))) : -1;
    const std::string kept = Filter(insert, room);
    const int inserted = static_cast<int>(Characters(kept).size());
    std::string text =
        Join(chars, 0, static_cast<size_t>(from)) + kept + Join(chars, static_cast<size_t>(to), chars.size());
    // Set before Apply, which scrolls to the caret and may call listeners.
    _caret = _anchor = from + inserted;
    Apply(std::move(text), true);
}

void InputField::OnTextInput(const TextInputEvent& event) {
    if (!_focused || !IsInteractable())
        return;
    const int selStart = std::min(_anchor, _caret), selEnd = std::max(_anchor, _caret);
    const int length = Length();
    // Extending leaves the anchor in place so the selection grows or shrinks; otherwise the anchor
    // follows and the selection is gone.
    auto move = [&](int to, bool extend) {
        _caret = std::clamp(to, 0, length);
        if (!extend)
            _anchor = _caret;
    };
    using Kind = TextInputEvent::Kind;
    switch (event.kind) {
    case Kind::InsertText:
        Replace(selStart, selEnd, event.text);
        break;
    case Kind::Backspace:
        if (HasSelection())
            Replace(selStart, selEnd, {});
        else if (_caret > 0)
            Replace(_caret - 1, _caret, {});
        break;
    case Kind::Delete:
        if (HasSelection())
            Replace(selStart, selEnd, {});
        else if (_caret < length)
            Replace(_caret, _caret + 1, {});
        break;
    case Kind::Left:
        // With a selection, a plain arrow goes to the edge on its side instead of one character on
        // from the caret.
        if (HasSelection() && !event.extendSelection)
            move(selStart, false);
        else
            move(_caret - 1, event.extendSelection);
        break;
    case Kind::Right:
        if (HasSelection() && !event.extendSelection)
            move(selEnd, false);
        else
            move(_caret + 1, event.extendSelection);
        break;
    case Kind::Home:
        move(0, event.extendSelection);
        break;
    case Kind::End:
        move(length, event.extendSelection);
        break;
    case Kind::Submit:
        // Submit listeners run while the field still has focus; OnEndEdit follows from the
        // deactivation.
        OnSubmit.Invoke(_text);
        DeactivateInputField();
        break;
    case Kind::Cancel:
        // Cancelling keeps the text as typed and still raises OnEndEdit.
        DeactivateInputField();
        break;
    }
    // Replace has already refreshed, but pure caret moves have not.
    RefreshScroll();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left)
        ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine::ui

/*
 * Edits a UTF-8 string from each frame's input and keeps the label and placeholder in step with
 * it. Typed text is decoded one code point at a time, tested against the limit and the validation,
 * then appended as its original bytes. Changes to the stored text end in Changed, which refreshes
 * the labels before listeners hear of them. Focus gates the frame update, and ending an edit
 * clears it before invoking the end event.
 */
#include "engine/ui/InputField.h"

#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a code point, which is
// how the helpers below find boundaries.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t CountCodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    }
    return n;
}

// The code point starting at s[i] and its length in bytes. A malformed sequence reads as 0 (which no
// field accepts), length 1, so broken bytes are dropped rather than stored.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    length = 1;
    auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return lead;
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // gets 0 and is refused on the next line.
    std::size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0 || i + extra >= s.size()) return 0;
    // The shifted mask keeps the lead's payload bits. For 0xC3 0xA9, extra is 1, the mask 0x1F
    // leaves 3, and the loop gives (3 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(next)) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return cp;
}

void TruncateToCodePoints(std::string& s, std::size_t limit) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Cuts where the first code point past the limit starts, so none is split: "aéb" with
        // limit 2 is cut at byte 3, after the two bytes of é.
        if (seen == limit) {
            s.resize(i);
            return;
        }
        ++seen;
    }
}

// Drops trailing continuation bytes, then the lead byte before them; harmless on an empty string.
void PopLastCodePoint(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

// The limit is applied before comparing, so text that only differs past the limit counts as
// unchanged. Character validation is not applied here, only to typed input.
void InputField::SetText(std::string text) {
    if (mCharacterLimit > 0) TruncateToCodePoints(text, static_cast<std::size_t>(mCharacterLimit));
    if (text == mText) return;
    mText = std::move(text);
    Changed(true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (mCharacterLimit > 0) TruncateToCodePoints(text, static_cast<std::size_t>(mCharacterLimit));
    mText = std::move(text);
    Changed(false);
}

void InputField::SetCharacterLimit(int limit) {
    mCharacterLimit = limit < 0 ? 0 : limit;
    if (mCharacterLimit > 0 && CountCodePoints(mText) > static_cast<std::size_t>(mCharacterLimit)) {
        TruncateToCodePoints(mText, static_cast<std::size_t>(mCharacterLimit));
        Changed(true);
    }
}

void InputField::SetTextComponent(Text* text) {
    mTextComponent = text;
    RefreshLabels();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    mPlaceholder = placeholder;
    RefreshLabels();
}

// Focus is set before Select, so if selecting calls back into this method through OnSelect, the
// field is already focused.
void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    mFocused = true;
    EventSystem* events = EventSystem::Current();
    if (events && events->SelectedObject() != &GetSceneObject()) Select();
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the event, so a listener that ends the edit again returns at the check above
    // and the event is not repeated.
    mFocused = false;
    RefreshLabels();
    mOnEndEdit.Invoke(mText);
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) { ActivateInputField(); }

void InputField::Start() { RefreshLabels(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::Accepts(char32_t c, std::size_t position) const {
    if (c < 0x20 || c == 0x7F) return false;  // one line: no breaks, tabs or other controls
    switch (mValidation) {
        case CharacterValidation::None: return true;
        // The position is the count of code points already stored, because typing always appends;
        // a minus is therefore accepted only into an empty field.
        case CharacterValidation::Integer: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
        case CharacterValidation::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

void InputField::Update() {
    if (!mFocused) return;
    const Input& input = Engine::Current().GetInput();
    bool changed = false;
    std::size_t count = CountCodePoints(mText);
    const std::string& typed = input.TextThisFrame();
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = 1;
        char32_t c = DecodeAt(typed, i, length);
        // Checked per code point against the running count, so a long paste-like burst fills the
        // field up to the limit and the rest is skipped.
        bool full = mCharacterLimit > 0 && count >= static_cast<std::size_t>(mCharacterLimit);
        if (!full && Accepts(c, count)) {
            mText.append(typed, i, length);
            ++count;
            changed = true;
        }
        i += length;
    }
    if (input.GetKeyDown(KeyCode::Backspace) && !mText.empty()) {
        PopLastCodePoint(mText);
        changed = true;
    }
    if (changed) Changed(true);
    // Handled last, so the end event carries the text typed in this same frame.
    if (input.GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Changed(bool notify) {
    RefreshLabels();
    if (notify) mOnValueChanged.Invoke(mText);
}

void InputField::RefreshLabels() {
    if (Text* label = mTextComponent.Get()) label->SetText(mText);
    if (Graphic* placeholder = mPlaceholder.Get()) placeholder->SetEnabled(mText.empty());
}

}  // namespace engine::ui

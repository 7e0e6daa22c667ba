#pragma once
// A one-line text entry. A click (or selecting it) focuses it while interactable; while focused it
// takes the frame's typed text (Input::TextThisFrame), Backspace deletes the last character and Return
// ends the edit. Losing the selection (a press elsewhere) or being disabled ends the edit too; each end
// invokes onEndEdit with the text. Every change invokes onValueChanged. The shown label and the
// placeholder (visible only while the text is empty) are other objects' components it keeps up to date.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class CharacterValidation {
        None,
        Integer,       // digits, and a minus sign as the first character
        Alphanumeric,  // ASCII letters and digits
    };

    const std::string& GetText() const { return mText; }
    // Cut to the character limit; invokes onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // In characters (code points); 0 means no limit. Shortens the current text if needed.
    int CharacterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(int limit);
    CharacterValidation GetCharacterValidation() const { return mValidation; }
    void SetCharacterValidation(CharacterValidation validation) { mValidation = validation; }

    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);

    UiEvent<const std::string&>& OnValueChanged() { return mOnValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return mOnEndEdit; }

    bool IsFocused() const { return mFocused; }
    // Focuses it (and selects it) when interactable.
    void ActivateInputField();
    // Ends the edit if focused.
    void DeactivateInputField();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnPointerClick(const PointerEventData& event) override;

private:
    bool Accepts(char32_t c, std::size_t position) const;
    void Changed(bool notify);
    void RefreshLabels();

    std::string mText;
    int mCharacterLimit = 0;
    CharacterValidation mValidation = CharacterValidation::None;
    Ref<Text> mTextComponent;
    Ref<Graphic> mPlaceholder;
    UiEvent<const std::string&> mOnValueChanged;
    UiEvent<const std::string&> mOnEndEdit;
    bool mFocused = false;
};

}  // namespace engine::ui

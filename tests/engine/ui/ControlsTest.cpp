// Input field typing and focus, and scroll view dragging with clamping and gliding.
#include "UiTestScene.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
using engine::KeyCode;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::InputField;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

// Builds a canvas with an input field at (100, 100), 600 x 100, whose label and placeholder fill
// it, plus a box higher up that a tap can land on instead. Type and Key queue input and step one
// frame, so the field has handled it before the next check. The two listeners copy every reported
// text into changes and ends, in order.
class InputFieldTyping : public uitest::UiScene {
protected:
    InputFieldTyping() {
        SceneObject* canvas = MakeCanvas("canvas");
        SceneObject* fieldObject = MakeBox("field", canvas, {100, 100, 600, 100});
        field = fieldObject->AddComponent<InputField>();
        label = MakeBox("label", fieldObject, {0, 0, 600, 100}, false)->AddComponent<engine::ui::Text>();
        // The label covers the whole field, so with its raycast target off a tap at (200, 150)
        // hits the field and not the text over it.
        label->SetRaycastTarget(false);
        placeholder = MakeBox("placeholder", fieldObject, {0, 0, 600, 100}, false)->AddComponent<engine::ui::Text>();
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().AddListener([this](const std::string& s) { changes.push_back(s); });
        field->OnEndEdit().AddListener([this](const std::string& s) { ends.push_back(s); });
        MakeBox("elsewhere", canvas, {0, 1000, 1080, 500});
    }
    // The engine outlives these vectors, and tearing it down ends a running edit.
    ~InputFieldTyping() override {
        field->OnValueChanged().RemoveAllListeners();
        field->OnEndEdit().RemoveAllListeners();
    }
    // Text from one call reaches the field in the same frame, so Type("ab") is reported as one
    // change and not two.
    void Type(const char* utf8) {
        engine.GetInput().QueueText(utf8);
        engine.Step(1.0 / 60.0);
    }
    void Key(KeyCode key) {
        engine.GetInput().QueueKey(key);
        engine.Step(1.0 / 60.0);
    }

    InputField* field = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTyping, TypesOnlyWhileFocused) {
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());

    Tap({200, 150});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(events.WantsTextInput());
    Type("ab");
    Type("c");
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_EQ(label->GetText(), "abc");
    EXPECT_FALSE(placeholder->Enabled());
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "ab");
    // One entry per frame of typing plus one for the backspace. The text typed before the field
    // had focus left no entry: it was dropped, not kept for later.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "ab"}));

    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(events.WantsTextInput());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
    Type("zz");
    EXPECT_EQ(field->GetText(), "ab");

    // A press elsewhere ends the edit as well.
    Tap({200, 150});
    // Focusing again keeps the old text and typing appends to it, so "ab" becomes "abd".
    Type("d");
    Tap({200, 1200});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab", "abd"}));
}

TEST_F(InputFieldTyping, LimitValidationAndMultiByteCharacters) {
    field->SetCharacterLimit(4);
    field->SetCharacterValidation(InputField::CharacterValidation::Alphanumeric);
    field->ActivateInputField();
    EXPECT_EQ(events.SelectedObject(), &field->GetSceneObject());
    // Rejected characters must not use up the limit. The dash, space, tab and newline are filtered
    // out, a, b, c and d fill the four places, and e and f no longer fit.
    Type("a-b c\td\nef");
    EXPECT_EQ(field->GetText(), "abcd");

    field->SetCharacterValidation(InputField::CharacterValidation::None);
    field->SetText("");
    // Five characters in seven bytes. The limit of 4 keeps the first four characters, which take
    // six bytes; cutting at four bytes would split the second accented letter.
    Type("\xC3\xA9t\xC3\xA9s!");  // "étés!": the limit counts characters, not bytes
    EXPECT_EQ(field->GetText(), "\xC3\xA9t\xC3\xA9s");
    // Each backspace removes a whole character: first the one-byte s, then both bytes of the
    // accented letter.
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "\xC3\xA9t");
    Type("\xC3");  // a broken sequence is dropped
    EXPECT_EQ(field->GetText(), "\xC3\xA9t");

    // Text set from code is cut to the limit too, here from seven characters to four.
    field->SetText("toolong");
    EXPECT_EQ(field->GetText(), "tool");
}

TEST_F(InputFieldTyping, NotInteractableOrDisabledTakesNoFocus) {
    field->SetInteractable(false);
    Tap({200, 150});
    EXPECT_FALSE(field->IsFocused());

    field->SetInteractable(true);
    Tap({200, 150});
    ASSERT_TRUE(field->IsFocused());
    // Deactivating the object ends the edit at once, with no frame stepped in between. It is
    // reported once, with the empty text; the refused tap above started no edit and so reported no
    // end.
    field->GetSceneObject().SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{""}));
}

// A 400 x 400 viewport at (100, 100) on screen holding a 400 x 1000 list hung from its top.
class Scrolling : public uitest::UiScene {
protected:
    Scrolling() {
        SceneObject* canvas = MakeCanvas("canvas");
        SceneObject* viewObject = MakeBox("view", canvas, {100, 100, 400, 400});
        scroll = viewObject->AddComponent<ScrollRect>();
        content = RectTransform::Of(*engine::ui::CreateUIObject("content", viewObject));
        // Both anchors on the top edge and a pivot at the content's top make the anchored y the
        // distance scrolled: 0 at the top, and 1000 - 400 = 600 at the bottom.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        // The top 100 units of the content, which lie at y 400 to 500 on screen while nothing is
        // scrolled.
        SceneObject* rowObject = MakeBox("row", &content->Owner(), {0, 900, 400, 100});
        rowObject->AddComponent<engine::ui::Button>()->OnClick().AddListener([this] { ++rowClicks; });
    }
    // Moves in equal steps, the last landing exactly on the end point, so the release adds no
    // movement of its own. The step count sets the speed that inertia picks up.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Up(to);
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int rowClicks = 0;
};

TEST_F(Scrolling, DragMovesTheContentWithinItsBounds) {
    // Without inertia the content stays where the drag left it, so exact positions can be checked
    // after the release.
    scroll->SetInertia(false);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    Drag({300, 200}, {330, 350}, 3);  // only the vertical axis scrolls
    EXPECT_FLOAT_EQ(Y(), 150);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
    // The normalized position runs from 1 at the top to 0 at the bottom: 1 - 150 / 600 = 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-5f);

    Drag({300, 450}, {300, 150}, 3);  // past the top: held there
    EXPECT_FLOAT_EQ(Y(), 0);
    // The press must start inside the view, but the drag goes on after the pointer leaves it. The
    // 1350 units of movement are cut to the 600 available.
    Drag({300, 150}, {300, 1500}, 3);  // past the bottom
    EXPECT_FLOAT_EQ(Y(), 600);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(Y(), 0);
    scroll->SetVertical(false);
    Drag({300, 200}, {300, 350}, 3);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(Scrolling, ContentShorterThanTheViewStaysAtTheTop) {
    // 300 - 400 leaves a negative scroll range, so the content has nowhere to go; both directions
    // are tried.
    content->SetSizeDelta({0, 300});
    scroll->SetInertia(false);
    Drag({300, 200}, {300, 350}, 3);
    EXPECT_FLOAT_EQ(Y(), 0);
    Drag({300, 350}, {300, 200}, 3);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(Scrolling, TapOnARowClicksButDraggingItScrolls) {
    Tap({300, 450});
    EXPECT_EQ(rowClicks, 1);
    Drag({300, 450}, {300, 550}, 4);
    EXPECT_EQ(rowClicks, 1);
    // Inertia is still on, so the content may already have glided past the 100 units dragged; only
    // a lower bound is certain.
    EXPECT_GT(Y(), 99.0f);
}

TEST_F(Scrolling, ReleasedContentGlidesToAStopInsideItsBounds) {
    Drag({300, 120}, {300, 300}, 6);  // 30 units a frame
    float released = Y();
    // 30 units a frame at 60 frames a second is about 1800 units a second. Without a clear release
    // speed the glide checks below would mean nothing.
    ASSERT_GT(scroll->Velocity().y, 500.0f);
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    EXPECT_GT(Y(), released + 20);
    for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60.0);
    // After ten seconds the velocity must be exactly zero, not just small, so the slowing has to
    // end in a full stop.
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
    EXPECT_LE(Y(), 600.0f);

    // A touch stops a glide at once.
    scroll->SetVerticalNormalizedPosition(1);
    scroll->SetVelocity({0, 2000});
    engine.Step(1.0 / 60.0);
    Down({300, 300});
    // Read after the press, so that only movement in the frame after the touch would count as a
    // failure.
    float held = Y();
    engine.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(Y(), held);
    Up({300, 300});
}

}  // namespace

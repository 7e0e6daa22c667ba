#pragma once
// The platform with no window: a surface of a given size, input scripted by the caller and delivered at the
// next PollEvents in the order it was scripted (the first PollEvents also sets Screen to the surface), a virtual frame clock (WaitForNextFrame never waits), and a
// record of what the game asked of the device (URLs, clipboard, text entry). Device facts are the real
// desktop ones unless a test sets its own.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Vector2.h"
#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(int width = 720, int height = 1280);

    void PollEvents(Engine& engine) override;
    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    ScreenRect SafeArea() const override { return mSafeArea; }

    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string SystemLanguage() const override;

    bool OpenUrl(const std::string& url) override;
    std::string ClipboardText() const override { return mClipboard; }
    void SetClipboardText(const std::string& text) override { mClipboard = text; }
    void SetTextInputActive(bool active) override { mTextInputActive = active; }
    // There is no controller: always false.
    bool Rumble(float lowFrequency, float highFrequency, int durationMs) override;
    // Exactly one frame at `framesPerSecond` (1/60 s for 0 or less), at once.
    double WaitForNextFrame(int framesPerSecond) override;

    // Scripted input, in screen pixels with the origin bottom-left.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void PressKey(KeyCode key);
    void TypeText(std::string_view utf8);
    // The app losing (true) or regaining (false) focus; repeated values are passed on as they come.
    void SetAppPaused(bool paused);
    void RequestQuit();
    // A new surface size, at the next PollEvents; the safe area follows unless one was set with SetSafeArea.
    void Resize(int width, int height);
    // A safe area of its own (a phone with a notch), at the next PollEvents.
    void SetSafeArea(ScreenRect area);

    void SetDeviceFacts(std::string model, std::string operatingSystem, std::string language);

    const std::vector<std::string>& OpenedUrls() const { return mOpenedUrls; }
    bool TextInputActive() const { return mTextInputActive; }

private:
    struct Pointer {
        PointerEvent event;
    };
    struct Key {
        KeyCode key;
    };
    struct Text {
        std::string utf8;
    };
    struct Pause {
        bool paused;
    };
    struct Quit {};
    using ScriptedEvent = std::variant<Pointer, Key, Text, Pause, Quit>;

    std::vector<ScriptedEvent> mScript;
    int mWidth;
    int mHeight;
    ScreenRect mSafeArea;
    std::optional<ScreenRect> mCustomSafeArea;
    int mPendingWidth;
    int mPendingHeight;
    std::optional<ScreenRect> mPendingSafeArea;
    bool mScreenChanged = true;
    std::optional<std::string> mModel;
    std::optional<std::string> mOperatingSystem;
    std::optional<std::string> mLanguage;
    std::vector<std::string> mOpenedUrls;
    std::string mClipboard;
    bool mTextInputActive = false;
};

}  // namespace engine

/*
 * Runs the engine without a window by playing back what the caller scripted. Calls such as
 * PointerDown and RequestQuit only append to mScript, while Resize and SetSafeArea only store
 * pending values. PollEvents applies the screen change first and then passes the script on in
 * order, so the events are queued with the new size already in place. Width and Height keep their
 * old answers until that poll.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceFacts.h"

namespace engine {

namespace {
// Sizes of 0 or less make no surface; one pixel is the least there is.
int AtLeastOne(int value) { return value > 0 ? value : 1; }
}  // namespace

// The pending size starts equal to the surface because the first PollEvents copies it back even
// when Resize was never called.
HeadlessPlatform::HeadlessPlatform(int width, int height)
    : mWidth(AtLeastOne(width)),
      mHeight(AtLeastOne(height)),
      mSafeArea{0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight)},
      mPendingWidth(mWidth),
      mPendingHeight(mHeight) {}

void HeadlessPlatform::PollEvents(Engine& engine) {
    if (mScreenChanged) {
        mScreenChanged = false;
        mWidth = mPendingWidth;
        mHeight = mPendingHeight;
        // The custom area leaves the pending slot but stays in mCustomSafeArea, so a later Resize
        // keeps it as it is, neither scaled nor clipped to the new surface.
        if (mPendingSafeArea) mCustomSafeArea = std::exchange(mPendingSafeArea, std::nullopt);
        mSafeArea = mCustomSafeArea.value_or(
            ScreenRect{0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight)});
        Screen::SetSize(mWidth, mHeight);
        Screen::SetSafeArea(mSafeArea);
    }
    Input& input = engine.GetInput();
    std::vector<ScriptedEvent> script;
    // Taking the list first empties mScript, so anything scripted during the loop waits for the
    // next poll and cannot disturb the iteration.
    script.swap(mScript);
    for (const ScriptedEvent& scripted : script) {
        if (const auto* pointer = std::get_if<Pointer>(&scripted)) {
            input.QueuePointer(pointer->event);
        } else if (const auto* key = std::get_if<Key>(&scripted)) {
            input.QueueKey(key->key);
        } else if (const auto* text = std::get_if<Text>(&scripted)) {
            input.QueueText(text->utf8);
        } else if (const auto* pause = std::get_if<Pause>(&scripted)) {
            engine.QueueApplicationPause(pause->paused);
        } else if (std::holds_alternative<Quit>(scripted)) {
            engine.Quit();
        }
    }
}

std::string HeadlessPlatform::DeviceModel() const { return mModel ? *mModel : DeviceFacts::Model(); }
std::string HeadlessPlatform::OperatingSystem() const {
    return mOperatingSystem ? *mOperatingSystem : DeviceFacts::OperatingSystem();
}
std::string HeadlessPlatform::SystemLanguage() const { return mLanguage ? *mLanguage : DeviceFacts::Language(); }

bool HeadlessPlatform::OpenUrl(const std::string& url) {
    Log::Info("[Platform] open URL " + url);
    mOpenedUrls.push_back(url);
    return true;
}

bool HeadlessPlatform::Rumble(float /*lowFrequency*/, float /*highFrequency*/, int /*durationMs*/) { return false; }

double HeadlessPlatform::WaitForNextFrame(int framesPerSecond) {
    return framesPerSecond > 0 ? 1.0 / framesPerSecond : 1.0 / 60.0;
}

void HeadlessPlatform::PointerDown(Vector2 position) { mScript.push_back(Pointer{{PointerEvent::Kind::Down, position}}); }
void HeadlessPlatform::PointerMove(Vector2 position) { mScript.push_back(Pointer{{PointerEvent::Kind::Move, position}}); }
void HeadlessPlatform::PointerUp(Vector2 position) { mScript.push_back(Pointer{{PointerEvent::Kind::Up, position}}); }
void HeadlessPlatform::PressKey(KeyCode key) { mScript.push_back(Key{key}); }
void HeadlessPlatform::TypeText(std::string_view utf8) { mScript.push_back(Text{std::string(utf8)}); }
void HeadlessPlatform::SetAppPaused(bool paused) { mScript.push_back(Pause{paused}); }
void HeadlessPlatform::RequestQuit() { mScript.push_back(Quit{}); }
void HeadlessPlatform::Resize(int width, int height) {
    // Several resizes before one poll leave only the last: 100x200 followed by 0x50 ends as 1x50.
    mPendingWidth = AtLeastOne(width);
    mPendingHeight = AtLeastOne(height);
    mScreenChanged = true;
}

void HeadlessPlatform::SetSafeArea(ScreenRect area) {
    mPendingSafeArea = area;
    mScreenChanged = true;
}

void HeadlessPlatform::SetDeviceFacts(std::string model, std::string operatingSystem, std::string language) {
    // All three become set, so even an empty string replaces the real fact.
    mModel = std::move(model);
    mOperatingSystem = std::move(operatingSystem);
    mLanguage = std::move(language);
}

}  // namespace engine

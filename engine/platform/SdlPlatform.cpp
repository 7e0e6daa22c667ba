/*
 * Runs the game's window on SDL2. Create starts SDL's video, opens a window with a GL context and
 * hands both, inside a State, to the one live SdlPlatform. PollEvents drains SDL's queue through
 * State::Handle, which turns mouse, touch, keys and window changes into calls on the engine and
 * its Input. RefreshSize keeps the window size, the drawable size and the safe area in step, and
 * pointer positions and the size getters depend on those fields. The destructor undoes Create in
 * reverse order.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/FramePacer.h"

namespace engine {

namespace {

constexpr std::uint32_t kVideoSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Rumble clamps its duration to this, so a request for 60000 ms runs for 10000.
constexpr int kLongestRumbleMs = 10'000;
// SDL has one event queue per process: two platforms would steal each other's events.
bool sPlatformLive = false;

// SDL keeps its error text in a buffer that later SDL calls may overwrite; the returned string is
// a copy.
std::string SdlError() { return SDL_GetError(); }

// A key without a case gives nullopt and Handle drops it. Typed characters come separately as
// SDL_TEXTINPUT, so text entry does not depend on this table.
std::optional<KeyCode> MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_a: return KeyCode::A;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return std::nullopt;
    }
}

// Held keys repeat only where a repeat means something: deleting and moving the caret in a text field.
bool Repeats(KeyCode key) {
    return key == KeyCode::Backspace || key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up ||
           key == KeyCode::Down;
}

// SDL reads these attributes while it creates the window and the context, so this runs after video
// has started and before SDL_CreateWindow.
void SetGlAttributes(const SdlPlatform::Options& options) {
    // The attributes are global to SDL and outlast a window: without the reset, values set for an
    // earlier platform, such as multisampling, would carry over to this one.
    SDL_GL_ResetAttributes();
    if (options.api == SdlPlatform::GraphicsApi::OpenGlEs30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#ifdef __APPLE__
        // macOS gives a core profile only to forward-compatible contexts.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    }
    // 8 bits per colour channel exactly: Mesa's EGL lists 10-bit configs first, which would change the pixels.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (options.msaaSamples > 1) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    }
}

}  // namespace

struct SdlPlatform::State {
    // Who moves the pointer: mouse and the first finger are one pointer, taken by whichever pressed first.
    enum class PointerOwner { None, Mouse, Finger };

    Options options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Handle compares this with the id in a window event, so events of another window are ignored.
    std::uint32_t windowId = 0;
    // True once the controller subsystem has started. While it is false, device events are ignored
    // and the destructor does not stop that subsystem.
    bool controllersReady = false;
    std::vector<SDL_GameController*> controllers;
    // None of the four sizes falls below 1, neither here nor in RefreshSize, so FromWindow can
    // divide by the window size.
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
    // In drawable pixels with the origin bottom-left, like the pointer positions.
    ScreenRect safeArea;
    PointerOwner owner = PointerOwner::None;
    // Means something only while owner is Finger; it keeps its old value after the finger lifts.
    SDL_FingerID finger = 0;
    // The state last reported to the engine, so that SetPaused can tell a change from a repeat.
    bool paused = false;
    FramePacer pacer;

    void RefreshSize() {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        windowWidth = std::max(1, windowWidth);
        windowHeight = std::max(1, windowHeight);
        drawableWidth = std::max(1, drawableWidth);
        drawableHeight = std::max(1, drawableHeight);
        // Each pair of insets is clamped in turn, the second to what the first leaves, so the safe
        // area can shrink to nothing but not below. On a drawable 720 pixels wide, insets of 500
        // left and 400 right become 500 and 220, which leaves a width of 0.
        const int left = std::clamp(options.safeInsetLeft, 0, drawableWidth);
        const int right = std::clamp(options.safeInsetRight, 0, drawableWidth - left);
        const int bottom = std::clamp(options.safeInsetBottom, 0, drawableHeight);
        const int top = std::clamp(options.safeInsetTop, 0, drawableHeight - bottom);
        safeArea = {static_cast<float>(left), static_cast<float>(bottom),
                    static_cast<float>(drawableWidth - left - right), static_cast<float>(drawableHeight - top - bottom)};
        Screen::SetSize(drawableWidth, drawableHeight);
        Screen::SetSafeArea(safeArea);
    }

    // Window coordinates (origin top-left, screen units) to drawable pixels with the origin bottom-left.
    Vector2 FromWindow(int x, int y) const {
        // With a 720 x 1280 window and a 1440 x 2560 drawable both scales are 2, so a click at
        // (100, 200) becomes (200, 2560 - 400) = (200, 2160).
        const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
        const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
        return {static_cast<float>(x) * sx, static_cast<float>(drawableHeight) - static_cast<float>(y) * sy};
    }

    // Touch coordinates are 0..1 across the window, origin top-left.
    Vector2 FromTouch(float x, float y) const {
        // On a 1440 x 2560 drawable a touch at (0.25, 0.1) becomes (360, 2304). The window size
        // plays no part.
        return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
    }

    // One change can arrive as several events, such as focus lost and then minimised, and the
    // engine hears of it once. This is a flag and not a count: a single resume event ends the
    // pause, however many events asked for it.
    void SetPaused(Engine& engine, bool value) {
        if (paused == value) return;
        paused = value;
        engine.QueueApplicationPause(value);
    }

    // deviceIndex is a place in SDL's current device list, which shifts as devices come and go.
    // That is why CloseController goes by the instance id, which stays with a device while it is
    // connected.
    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            Log::Warning("[Platform] could not open game controller: " + SdlError());
            return;
        }
        if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end()) return;
        controllers.push_back(controller);
    }

    void CloseController(SDL_JoystickID instance) {
        for (auto it = controllers.begin(); it != controllers.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
                SDL_GameControllerClose(*it);
                // erase invalidates the iterator, so the loop has to end here.
                controllers.erase(it);
                return;
            }
        }
    }

    void Handle(const SDL_Event& event, Engine& engine);
    void HandleWindow(const SDL_WindowEvent& event, Engine& engine);
};

// The pointer is claimed by the first Down and freed by the same source's Up; until then the other
// source is ignored. Keys and text do not pass through that claim.
void SdlPlatform::State::Handle(const SDL_Event& event, Engine& engine) {
    Input& input = engine.GetInput();
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: engine.Quit(); break;
        // Of the app events, the first sign of leaving already pauses, while the resume waits
        // until the app is back in front.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: SetPaused(engine, true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(engine, false); break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId) HandleWindow(event.window, engine);
            break;

        // A touch also arrives as a mouse event from SDL_TOUCH_MOUSEID (and a mouse as a touch from
        // SDL_MOUSE_TOUCHID where the system makes them): those copies are dropped, so one press counts once.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // If a finger holds the pointer, this press is dropped, and so is its release later,
            // because owner is not Mouse by then.
            if (owner != PointerOwner::None) break;
            owner = PointerOwner::Mouse;
            input.QueuePointer({PointerEvent::Kind::Down, FromWindow(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion also passes when nobody owns the pointer, so the mouse can hover without a
            // press.
            if (event.motion.which == SDL_TOUCH_MOUSEID || owner == PointerOwner::Finger) break;
            input.QueuePointer({PointerEvent::Kind::Move, FromWindow(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (owner != PointerOwner::Mouse) break;
            owner = PointerOwner::None;
            input.QueuePointer({PointerEvent::Kind::Up, FromWindow(event.button.x, event.button.y)});
            break;
        case SDL_FINGERDOWN:
            // A second finger that lands during a press stays ignored until it lifts and lands
            // again, even if the first finger has gone by then.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || owner != PointerOwner::None) break;
            owner = PointerOwner::Finger;
            finger = event.tfinger.fingerId;
            input.QueuePointer({PointerEvent::Kind::Down, FromTouch(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (owner != PointerOwner::Finger || event.tfinger.fingerId != finger) break;
            input.QueuePointer({PointerEvent::Kind::Move, FromTouch(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (owner != PointerOwner::Finger || event.tfinger.fingerId != finger) break;
            owner = PointerOwner::None;
            input.QueuePointer({PointerEvent::Kind::Up, FromTouch(event.tfinger.x, event.tfinger.y)});
            break;

        case SDL_KEYDOWN: {
            const std::optional<KeyCode> key = MapKey(event.key.keysym.sym);
            // The first press has repeat 0 and passes for any mapped key. Held down, A is queued
            // once, but Backspace again with each repeat.
            if (key && (event.key.repeat == 0 || Repeats(*key))) input.QueueKey(*key);
            break;
        }
        case SDL_TEXTINPUT: input.QueueText(event.text.text); break;

        case SDL_CONTROLLERDEVICEADDED:
            // SDL also sends this event for controllers that were plugged in before the start, so
            // Create does not have to look for them.
            if (controllersReady) OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controllersReady) CloseController(event.cdevice.which);
            break;
        default: break;
    }
}

// Handle calls this only once the window id has matched. Losing focus is enough to pause, so a
// window still in view behind another one pauses too.
void SdlPlatform::State::HandleWindow(const SDL_WindowEvent& event, Engine& engine) {
    switch (event.event) {
        // SDL sends this for a size change made by the user or by a call, whereas its RESIZED
        // event leaves out the latter.
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshSize(); break;
        // In the browser a hidden tab (the page's visibility) arrives as a hidden window.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(engine, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(engine, false); break;
        case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
        default: break;
    }
}

// State does not release its SDL handles by itself and no SdlPlatform exists yet to do so, so each
// failure below undoes the earlier steps by hand before it returns nullptr. A lack of vsync or
// controllers is logged and does not stop the start.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Options& options) {
    TV_ASSERT(!sPlatformLive, "only one SdlPlatform may exist at a time: destroy the previous one first");
    // Touches and mouse are told apart by their ids below; these keep SDL from making copies where it can.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's Back button then arrives as SDLK_AC_BACK for MapKey, instead of leaving the app at
    // once.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads this one when video starts, so it has to be set before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(kVideoSubsystems) != 0) {
        Log::Error("[Platform] could not start SDL video: " + SdlError());
        return nullptr;
    }

    auto state = std::make_unique<State>();
    // A copy, because RefreshSize and Api read the options long after Create has returned.
    state->options = options;
    SetGlAttributes(options);
    const char* apiName = options.api == GraphicsApi::OpenGlEs30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state->window == nullptr) {
        Log::Error(std::string("[Platform] could not open a window for ") + apiName + ": " + SdlError());
        SDL_QuitSubSystem(kVideoSubsystems);
        return nullptr;
    }
    state->context = SDL_GL_CreateContext(state->window);
    if (state->context == nullptr) {
        Log::Error(std::string("[Platform] could not create an ") + apiName + " context: " + SdlError());
        SDL_DestroyWindow(state->window);
        SDL_QuitSubSystem(kVideoSubsystems);
        return nullptr;
    }
    SDL_GL_MakeCurrent(state->window, state->context);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. After
    // a refusal WaitForNextFrame finds out through VsyncActive how frames are really paced.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("[Platform] no vsync (" + SdlError() + "); frames are paced by sleeping");
    } else if (!options.vsync) {
        // A new context may start with vsync on, depending on the driver, so off is requested
        // explicitly.
        SDL_GL_SetSwapInterval(0);
    }
    state->windowId = SDL_GetWindowID(state->window);

    // Started apart from video, so that a system without controller support still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        state->controllersReady = true;
    } else {
        Log::Info("[Platform] no game controller support: " + SdlError());
    }

    // Fills the sizes and Screen now, because no size event need arrive before they are first
    // read.
    state->RefreshSize();
    Log::Info("[Platform] " + std::string(apiName) + " window " + std::to_string(state->windowWidth) + "x" +
              std::to_string(state->windowHeight) + ", drawable " + std::to_string(state->drawableWidth) + "x" +
              std::to_string(state->drawableHeight) + ", video driver " + SDL_GetCurrentVideoDriver());
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(state)));
}

// The flag is raised only here, after every required step has worked, so a failed Create leaves it
// false and may be tried again.
SdlPlatform::SdlPlatform(std::unique_ptr<State> state) : mState(std::move(state)) { sPlatformLive = true; }

// Controllers are closed before their subsystem stops, and the context goes before its window.
// Whoever owns GL objects in this context must release them before this runs.
SdlPlatform::~SdlPlatform() {
    for (SDL_GameController* controller : mState->controllers) SDL_GameControllerClose(controller);
    if (mState->controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GL_DeleteContext(mState->context);
    SDL_DestroyWindow(mState->window);
    SDL_QuitSubSystem(kVideoSubsystems);
    sPlatformLive = false;
}

void SdlPlatform::PollEvents(Engine& engine) {
    // SDL_PollEvent also fetches new events from the system, so a window that is not polled
    // regularly stops responding.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) mState->Handle(event, engine);
}

int SdlPlatform::Width() const { return mState->drawableWidth; }
int SdlPlatform::Height() const { return mState->drawableHeight; }
ScreenRect SdlPlatform::SafeArea() const { return mState->safeArea; }

std::string SdlPlatform::DeviceModel() const { return DeviceFacts::Model(); }
std::string SdlPlatform::OperatingSystem() const { return DeviceFacts::OperatingSystem(); }

std::string SdlPlatform::SystemLanguage() const {
    // SDL asks the system where it can (phones, the browser, Windows, macOS); elsewhere the environment.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list is in order of preference, so the first entry is the user's first choice. Its
        // text is copied before the list that holds it is freed.
        std::string code = locales[0].language != nullptr ? locales[0].language : "";
        SDL_free(locales);
        if (!code.empty()) return DeviceFacts::LanguageName(code);
    }
    // Reached when SDL has no list or its first entry names no language.
    return DeviceFacts::Language();
}

// True means that the request was handed to the system, not that a page has opened.
bool SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("[Platform] could not open URL " + url + ": " + SdlError());
        return false;
    }
    return true;
}

std::string SdlPlatform::ClipboardText() const {
    // The caller owns this buffer and frees it with SDL_free, which accepts null. An empty result
    // can mean an empty clipboard or a failed read.
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

void SdlPlatform::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("[Platform] could not set the clipboard: " + SdlError());
}

void SdlPlatform::SetTextInputActive(bool active) {
    // While this is on, SDL sends SDL_TEXTINPUT events, and phones usually show their on-screen
    // keyboard.
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool SdlPlatform::Rumble(float lowFrequency, float highFrequency, int durationMs) {
    const auto strength = [](float value) {
        // Scales 0..1 to 16 bits, rounded to nearest: 0.5 gives 32767.5 + 0.5 = 32768. At 1.0 the
        // sum is 65535.5, which is cut to 65535 and still fits.
        return static_cast<std::uint16_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
    };
    const auto duration = static_cast<std::uint32_t>(std::clamp(durationMs, 0, kLongestRumbleMs));
    for (SDL_GameController* controller : mState->controllers) {
        if (SDL_GameControllerHasRumble(controller) != SDL_TRUE) continue;
        // SDL returns 0 on success. A controller that refuses is passed over and the next one is
        // tried.
        if (SDL_GameControllerRumble(controller, strength(lowFrequency), strength(highFrequency), duration) == 0) {
            return true;
        }
    }
    return false;
}

double SdlPlatform::WaitForNextFrame(int framesPerSecond) {
    // Vsync already holds each frame to the display's rate; sleeping as well would miss every other vblank.
    bool displayPaces = false;
    if (framesPerSecond > 0 && VsyncActive()) {
        SDL_DisplayMode mode{};
        // Looked up on each call, so a window moved to another display is paced by that display's
        // rate.
        const int display = SDL_GetWindowDisplayIndex(mState->window);
        // SDL gives a refresh rate of 0 when it does not know it; the display is then not relied
        // on.
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
            // The margin of 1 covers rates that were rounded down: a display listed at 59 Hz paces
            // a target of 60. At 144 Hz the difference is 84, so the pacer has to hold the frame
            // back.
            displayPaces = std::abs(mode.refresh_rate - framesPerSecond) <= 1;
        }
    }
    return mState->pacer.EndFrame(framesPerSecond, !displayPaces);
}

void SdlPlatform::SwapWindow() { SDL_GL_SwapWindow(mState->window); }

SdlPlatform::GraphicsApi SdlPlatform::Api() const { return mState->options.api; }
int SdlPlatform::WindowWidth() const { return mState->windowWidth; }
int SdlPlatform::WindowHeight() const { return mState->windowHeight; }
// Asks SDL rather than options.vsync, which only records what was requested.
bool SdlPlatform::VsyncActive() const { return SDL_GL_GetSwapInterval() != 0; }
SDL_Window* SdlPlatform::Window() const { return mState->window; }

}  // namespace engine

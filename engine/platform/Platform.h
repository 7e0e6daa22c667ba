#pragma once
// What the game needs from the device beyond files: the window's events, its size and safe area, device
// facts, the product's identity, URLs, the clipboard, text entry, controller rumble and frame pacing.
// Implementations: SdlPlatform (a real window, library engine_platform_sdl) and HeadlessPlatform (scripted,
// no SDL). The app installs one with SetCurrent; game code reads Platform::Current().
//
// Frame order: the app calls PollEvents before every Engine::Step (the events become that frame's input),
// presents, then WaitForNextFrame, whose result is the next Step's frame time.
//
// The back key is KeyCode::Escape on desktop keyboards and KeyCode::Back for a phone's system back button:
// code that acts on the back key reads both.
#include <string>

#include "engine/core/Screen.h"

namespace engine {

class Engine;

class Platform {
public:
    Platform() = default;
    // A platform that is still installed as Current() uninstalls itself.
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Moves what happened since the last call into `engine`: pointer (mouse and first finger as one pointer,
    // screen pixels, origin bottom-left), key and text events to its Input; losing and regaining the app's
    // focus to QueueApplicationPause (each change once); a close request to Quit. A resized surface updates
    // Screen's size and safe area.
    virtual void PollEvents(Engine& engine) = 0;

    // The drawable surface in pixels: what the renderer fills and Screen reports.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // In pixels, origin bottom-left; the whole surface where nothing covers it.
    virtual ScreenRect SafeArea() const = 0;

    // A product name of the device, e.g. "LENOVO 20XW"; "Unknown" when the system does not say.
    virtual std::string DeviceModel() const = 0;
    // The system and its version, e.g. "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)".
    virtual std::string OperatingSystem() const = 0;
    // The user's language by its English name ("English", "French", ...), "Unknown" when not known.
    virtual std::string SystemLanguage() const = 0;
    // The device's unique id (DeviceId): 32 lowercase hex digits, stable across runs.
    std::string DeviceUniqueIdentifier() const;

    // The product as the build names it: "Tarvelo", the CMake project version ("0.1.0"), "com.tarvelo.game".
    static std::string ProductName();
    static std::string Version();
    static std::string PackageId();

    // Hands `url` to the system's browser or mail client; false (logged) when the system refuses.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Text entry for input fields: on phones this shows the on-screen keyboard.
    virtual void SetTextInputActive(bool active) = 0;
    // Rumbles a connected game controller; strengths 0..1 per motor, duration in milliseconds (at most
    // 10,000). False when nothing can rumble.
    virtual bool Rumble(float lowFrequency, float highFrequency, int durationMs) = 0;

    // Ends a frame: waits until the next one is due at `framesPerSecond` (by the display's vsync when it runs
    // at that rate, else by sleeping; 0 or less: no wait) and returns the seconds since the previous frame
    // ended, for the next Engine::Step.
    virtual double WaitForNextFrame(int framesPerSecond) = 0;

    // The platform the game talks to: the one installed, else a process-wide HeadlessPlatform. Main thread.
    static Platform& Current();
    // Installs `platform` (not owned) or, with nullptr, the headless default again. Returns what was
    // installed before (nullptr for the default).
    static Platform* SetCurrent(Platform* platform);
};

}  // namespace engine

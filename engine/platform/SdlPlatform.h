#pragma once
// The platform in an SDL2 window: a resizable, high-DPI aware window (portrait 720 x 1280 by default) with an
// OpenGL 3.3 core or OpenGL ES 3.0 context for the renderer; mouse and the first finger as one pointer;
// keys, text entry, focus and app background as pause/resume; URLs, clipboard, controller rumble; frame pacing
// by vsync or sleep. With SDL_VIDEODRIVER=offscreen it runs without a display (Mesa through EGL).
//
// Only one may exist at a time (SDL has one event queue). Main thread only.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

class SdlPlatform final : public Platform {
public:
    enum class GraphicsApi { OpenGl33Core, OpenGlEs30 };

    struct Options {
        std::string title = Platform::ProductName();
        // The window's size in screen coordinates; on a high-DPI display the drawable has more pixels.
        int width = 720;
        int height = 1280;
        GraphicsApi api = GraphicsApi::OpenGl33Core;
        bool vsync = true;
        // 0, 2, 4, ...: samples per pixel of the default framebuffer.
        int msaaSamples = 0;
        // Pixels kept clear at each edge of the drawable, to try a phone's notch on a desktop.
        int safeInsetLeft = 0;
        int safeInsetTop = 0;
        int safeInsetRight = 0;
        int safeInsetBottom = 0;
    };

    // Opens the window and makes its GL context current. nullptr, with the reason logged, when SDL's video,
    // the window or the context cannot be had.
    static std::unique_ptr<SdlPlatform> Create(const Options& options);
    ~SdlPlatform() override;

    void PollEvents(Engine& engine) override;
    int Width() const override;
    int Height() const override;
    ScreenRect SafeArea() const override;

    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string SystemLanguage() const override;

    bool OpenUrl(const std::string& url) override;
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    void SetTextInputActive(bool active) override;
    // The first connected game controller that has rumble motors.
    bool Rumble(float lowFrequency, float highFrequency, int durationMs) override;
    double WaitForNextFrame(int framesPerSecond) override;

    // Presents the frame the renderer drew into the context.
    void SwapWindow();
    GraphicsApi Api() const;
    // The window in screen coordinates (the drawable, Width() x Height(), may be larger on high-DPI screens).
    int WindowWidth() const;
    int WindowHeight() const;
    bool VsyncActive() const;
    SDL_Window* Window() const;

private:
    struct State;
    explicit SdlPlatform(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};

}  // namespace engine

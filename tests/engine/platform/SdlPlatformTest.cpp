// The SDL platform on the offscreen video driver (Mesa through EGL): no display needed. Input is pushed as
// the SDL events a real window would get.
#include "engine/platform/SdlPlatform.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using engine::Engine;
using engine::KeyCode;
using engine::PointerEvent;
using engine::Screen;
using engine::SdlPlatform;
using engine::Vector2;

namespace {

// Mesa's EGL and driver keep allocations in their globals; when SDL unloads them at exit the leak checker
// sees those as leaks of an unknown module. Pinning every library loaded once a context exists keeps them
// reachable, so the checker still watches our own code.
void PinLoadedLibraries() {
    // This walks what is mapped at the moment of the call, so a call before SDL has opened its
    // context would miss the driver's libraries and pin nothing useful.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name; it has no library path to reopen.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE then
                // keeps it mapped even when its reference count falls to zero. The handle is
                // dropped on purpose: nothing closes it.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Any non-zero value would end the walk at this library.
            return 0;
        },
        nullptr);
}

constexpr unsigned kGlVersion = 0x1F02;  // GL_VERSION

// Looks the function up through SDL, so the test needs no GL header or loader. A context must be
// current. The result is empty both when the lookup fails and when GL returns null, which a
// std::string must not be built from.
std::string GlVersion() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    const unsigned char* text = getString(kGlVersion);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Keeps every notification in order, so a repeated pause shows up as an extra entry and not just
// as the same final state.
class PauseProbe : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};

// Gives each test its own engine and window. A test pushes SDL events, calls Frame, then checks
// the engine's input, the Screen values or the pointer events gathered by the listener. The
// environment variable is a member declared before the platform, so it is set before SetUp opens
// the window and restored after everything else is gone.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen is static state shared by all tests in the process, so a size left by an earlier
        // one is cleared first.
        Screen::Reset();
        platform = SdlPlatform::Create({});
        ASSERT_NE(platform, nullptr);
        PinLoadedLibraries();
        // Whatever the driver itself sent while the window opened.
        platform->PollEvents(engine);
        // Finishes the frame that the start-up events belong to. The listener is added only
        // afterwards, so pointers holds nothing but what the test itself caused.
        engine.Step(1.0 / 60.0);
        engine.GetInput().SetPointerListener([this](const PointerEvent& e) { pointers.push_back(e); });
    }
    void TearDown() override {
        // The window closes before Screen is reset, so the next test does not inherit its size.
        platform.reset();
        Screen::Reset();
    }

    // SDL copies the event into its queue and returns 1 when it was added, 0 when a filter dropped
    // it. The assertion leaves only this helper; the calling test runs on.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Polling comes first so that the step sees the events pushed before it. Questions about this
    // frame, such as GetMouseButtonDown, can still be asked after it returns.
    void Frame() {
        platform->PollEvents(engine);
        engine.Step(1.0 / 60.0);
    }

    // Takes window coordinates counted from the top left, as SDL reports them. A which of
    // SDL_TOUCH_MOUSEID marks the press as SDL's own copy of a touch.
    void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform->Window());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Unlike the mouse, a finger's x and y are fractions of the window from the top left: 0.25 and
    // 0.75 of 720 x 1280 are 180 and 960.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // A non-zero repeat marks the key downs a keyboard sends while a key is held. No key up is
    // ever pushed.
    void PushKey(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(platform->Window());
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        Push(e);
    }
    // Both data fields stay 0, so this suits events without a payload, not a resize.
    void PushWindow(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(platform->Window());
        e.window.event = what;
        Push(e);
    }

    // Before any platform exists: SDL reads the driver when video starts.
    ScopedEnvironment videoDriver{"SDL_VIDEODRIVER", "offscreen"};
    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
    std::vector<PointerEvent> pointers;
};

TEST_F(SdlPlatformTest, OpensAPortraitWindowOfAnySize) {
    EXPECT_EQ(platform->Width(), 720);
    EXPECT_EQ(platform->Height(), 1280);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(Screen::SafeArea(), (engine::ScreenRect{0, 0, 720, 1280}));

    // This changes SDL's window only; a Frame runs before the checks so the platform has polled
    // events since the resize.
    SDL_SetWindowSize(platform->Window(), 1080, 1920);
    Frame();
    EXPECT_EQ(platform->Width(), 1080);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (engine::ScreenRect{0, 0, 1080, 1920}));
}

// SDL counts y downwards and the engine upwards, so in a window 1280 high y 200 becomes 1080 and y
// 230 becomes 1050, while x is unchanged. Both events fall in one frame and must arrive
// separately, in order.
TEST_F(SdlPlatformTest, MousePressesArePointerEventsInPixelsFromTheBottomLeft) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(platform->Window());
    move.motion.x = 110;
    move.motion.y = 230;
    Push(move);
    Frame();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(pointers[0].position, Vector2(100, 1080));
    EXPECT_EQ(pointers[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(pointers[1].position, Vector2(110, 1050));
    EXPECT_TRUE(engine.GetInput().GetMouseButtonDown());

    PushMouseButton(SDL_MOUSEBUTTONUP, 110, 230);
    Frame();
    EXPECT_TRUE(engine.GetInput().GetMouseButtonUp());
    // The held state is already false in the frame that reports the release.
    EXPECT_FALSE(engine.GetInput().GetMouseButton());
}

// Six events go in and two come out. The first finger's fractions are scaled and flipped: (0.25,
// 0.75) gives x 180 and y 1280 - 960 = 320.
TEST_F(SdlPlatformTest, ATouchIsOnePressAndOnlyTheFirstFingerCounts) {
    // What a phone delivers for one tap: the finger, then SDL's mouse copy of it.
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    // It lands on the finger's own position; letting it through would make a second Down for the
    // same tap.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 180, 960, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 50);  // a mouse press while the finger holds the pointer
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(pointers[0].position, Vector2(180, 320));
    EXPECT_EQ(pointers[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(pointers[1].position, Vector2(360, 640));

    pointers.clear();
    // The finger that never held the pointer lifts first, and neither it nor the mouse copy may
    // end the press.
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.1f);
    PushMouseButton(SDL_MOUSEBUTTONUP, 360, 640, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].kind, PointerEvent::Kind::Up);
    EXPECT_TRUE(engine.GetInput().GetMouseButtonUp());
}

TEST_F(SdlPlatformTest, KeysTextAndQuit) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Each key has a frame to itself. Return and keypad Enter map to one KeyCode and follow each
    // other with no key up between, yet both must count as a press.
    for (const Case& c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Back},
                          Case{SDLK_BACKSPACE, KeyCode::Backspace}, Case{SDLK_RETURN, KeyCode::Return},
                          Case{SDLK_KP_ENTER, KeyCode::Return}}) {
        PushKey(c.sdl);
        Frame();
        EXPECT_TRUE(engine.GetInput().GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    }
    // The repeat flag is treated per key: Escape ignores it, Backspace passes it on.
    PushKey(SDLK_ESCAPE, 1);
    Frame();
    EXPECT_FALSE(engine.GetInput().GetKeyDown(KeyCode::Escape)) << "a held back key is one press";
    PushKey(SDLK_BACKSPACE, 1);
    Frame();
    EXPECT_TRUE(engine.GetInput().GetKeyDown(KeyCode::Backspace)) << "a held backspace keeps deleting";

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(platform->Window());
    // The event holds a fixed-size array, so the copy is bounded. The accented letter takes two
    // bytes in UTF-8, and the text must come out byte for byte.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9llo");
    Push(text);
    Frame();
    EXPECT_EQ(engine.GetInput().TextThisFrame(), "h\xC3\xA9llo");

    EXPECT_FALSE(engine.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine.QuitRequested());
}

// Two events leave the application in the first case and two bring it back, but the probe must see
// one true and one false.
TEST_F(SdlPlatformTest, LosingFocusMinimisingOrHidingPausesOnceAndComingBackResumes) {
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> away;
        std::vector<SDL_WindowEventID> back;
    };
    const Case cases[] = {
        {"focus and minimise",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
        // What a browser tab sends when it is hidden and shown again.
        {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each case starts with an empty history, so the counts do not carry over.
        auto* probe = engine::CreateObject("probe")->AddComponent<PauseProbe>();
        for (SDL_WindowEventID what : c.away) PushWindow(what);
        Frame();
        EXPECT_EQ(probe->seen, std::vector<bool>{true});
        for (SDL_WindowEventID what : c.back) PushWindow(what);
        Frame();
        EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
        engine::Destroy(&probe->GetSceneObject());
        Frame();
    }
}

TEST_F(SdlPlatformTest, ClipboardRumbleAndDeviceFacts) {
    platform->SetClipboardText("TARVELO-42");
    EXPECT_EQ(platform->ClipboardText(), "TARVELO-42");
    EXPECT_FALSE(platform->Rumble(0.5f, 0.5f, 50)) << "no controller is connected";
    // The values depend on the machine, so only their presence is checked.
    EXPECT_FALSE(platform->DeviceModel().empty());
    EXPECT_FALSE(platform->OperatingSystem().empty());
    EXPECT_FALSE(platform->SystemLanguage().empty());
}

TEST_F(SdlPlatformTest, SafeAreaInsetsLeaveTheEdgesClear) {
    // Closes the fixture's window first; assigning straight away would create the second platform
    // while the first still existed.
    platform.reset();
    SdlPlatform::Options options;
    options.width = 400;
    options.height = 800;
    options.safeInsetTop = 40;
    options.safeInsetBottom = 20;
    platform = SdlPlatform::Create(options);
    ASSERT_NE(platform, nullptr);
    // The rectangle starts above the bottom inset, at y 20, and its height is 800 - 40 - 20 = 740.
    EXPECT_EQ(Screen::SafeArea(), (engine::ScreenRect{0, 20, 400, 740}));
    SDL_SetWindowSize(platform->Window(), 500, 900);
    Frame();
    // Insets stay the same number of pixels after a resize: 900 - 40 - 20 = 840.
    EXPECT_EQ(Screen::SafeArea(), (engine::ScreenRect{0, 20, 500, 840}));
}

// Stands apart from the fixture above, whose SetUp would open a window with the default options
// before the parameter could be applied.
class SdlPlatformContextTest : public ::testing::TestWithParam<SdlPlatform::GraphicsApi> {};

TEST_P(SdlPlatformContextTest, CreatesTheRequestedGlContext) {
    ScopedEnvironment videoDriver("SDL_VIDEODRIVER", "offscreen");
    SdlPlatform::Options options;
    options.api = GetParam();
    auto platform = SdlPlatform::Create(options);
    ASSERT_NE(platform, nullptr);
    PinLoadedLibraries();
    EXPECT_EQ(platform->Api(), GetParam());
    const std::string version = GlVersion();
    // GLES puts "OpenGL ES " before its version and desktop GL starts with the number. rfind with
    // position 0 is a starts-with test.
    if (GetParam() == SdlPlatform::GraphicsApi::OpenGlEs30) {
        EXPECT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
    } else {
        int major = 0;
        int minor = 0;
        ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d", &major, &minor), 2) << version;
        // A driver may return a later version than requested, so 3.3 becomes 33 and 4.5 becomes 45
        // for an at-least check.
        EXPECT_GE(major * 10 + minor, 33) << version;
    }
    platform->SwapWindow();
    EXPECT_GT(platform->WaitForNextFrame(0), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Apis, SdlPlatformContextTest,
                         ::testing::Values(SdlPlatform::GraphicsApi::OpenGl33Core, SdlPlatform::GraphicsApi::OpenGlEs30),
                         [](const ::testing::TestParamInfo<SdlPlatform::GraphicsApi>& param) {
                             // gtest needs these names to be unique and made of letters, digits or
                             // underscores.
                             return param.param == SdlPlatform::GraphicsApi::OpenGlEs30 ? std::string("Gles30")
                                                                                       : std::string("Gl33Core");
                         });

}  // namespace

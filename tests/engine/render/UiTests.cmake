# The UI pass's tests (included by tests/engine/render/CMakeLists.txt). test_engine_render_ui needs no GL: the
# glyph atlas, text layout and the UI batch. test_engine_render_ui_gl draws the UI test screen offscreen through
# both rendering paths, and checks that frames drawn offscreen do not pile up. Both read the baked assets
# (tarvelo_ui_assets defines TARVELO_UI_ASSETS_DIR).
tarvelo_test(test_engine_render_ui
  SOURCES
    UiFontAtlasTest.cpp
    UiGeometryTest.cpp
    UiTestScreen.cpp
    UiTextLayoutTest.cpp
  DEPS
    engine_render
    tarvelo_ui_assets
)

tarvelo_test(test_engine_render_ui_gl
  SOURCES
    OffscreenGl.cpp
    OffscreenMemoryTest.cpp
    UiScreenshotTest.cpp
    UiTestScreen.cpp
  DEPS
    engine_render
    engine_platform_sdl
    game_look
    tarvelo_ui_assets
    ${CMAKE_DL_LIBS}
)
target_compile_definitions(test_engine_render_ui_gl PRIVATE TARVELO_RENDER_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")

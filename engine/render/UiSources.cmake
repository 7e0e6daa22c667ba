# The UI pass and the glyph atlas, compiled into engine_render (included by engine/render/CMakeLists.txt).
# Paths are relative to engine/render. SDL2_ttf appears only in FontAtlas.cpp; tarvelo_ui_assets (from
# tools/icon-bake) bakes the icon and flag pages first and defines TARVELO_UI_ASSETS_DIR for UiPass.cpp.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
set(TARVELO_RENDER_UI_SOURCES
  FontAtlas.cpp
  FontFiles.cpp
  UiBatch.cpp
  UiGeometry.cpp
  UiPass.cpp
  UiShapes.cpp
  UiSpriteAtlas.cpp
  UiTextLayout.cpp
  UiTextureStore.cpp
)
set(TARVELO_RENDER_UI_PRIVATE_DEPS SDL2::SDL2 SDL2_ttf::SDL2_ttf tarvelo_ui_assets)
set(TARVELO_RENDER_UI_DEPS engine_ui)

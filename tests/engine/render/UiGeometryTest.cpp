// The UI batch built from a world, without GL: how few commands the test screen takes, colours (tint, canvas
// group alpha), shadows, fills, shines, clipping under scroll views, raw textures and missing sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/PngFile.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiSpriteAtlas.h"
#include "engine/render/UiTextureStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/UiTestScreen.h"

using engine::Color;
using engine::SceneObject;
using engine::render::FontAtlas;
using engine::render::UiBatch;
using engine::render::UiDrawCommand;
using engine::render::UiGeometry;
using engine::render::UiSource;
using engine::render::UiSpriteAtlas;
using engine::render::UiTextureStore;
using engine::render::UiVertex;
namespace ui = engine::ui;

namespace {

// Ends in a slash, so page and manifest file names are appended to it directly.
const std::string kUi = std::string(TARVELO_UI_ASSETS_DIR) + "/Ui/";

// Gives each test its own engine, canvas and batch. A test places objects under `canvas`, calls
// Build() and reads the vertices and commands left in `batch`; no GL context is involved. The two
// sprite atlases are the exception: they are shared by all the tests, and the fixture holds only
// references to them.
class UiGeometryTest : public ::testing::Test {
protected:
    UiGeometryTest() {
        engine::Screen::SetSize(1080, 1920);  // canvas scale 1: canvas units are pixels
        FontAtlas::SetSearchFolders({std::string(TARVELO_UI_ASSETS_DIR) + "/Fonts"});
        resources.font = FontAtlas::Default();
        // The members below are initialised before this body runs, so `sprites` and `flags` are
        // already bound. The pointers lead to the static atlases, not to anything the fixture
        // owns.
        resources.sprites = &sprites;
        resources.flags = &flags;
        canvas = ui::CreateUIObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
    }
    // The texture store and the screen size are reached through static calls and so outlive the
    // fixture. Without this, textures set by one test would still be there in the next.
    ~UiGeometryTest() override {
        UiTextureStore::Clear();
        engine::Screen::Reset();
    }

    // A box centred on the screen's centre at `offset`.
    SceneObject* Box(const char* name, engine::Vector2 offset, engine::Vector2 size, SceneObject* parent = nullptr) {
        // With no parent given the box goes straight under the canvas. With one, `offset` counts
        // from that parent's centre instead.
        SceneObject* o = ui::CreateUIObject(name, parent ? parent : canvas);
        auto* rt = ui::RectTransform::Of(*o);
        rt->SetAnchoredPosition(offset);
        rt->SetSizeDelta(size);
        return o;
    }
    // Returns the component so that a test can go on to set its type and fill.
    ui::Image* Picture(SceneObject* o, Color color, const std::string& sprite = {}) {
        auto* image = o->AddComponent<ui::Image>();
        image->SetColor(color);
        image->SetSprite(sprite);
        return image;
    }
    // Each call replaces what the batch held, so a test may change a component and build again.
    // The result is the number of graphics drawn.
    int Build() { return geometry.Build(engine.GetWorld(), resources, batch); }

    // Area covered by the batch's triangles, pixels.
    double Area() const {
        // Half the cross product of two edges gives each triangle's area, and fabs makes the
        // winding irrelevant. Overlaps count twice: a 200 x 200 quad gives 2 x 20000 = 40000, and
        // anything drawn on top of it adds to that.
        double area = 0.0;
        const auto& v = batch.Vertices();
        const auto& i = batch.Indices();
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            const UiVertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
        return area;
    }

    // Loaded once for all tests: the flag page is large.
    static const UiSpriteAtlas& Sprites() {
        // A function-local static: loaded when the first fixture asks for it and kept until the
        // process ends.
        static const UiSpriteAtlas atlas = UiSpriteAtlas::Load(kUi + "icons.png", kUi + "icons.txt");
        return atlas;
    }
    static const UiSpriteAtlas& Flags() {
        static const UiSpriteAtlas atlas = UiSpriteAtlas::Load(kUi + "flags.png", kUi + "flags.txt");
        return atlas;
    }

    engine::Engine engine;
    const UiSpriteAtlas& sprites = Sprites();
    const UiSpriteAtlas& flags = Flags();
    UiGeometry::Resources resources;
    UiGeometry geometry;
    UiBatch batch;
    SceneObject* canvas = nullptr;
};

TEST_F(UiGeometryTest, TestScreenIsThreeCommandsOnlyClipAndSortOrderSplit) {
    // Without the pages, icons and flags would turn into plain rectangles and the source checks
    // below would mean nothing, so stop here.
    ASSERT_FALSE(sprites.Empty());
    ASSERT_FALSE(flags.Empty());
    UiTestScreen::Build(engine.GetWorld());
    EXPECT_GT(Build(), 30);
    const std::vector<UiDrawCommand> commands = batch.Commands();
    // The main canvas, its scroll view's rows (clipped), then the badge's canvas (sorted above, unclipped).
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_FALSE(commands[0].clipped);
    EXPECT_TRUE(commands[1].clipped);
    EXPECT_FALSE(commands[2].clipped);
    // The scroll view: 420 x 400 centred 250 right and 560 below the screen's centre.
    EXPECT_FLOAT_EQ(commands[1].clip.x, 540.0f + 250.0f - 210.0f);
    // The clip's origin is its lower left corner with y growing upwards, here (580, 200).
    EXPECT_FLOAT_EQ(commands[1].clip.y, 960.0f - 560.0f - 200.0f);
    EXPECT_FLOAT_EQ(commands[1].clip.width, 420.0f);
    EXPECT_FLOAT_EQ(commands[1].clip.height, 400.0f);
    for (const UiDrawCommand& c : commands) EXPECT_TRUE(c.rawTexture.empty());
    // Every source but raw textures is in use, so one draw holds icons, flags, shapes and glyphs.
    bool seen[5] = {};
    // A mode is a source plus 8 when the vertex belongs to a shine band; the remainder drops that
    // mark, leaving an index that fits `seen`.
    for (const UiVertex& v : batch.Vertices()) seen[int(v.mode) % 8] = true;
    EXPECT_TRUE(seen[int(UiSource::None)] && seen[int(UiSource::Sprites)] && seen[int(UiSource::Font)] &&
                seen[int(UiSource::Flags)]);
    EXPECT_FALSE(seen[int(UiSource::Raw)]);
}

TEST_F(UiGeometryTest, ColourTakesTheSelectablesTintAndTheGroupsAlpha) {
    SceneObject* group = Box("Group", {}, {400.0f, 400.0f});
    group->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    Picture(Box("Faded", {}, {100.0f, 100.0f}, group), Color::FromBytes(200, 100, 50));
    SceneObject* button = Box("Button", {300.0f, 0.0f}, {100.0f, 100.0f});
    Picture(button, Color::White());
    // No engine step follows, so the disabled tint has to show in the very next build.
    button->AddComponent<ui::Button>()->SetInteractable(false);
    Build();
    // Two quads of four vertices. The canvas and the group carry no graphic and add none, so the
    // faded picture holds 0 to 3 and the button's 4 to 7.
    ASSERT_EQ(batch.Vertices().size(), 8u);
    const UiVertex& faded = batch.Vertices()[0];
    // The group's alpha goes into the alpha channel alone, 0.5 x 255 = 127.5 rounded to 128; the
    // colour channels are not multiplied by it.
    EXPECT_EQ(faded.r, 200);
    EXPECT_EQ(faded.g, 100);
    EXPECT_EQ(faded.a, 128);
    const UiVertex& disabled = batch.Vertices()[4];  // the disabled tint: 0.784 grey at half alpha
    EXPECT_EQ(disabled.r, 200);
    EXPECT_EQ(disabled.a, 128);
}

TEST_F(UiGeometryTest, ShadowIsDrawnFirstMovedByItsDistanceInTheEffectColour) {
    SceneObject* panel = Box("Panel", {}, {200.0f, 100.0f});
    Picture(panel, Color::White(), "Panel");
    auto* shadow = panel->AddComponent<ui::Shadow>();
    shadow->SetEffectDistance({10.0f, -20.0f});
    shadow->SetEffectColor({0.0f, 0.0f, 0.0f, 0.5f});
    Build();
    // The shadow is a quad of its own: vertices 0 to 3, with the panel's own quad following at 4.
    ASSERT_EQ(batch.Vertices().size(), 8u);
    const UiVertex& s = batch.Vertices()[0];
    const UiVertex& p = batch.Vertices()[4];
    EXPECT_EQ(s.r, 0);
    EXPECT_EQ(s.a, 128);
    EXPECT_EQ(p.r, 255);
    // The shadow's soft edge (half the 22 px distance) widens its quad by half the fade on every side.
    const float fade = 0.5f * std::hypot(10.0f, -20.0f);
    EXPECT_FLOAT_EQ(s.softness, fade);
    // Vertex 0 is the lower left corner, so widening the quad moves it left and down. With a fade
    // of 11.18 the shadow's corner lies 10 - 5.59 = 4.41 right of the panel's and 20 + 5.59 =
    // 25.59 below it.
    EXPECT_NEAR(s.x - p.x, 10.0f - fade * 0.5f, 1e-3f);
    EXPECT_NEAR(s.y - p.y, -20.0f - fade * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.radius, 48.0f);  // "Panel"
}

TEST_F(UiGeometryTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        ui::Image::FillMethod method;
        int origin;
        float amount;
        double share;
    };
    // The radial amounts are multiples of an eighth because there the share of the angle equals
    // the share of the square's area. From an edge's middle, 45 degrees reaches the corner: a
    // triangle of 100 x 100 / 2 = 5000, an eighth of 40000. In between, say at a tenth, the two
    // shares differ.
    const Case cases[] = {
        {ui::Image::FillMethod::Horizontal, 1, 0.3f, 0.3},    {ui::Image::FillMethod::Vertical, 0, 0.75f, 0.75},
        {ui::Image::FillMethod::Radial360, 2, 0.125f, 0.125},  // an eighth of a square: exact from an edge's middle
        {ui::Image::FillMethod::Radial360, 0, 0.25f, 0.25},   {ui::Image::FillMethod::Radial360, 3, 0.75f, 0.75},
        {ui::Image::FillMethod::Radial360, 1, 0.0f, 0.0},
    };
    // One image serves all the cases; method, origin and amount are set anew before each build.
    ui::Image* image = Picture(Box("Fill", {}, {200.0f, 200.0f}), Color::White(), "coin");
    image->SetType(ui::Image::Type::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        Build();
        EXPECT_NEAR(Area(), c.share * 200.0 * 200.0, 1.0) << "method " << int(c.method) << " amount " << c.amount;
    }
    // Horizontal from the right: the kept part is the right-hand 30 %.
    image->SetFillMethod(ui::Image::FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.3f);
    Build();
    // The box spans x 440 to 640, so its right-hand 60 pixels begin at 580.
    for (const UiVertex& v : batch.Vertices()) EXPECT_GE(v.x, 540.0f + 100.0f - 60.0f - 1e-3f);
}

TEST_F(UiGeometryTest, ShineBandStaysInsideItsGraphic) {
    SceneObject* coin = Box("Coin", {}, {200.0f, 200.0f});
    Picture(coin, Color::White(), "coin");
    auto* shine = coin->AddComponent<ui::Shine>();
    shine->SetDuration(1.0f);
    shine->Play();
    // Thirty steps of a sixtieth are 0.5 s of the one-second duration, so the band is well over
    // the coin.
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);  // half way across
    ASSERT_TRUE(shine->IsPlaying());
    Build();
    ASSERT_GT(batch.Vertices().size(), 4u);
    double whole = 200.0 * 200.0;
    // The band lies on top of the coin and Area() counts both, so taking away the coin's 40000
    // leaves the band alone.
    double band = Area() - whole;
    EXPECT_GT(band, 0.1 * whole);
    EXPECT_LT(band, 0.5 * whole);
    // The first four vertices are the coin itself; all that follow belong to the band.
    for (std::size_t i = 4; i < batch.Vertices().size(); ++i) {
        const UiVertex& v = batch.Vertices()[i];
        EXPECT_EQ(int(v.mode), int(UiSource::Sprites) + 8);  // the coin's ink, in the band colour
        EXPECT_GE(v.x, 440.0f - 1e-3f);
        EXPECT_LE(v.x, 640.0f + 1e-3f);
    }
}

TEST_F(UiGeometryTest, BoldThickensAndItalicLeansWhileTheTextureFollows) {
    auto* text = Box("Label", {}, {400.0f, 200.0f})->AddComponent<ui::Text>();
    text->SetText("I");
    text->SetFontSize(100);
    Build();
    ASSERT_EQ(batch.Vertices().size(), 4u);
    // A copy, since the next build refills the batch. `leaning` can be a reference because no
    // build comes after it.
    const std::vector<UiVertex> upright = batch.Vertices();
    EXPECT_EQ(upright[0].radius, 0.0f);

    text->SetFontStyle(ui::FontStyle::BoldAndItalic);
    Build();
    ASSERT_EQ(batch.Vertices().size(), 4u);
    const std::vector<UiVertex>& leaning = batch.Vertices();
    EXPECT_GT(leaning[0].radius, 0.0f);
    // Corners: bottom-left, bottom-right, top-right, top-left. The top moves right by a fifth of the height
    // more than the bottom; every corner keeps its texel.
    const float height = upright[3].y - upright[0].y;
    // Subtracting the bottom corner's shift cancels any movement common to both corners, leaving
    // only the lean: a quad 80 high would lean by 16.
    EXPECT_NEAR((leaning[3].x - upright[3].x) - (leaning[0].x - upright[0].x), 0.2f * height, 1e-3f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(leaning[i].u, upright[i].u, 1e-3f) << "corner " << i;
        EXPECT_NEAR(leaning[i].v, upright[i].v, 1e-3f) << "corner " << i;
    }
}

TEST_F(UiGeometryTest, StoredTexturesSplitCommandsOnlyWhereTheyChange) {
    // Four pixels of four bytes each, hence 16. Only the names matter here, so both entries can
    // share one image.
    engine::render::Image red{2, 2, std::vector<std::uint8_t>(16, 255)};
    UiTextureStore::Set("avatarA", red);
    UiTextureStore::Set("avatarB", red);
    const char* names[] = {"avatarA", "avatarA", "avatarB", "us"};
    for (int i = 0; i < 4; ++i) {
        Box(names[i], {float(i) * 120.0f, 0.0f}, {100.0f, 100.0f})->AddComponent<ui::RawImage>()->SetTexture(names[i]);
    }
    Build();
    const std::vector<UiDrawCommand> commands = batch.Commands();
    // The flag comes from the flag page, so it joins the command of whatever raw texture is bound.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].rawTexture, "avatarA");
    // Two quads of six indices: the equal neighbours share one command.
    EXPECT_EQ(commands[0].indexCount, 12);
    EXPECT_EQ(commands[1].rawTexture, "avatarB");
    // Three quads come before the flag, so its first vertex is number 12.
    EXPECT_EQ(int(batch.Vertices()[12].mode), int(UiSource::Flags));
}

TEST_F(UiGeometryTest, UnknownNamesDrawPlainRectanglesAndAreLoggedOnce) {
    engine::LogCapture capture;
    Picture(Box("Missing", {}, {100.0f, 100.0f}), Color::White(), "no-such-sprite");
    Box("NoTexture", {200.0f, 0.0f}, {100.0f, 100.0f})->AddComponent<ui::RawImage>()->SetTexture("zz-none");
    Build();
    // The second build meets the same two unknown names again and must not log them again. It also
    // replaces the first one's vertices, which is why 8 are expected and not 16.
    Build();
    ASSERT_EQ(batch.Vertices().size(), 8u);
    for (const UiVertex& v : batch.Vertices()) {
        EXPECT_EQ(int(v.mode), int(UiSource::None));
        EXPECT_EQ(v.radius, 0.0f);
    }
    int warnings = 0;
    for (const auto& line : capture.Lines()) {
        if (line.text.find("no-such-sprite") != std::string::npos || line.text.find("zz-none") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 2);
}

TEST(UiSpriteAtlasTest, ReadsTheManifestFirstSkipsBadLinesAndMatchesNamesIgnoringCase) {
    const std::string dir = ::testing::TempDir();
    // Mode "w" empties an existing file, so leftovers of an earlier run in the same folder do no
    // harm.
    auto write = [&](const char* name, const char* text) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    // "broken" has two numbers where four are needed, and "outside" would reach x = 5 on a page 4
    // wide. "lower" ends exactly at the page's right and bottom edges, which is allowed, so two
    // entries remain.
    write("atlas.txt", "page 4 2\nok 0 0 2 2\nbroken 0 0\noutside 1 1 4 4\nlower 2 0 2 2\n");
    write("headless.txt", "ok 0 0 2 2\n");
    write("wrong.txt", "page 8 8\nok 0 0 2 2\n");
    engine::render::Image page{4, 2, std::vector<std::uint8_t>(32, 255)};
    ASSERT_TRUE(engine::render::PngFile::Write(dir + "/atlas.png", page));

    // Starts after the files are written and before the first load, because the count below is
    // exact.
    engine::LogCapture capture;
    // The manifest alone gives the names, rectangles and page size; the pixels stay empty until
    // LoadPixels brings them in.
    UiSpriteAtlas manifest = UiSpriteAtlas::LoadManifest(dir + "/atlas.txt");
    EXPECT_EQ(manifest.Count(), 2u);
    EXPECT_EQ(manifest.Width(), 4);
    EXPECT_TRUE(manifest.Pixels().Empty());
    ASSERT_NE(manifest.Find("LOWER"), nullptr);
    EXPECT_EQ(manifest.Find("LOWER")->x, 2);
    EXPECT_EQ(manifest.Find("broken"), nullptr);
    EXPECT_EQ(capture.Lines().size(), 2u);  // the two bad lines
    EXPECT_TRUE(manifest.LoadPixels(dir + "/atlas.png"));
    EXPECT_EQ(manifest.Pixels().width, 4);

    EXPECT_FALSE(UiSpriteAtlas::Load(dir + "/atlas.png", dir + "/atlas.txt").Pixels().Empty());
    // A missing page, a manifest without its "page" line and a page whose size disagrees with the
    // manifest each give an empty atlas.
    EXPECT_TRUE(UiSpriteAtlas::Load(dir + "/none.png", dir + "/atlas.txt").Empty());
    EXPECT_TRUE(UiSpriteAtlas::LoadManifest(dir + "/headless.txt").Empty());
    EXPECT_TRUE(UiSpriteAtlas::Load(dir + "/atlas.png", dir + "/wrong.txt").Empty());  // sizes disagree
}

}  // namespace

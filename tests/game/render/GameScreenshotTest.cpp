// The game scene as a player sees it: the real scene, the GL renderer and the UI pass on an offscreen
// 720 x 1280 context, through both rendering paths (OpenGL 3.3 core, GLES 3.0 on Mesa's llvmpipe). A fixed
// seed, saved games and scripted pointer input on exact 1/60 s frames make every capture the same frame on
// every run; each is compared with the stored image of its path. TARVELO_UPDATE_GOLDENS=1 writes the images
// anew (look at them before committing).
//
// Tolerance (tests/engine/render/GoldenImage.h): a channel may differ by at most 2 levels, at no more than
// 0.5 % of the pixels, for llvmpipe's per-CPU rounding of edge and glyph pixels.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiPass.h"
#include "game/ads/AdsManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/look/ArenaLook.h"
#include "game/screens/StateManager.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using engine::render::GlProfile;
using engine::render::GlRenderer;
using engine::render::Image;
using engine::render::PngFile;
using engine::render::Renderer;
using Saved = HeadlessGame::SavedGame;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

int CountIndex(GameManager& gm, int index) {
    int n = 0;
    for (const auto& block : gm.Blocks()) n += block && block->Index() == index ? 1 : 0;
    return n;
}

bool SameColor(engine::Color a, engine::Color b) {
    constexpr float kEpsilon = 1e-3f;
    return std::fabs(a.r - b.r) < kEpsilon && std::fabs(a.g - b.g) < kEpsilon && std::fabs(a.b - b.b) < kEpsilon &&
           std::fabs(a.a - b.a) < kEpsilon;
}

class GameScreenshotTest : public ::testing::TestWithParam<GlProfile> {
protected:
    void SetUp() override {
        gl = std::make_unique<OffscreenGl>(GetParam(), kWidth, kHeight);
        ASSERT_TRUE(gl->Ok());
    }
    void TearDown() override {
        game.reset();
        gl.reset();
    }

    // The game scene (from `saved` when given), drawn every frame from here on, with a best score and coins
    // for the HUD to show; then Play on the home screen.
    void StartAndPlay(const Saved* saved = nullptr) {
        renderer = nullptr;
        game.reset();
        HeadlessGame::Options options;
        options.seed = 7;
        if (saved != nullptr) options.savedGame = saved->Json();
        game = std::make_unique<HeadlessGame>(options);
        GlRenderer::Options rendererOptions;
        rendererOptions.profile = GetParam();
        rendererOptions.look = game::look::ArenaLook::Make;
        auto made = GlRenderer::Create(rendererOptions);
        ASSERT_NE(made, nullptr);
        renderer = &Renderer::Install(game->Harness().GetEngine(), std::move(made));
        renderer->AddPass(std::make_unique<engine::render::UiPass>());
        GameData::SetHighestScore(4096.0);
        GameData::SetGem(1250);
        GameData::SetBoosterRainbow(3);
        GameData::SetBoosterBoom(3);
        ASSERT_TRUE(game->PressPlay());
    }

    // The last frame drawn against golden/<name>_<path>.png.
    void ExpectMatchesGolden(const std::string& name) {
        const Image shot = renderer->ReadPixels();
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        const std::string file = name + "_" + OffscreenGl::ProfileName(GetParam()) + ".png";
        const std::string golden = std::string(TARVELO_GAME_GOLDEN_DIR) + "/" + file;
        if (std::getenv("TARVELO_UPDATE_GOLDENS") != nullptr) {
            ASSERT_TRUE(PngFile::Write(golden, shot));
            return;
        }
        const Image expected = PngFile::Read(golden);
        ASSERT_FALSE(expected.Empty()) << "no stored image " << golden << " (TARVELO_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(expected.width, shot.width);
        ASSERT_EQ(expected.height, shot.height);
        const imagecompare::Difference d = imagecompare::Compare(shot, expected);
        const double allowed = imagecompare::kMaxDifferingShare * kWidth * kHeight;
        const std::string actual = std::string(::testing::TempDir()) + "/" + file;
        if (d.differing > allowed) PngFile::Write(actual, shot);
        EXPECT_LE(d.differing, allowed) << name << ": " << d.differing << " pixels differ, by up to " << d.largest
                                        << " levels; this frame is in " << actual;
    }

    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<HeadlessGame> game;
    Renderer* renderer = nullptr;
};

TEST_P(GameScreenshotTest, OpeningMergeBoostersWarningAndHudMatchTheirStoredImages) {
    {
        SCOPED_TRACE("the opening layout with the HUD");
        StartAndPlay();
        ASSERT_TRUE(game->WaitUntilArmed());
        // The premade cubes have dropped onto the floor and the HUD's counters are still.
        game->StepSeconds(1.5);
        ExpectMatchesGolden("opening");
    }
    {
        SCOPED_TRACE("a merge in progress");
        Saved saved;
        saved.score = 320.0;
        saved.currentNumIndex = 4;
        saved.highestIndex = 8;
        saved.blocks = {{0.0f, 0.5f, 4.0f, 4}, {-1.6f, 0.5f, 6.5f, 2}, {1.7f, 0.5f, 7.5f, 6}};
        StartAndPlay(&saved);
        ASSERT_TRUE(game->WaitUntilArmed());
        GameManager& gm = game->Game();
        game->Shoot();
        ASSERT_TRUE(game->StepUntil([&] { return CountIndex(gm, 5) == 1; }, 60));
        // A tenth of a second after contact: the new cube hops and the merge burst spreads.
        game->Step(6);
        ExpectMatchesGolden("merge");
    }
    {
        SCOPED_TRACE("a gold and a black cube");
        Saved saved;
        saved.score = 150.0;
        saved.currentNumIndex = 0;
        saved.highestIndex = 8;
        saved.blocks = {{-1.8f, 0.5f, 4.0f, 3}, {1.8f, 0.5f, 6.0f, 5}};
        StartAndPlay(&saved);
        GameManager& gm = game->Game();
        // A gold cube shot down the empty middle of the lane rests at the far wall; a black one shot after
        // it rests against it (black does nothing to gold). Each shot also ends its booster's tutorial card.
        for (const char* booster : {"Rainbow", "Boom"}) {
            ASSERT_TRUE(game->WaitUntilArmed());
            ASSERT_TRUE(game->TapButton("Game", booster));
            game->Step();
            ASSERT_TRUE(game->WaitUntilArmed(30));
            game->Shoot();
            game->StepSeconds(1.5);
        }
        ASSERT_TRUE(game->WaitUntilArmed());
        game->StepSeconds(0.5);
        int gold = 0, black = 0;
        for (const auto& block : gm.Blocks()) {
            gold += block && block->IsGold() ? 1 : 0;
            black += block && block->IsBlack() ? 1 : 0;
        }
        ASSERT_EQ(gold, 1);
        ASSERT_EQ(black, 1);
        ExpectMatchesGolden("gold_black");
    }
    {
        SCOPED_TRACE("the HUD with score, best and coins");
        Saved saved;
        saved.score = 2048.0;
        saved.currentNumIndex = 2;
        saved.highestIndex = 10;
        saved.blocks = {{-1.0f, 0.5f, 5.0f, 6}, {1.0f, 0.5f, 7.0f, 9}};
        StartAndPlay(&saved);
        ASSERT_TRUE(game->WaitUntilArmed());
        AdsManager::Script script;
        script.rewardAvailable = true;
        AdsManager::I().SetScript(script);
        // The coin counter shows only while coins come in: a free reward brings its panel down, the coins
        // fly to it and it counts up (done 1.1 s after the tap) and stays out another half second.
        ASSERT_TRUE(game->TapButton("Game", "FreeGold"));
        game->StepSeconds(1.25);
        ExpectMatchesGolden("hud");
    }
    {
        SCOPED_TRACE("the warning marker red");
        // A cube resting inside the danger box beside the launch lane.
        Saved saved;
        saved.score = 50.0;
        saved.currentNumIndex = 0;
        saved.highestIndex = 6;
        saved.blocks = {{1.5f, 0.5f, -2.2f, 4}, {0.0f, 0.5f, 5.0f, 3}};
        StartAndPlay(&saved);
        GameManager& gm = game->Game();
        ASSERT_TRUE(gm.IsDanger());
        ASSERT_TRUE(game->StepUntil([&] { return SameColor(gm.SpriteWarning->GetColor(), gm.WarningRed); }, 120));
        ExpectMatchesGolden("warning_red");
    }
    {
        SCOPED_TRACE("a booster armed: its card over the arena");
        Saved saved;
        saved.score = 80.0;
        saved.currentNumIndex = 1;
        saved.highestIndex = 7;
        saved.blocks = {{-1.2f, 0.5f, 5.0f, 4}, {1.3f, 0.5f, 7.0f, 6}};
        StartAndPlay(&saved);
        ASSERT_TRUE(game->WaitUntilArmed());
        ASSERT_TRUE(game->TapButton("Game", "Rainbow"));
        // The card has slid in and the veil has faded in fully.
        game->StepSeconds(0.5);
        const Image shot = renderer->ReadPixels();
        // The lane floor beside the waiting cube, mid-lane and between the far cubes stays in sight.
        for (engine::Vector3 floor : {engine::Vector3{1.5f, 0.0f, -2.5f}, engine::Vector3{0.0f, 0.0f, 2.0f},
                                      engine::Vector3{0.0f, 0.0f, 6.0f}}) {
            const engine::Vector2 p = game->WorldToScreen(floor.x, floor.y, floor.z);
            const std::uint8_t* pixel = shot.Pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
            EXPECT_GT(int(pixel[0]) + pixel[1] + pixel[2], 3 * 110) << "floor at z " << floor.z << " is hidden";
        }
        ExpectMatchesGolden("booster_armed");
    }
}

TEST_P(GameScreenshotTest, PopupsOverTheArenaMatchTheirStoredImages) {
    {
        SCOPED_TRACE("the pause pop-up over the arena");
        Saved saved;
        saved.score = 640.0;
        saved.currentNumIndex = 3;
        saved.highestIndex = 9;
        saved.blocks = {{-1.0f, 0.5f, 4.5f, 5}, {1.2f, 0.5f, 6.5f, 8}};
        StartAndPlay(&saved);
        ASSERT_TRUE(game->WaitUntilArmed());
        ASSERT_TRUE(game->TapButton("Game", "Pause"));
        game->StepSeconds(0.8);
        ASSERT_TRUE(game->IsShowing("Pause"));
        ExpectMatchesGolden("pause");
    }
    // The other pop-ups of play, each opened over the same arena as the game opens it.
    for (const char* popup : {"Continue", "Terminate", "ShopBoom", "ShopRainbow", "GameOver", "Compliment", "Home"}) {
        SCOPED_TRACE(popup);
        Saved saved;
        saved.score = 900.0;
        saved.currentNumIndex = 2;
        saved.highestIndex = 9;
        saved.blocks = {{-1.0f, 0.5f, 4.5f, 5}, {1.2f, 0.5f, 6.5f, 8}};
        StartAndPlay(&saved);
        ASSERT_TRUE(game->WaitUntilArmed());
        if (std::string(popup) == "Compliment") {
            StateManager::I().LoadCompliment(9, true);
        } else {
            StateManager::I().LoadPopup(popup, true);
        }
        game->StepSeconds(0.8);
        ASSERT_TRUE(game->IsShowing(popup));
        std::string name = popup;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ExpectMatchesGolden(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GameScreenshotTest, ::testing::Values(GlProfile::Gl33Core, GlProfile::Gles30),
                         [](const ::testing::TestParamInfo<GlProfile>& param) {
                             return OffscreenGl::ProfileName(param.param);
                         });

}  // namespace
}  // namespace game

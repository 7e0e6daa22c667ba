// What a player sees before and around the first shot: nothing of the pop-ups on the frame the scene is
// built in, their best score behind the home screen, and the booster buttons clear of the waiting cube
// wherever it is dragged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/screens/PopupNames.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game::test {
namespace {

class FirstSightTest : public ScreensTest {
protected:
    // The names of the pop-ups with a graphic in the UI's draw list now.
    static std::vector<std::string> PopupsDrawn() {
        std::vector<std::string> names;
        const std::vector<engine::ui::DrawItem> items =
            engine::ui::DrawList::Build(engine::Engine::Current().GetWorld());
        for (const engine::Ref<GameState>& popup : Manager().popups) {
            if (!popup) continue;
            const engine::SceneObject* root = &popup->GetSceneObject();
            const bool drawn = std::any_of(items.begin(), items.end(), [&](const engine::ui::DrawItem& item) {
                for (const engine::SceneObject* o = &item.graphic->GetSceneObject(); o != nullptr; o = o->Parent()) {
                    if (o == root) return true;
                }
                return false;
            });
            if (drawn) names.push_back(root->Name());
        }
        return names;
    }
};

TEST_F(FirstSightTest, TheFrameTheSceneIsBuiltInDrawsNoPopupAndTheNextOnlyHome) {
    // The fixture has built the scene; nothing has started yet, as on the frame a scene load builds it.
    EXPECT_TRUE(PopupsDrawn().empty()) << PopupsDrawn().front();
    StartUp();
    EXPECT_EQ(PopupsDrawn(), std::vector<std::string>{"Home"});
}

// The pop-ups as built bear the names a command line may ask for, and any of them can open first in Home's
// place: alone, drawn from the first frame, and still up once its entry has run.
TEST_F(FirstSightTest, AnyPopupCanOpenFirstInPlaceOfHome) {
    std::vector<std::string> built;
    for (const engine::Ref<GameState>& popup : Manager().popups) built.push_back(popup->GetSceneObject().Name());
    EXPECT_EQ(built, std::vector<std::string>(kPopupNames.begin(), kPopupNames.end()));

    for (std::string_view name : kPopupNames) {
        FreshScene();
        const std::vector<std::string> alone{std::string(name)};
        Manager().openingPopup = alone.front();
        StartUp();
        EXPECT_EQ(PopupsDrawn(), alone);
        StepSeconds(0.5);
        EXPECT_EQ(Showing(), alone);
        EXPECT_EQ(PopupsDrawn(), alone);
    }
}

TEST_F(FirstSightTest, ABestScoreShowsBehindHomeBeforeAnyGameStarts) {
    struct Row {
        double best;
        bool shown;
        const char* text;
    };
    const Row rows[] = {{0.0, false, ""}, {4096.0, true, "BEST: 4096"}, {2500000.0, true, "BEST: 2,500,000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.best);
        FreshScene();
        GameData::SetHighestScore(row.best);
        StartUp();
        StepSeconds(0.5);
        ASSERT_EQ(Showing(), std::vector<std::string>{"Home"});
        EXPECT_EQ(Shown(&Hud().Best->GetSceneObject()), row.shown);
        if (row.shown) {
            EXPECT_EQ(TextOf(Hud().Best), row.text);
        }
    }
}

TEST_F(FirstSightTest, BoosterButtonsLeaveTheWaitingCubeInSightAtBothLaneEdges) {
    StartUp();
    StepSeconds(Popup("Home")->durationIn);
    TapOn("Home", "Play");
    StepSeconds(1.0);
    const engine::Camera& camera = *GameManager::I().CameraMain;
    // Far enough to reach the drag limit on either side, still on the screen.
    for (float dx : {-340.0f, 340.0f}) {
        SCOPED_TRACE(dx);
        const engine::Vector2 from{360.0f, 640.0f};  // mid-screen, on the arena
        harness->PointerDown(from);
        for (int i = 1; i <= 10; ++i) {
            harness->PointerMove({from.x + dx * float(i) / 10.0f, from.y});
            Step();
        }
        Block* waiting = GameManager::I().CurrentInitBlock();
        ASSERT_NE(waiting, nullptr);
        // The cube's box on screen: every corner of its unit cube, projected.
        const engine::Vector3 centre = waiting->GetSceneObject().GetTransform().Position();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (float cx : {-0.5f, 0.5f}) {
            for (float cy : {-0.5f, 0.5f}) {
                for (float cz : {-0.5f, 0.5f}) {
                    const engine::Vector3 p = camera.WorldToScreenPoint(centre + engine::Vector3{cx, cy, cz});
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
            }
        }
        for (const char* name : {"Boom", "Rainbow"}) {
            SCOPED_TRACE(name);
            const engine::ui::Rect button =
                engine::ui::RectTransform::Of(*Find(&Hud().GetSceneObject(), name))->ScreenBounds();
            const bool overlaps =
                button.x < maxX && minX < button.x + button.width && button.y < maxY && minY < button.y + button.height;
            EXPECT_FALSE(overlaps) << "cube x " << minX << ".." << maxX << " y " << minY << ".." << maxY
                                   << ", button x " << button.x << ".." << button.x + button.width << " y " << button.y
                                   << ".." << button.y + button.height;
        }
        harness->PointerUp({from.x + dx, from.y});
        StepSeconds(1.5);
    }
}

}  // namespace
}  // namespace game::test

// The three switch buttons on a real canvas, pressed through the event system: each flips its switch of
// the player profile and its icon, and shows the stored value whenever its object becomes active.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/screens/ButtonMusic.h"
#include "game/screens/ButtonSound.h"
#include "game/screens/ButtonVibrate.h"
#include "tests/game/audio/AudioFixture.h"

namespace game::test {
namespace {

struct SwitchCase {
    const char* name;
    const char* key;  // the player profile's key
    ToggleButton* (*add)(engine::SceneObject& object);
    bool (*get)();
    void (*set)(bool on);
};

const SwitchCase kSwitches[] = {
    {"Music", "music", [](engine::SceneObject& o) -> ToggleButton* { return o.AddComponent<ButtonMusic>(); },
     GameData::GetIsMusic, GameData::SetIsMusic},
    {"Sound", "sound", [](engine::SceneObject& o) -> ToggleButton* { return o.AddComponent<ButtonSound>(); },
     GameData::GetIsSound, GameData::SetIsSound},
    {"Vibrate", "vibrate", [](engine::SceneObject& o) -> ToggleButton* { return o.AddComponent<ButtonVibrate>(); },
     GameData::GetIsVibrate, GameData::SetIsViBrate},
};

class SwitchButtonTest : public AudioFixture {
protected:
    // A button in the middle of a canvas, its icon a child image, built as a scene builds it: on an active
    // object, the engine button added before or after the switch component, the fields set afterwards.
    ToggleButton* Make(const SwitchCase& kind, bool buttonFirst) {
        engine::SceneObject* canvas = engine::ui::CreateUIObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::SceneObject* object = engine::ui::CreateUIObject(kind.name, canvas);
        engine::ui::RectTransform::Of(*object)->SetSizeDelta({200.0f, 200.0f});
        object->AddComponent<engine::ui::Image>();
        engine::SceneObject* icon = engine::ui::CreateUIObject("Icon", object);
        engine::ui::Image* image = icon->AddComponent<engine::ui::Image>();
        image->SetRaycastTarget(false);

        if (buttonFirst) object->AddComponent<engine::ui::Button>();
        ToggleButton* toggle = kind.add(*object);
        if (!buttonFirst) object->AddComponent<engine::ui::Button>();
        toggle->status = image;
        toggle->onSprite = "On";
        toggle->offSprite = "Off";
        toggle->UpdateStatus();
        harness->Step();
        return toggle;
    }

    void Press(ToggleButton& toggle) {
        harness->Tap(engine::ui::RectTransform::Of(toggle.GetSceneObject())->ScreenBounds().Center());
        harness->Step();
    }

    static std::string Icon(const ToggleButton& toggle) { return toggle.status ? toggle.status->Sprite() : "<none>"; }
};

TEST_F(SwitchButtonTest, APressFlipsTheSwitchAndItsIconAndASecondRestoresThem) {
    for (const SwitchCase& kind : kSwitches) {
        for (bool buttonFirst : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (buttonFirst ? ", button added first" : ", button added last"));
            FreshProfile();
            ToggleButton* toggle = Make(kind, buttonFirst);
            EXPECT_TRUE(kind.get()) << "on by default";
            EXPECT_EQ(Icon(*toggle), "On");

            Press(*toggle);
            EXPECT_FALSE(kind.get());
            EXPECT_EQ(engine::PreferenceStore::Current().GetInt(kind.key, -1), 0);
            EXPECT_EQ(Icon(*toggle), "Off");

            Press(*toggle);
            EXPECT_TRUE(kind.get());
            EXPECT_EQ(engine::PreferenceStore::Current().GetInt(kind.key, -1), 1);
            EXPECT_EQ(Icon(*toggle), "On");
        }
    }
}

TEST_F(SwitchButtonTest, ShowsTheStoredValueWhenItBecomesActiveOrIsAsked) {
    for (const SwitchCase& kind : kSwitches) {
        SCOPED_TRACE(kind.name);
        FreshProfile();
        ToggleButton* toggle = Make(kind, true);
        engine::SceneObject& object = toggle->GetSceneObject();

        object.SetActive(false);
        kind.set(false);
        object.SetActive(true);
        EXPECT_EQ(Icon(*toggle), "Off");

        kind.set(true);  // as the pause pop-up does on opening
        EXPECT_EQ(Icon(*toggle), "Off");
        toggle->UpdateStatus();
        EXPECT_EQ(Icon(*toggle), "On");
    }
}

}  // namespace
}  // namespace game::test

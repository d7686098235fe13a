/*
 * Exercises scene components and a pause coroutine by stepping frames and reading the state they
 * leave behind. Edge objects are placed from the camera's view, labels swap their key for
 * translated text, and a button loads a level by name. The pause tests share the game manager's
 * pause state, the global time scale and a static menu flag, which have to return to normal
 * together.
 */
#include "game/core/SceneUtilities.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/data/LocalisationManager.h"
#include "kits/widgets/UILabel.h"
#include "support/RootServices.h"

using namespace game;

namespace {

class ScreenEdgeLayoutTest : public testsupport::EngineTest {};

TEST_F(ScreenEdgeLayoutTest, BordersSitAQuarterUnitPlusTheMarginInsideTheView) {
    const Ref<Camera> camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->transform()->set_position(Vector3(0, 0, -10));
    const Ref<GameObject> holder = GameObject::Create("edges");
    // The holder lies off the origin so its share shows: the left edge takes its y of -0.5 from it
    // and the top its x of 1.5.
    holder->transform()->set_position(Vector3(1.5f, -0.5f, 0));
    const Ref<ScreenEdgeLayout> layout = holder->AddComponent<ScreenEdgeLayout>();
    layout->camera = camera;
    layout->top = GameObject::Create("top");
    layout->bottom = GameObject::Create("bottom");
    layout->left = GameObject::Create("left");
    layout->right = GameObject::Create("right");
    // The depth is measured from the camera to the top edge: 2 - (-10) = 12. The left edge's z of
    // 3 differs and must not affect it.
    layout->top->transform()->set_position(Vector3(0, 0, 2));
    layout->left->transform()->set_position(Vector3(0, 0, 3));
    for (float margin : {0.0f, 0.5f}) {
        layout->marginX = margin;
        // Different margins on the two axes reveal a mix-up. In the second pass the left edge sits
        // 0.25 + 0.5 = 0.75 inside the view and the top 0.25 + 1 = 1.25. Positions are worked out
        // afresh each frame, so the first pass leaves no trace.
        layout->marginY = margin * 2;
        Step();
        EXPECT_FLOAT_EQ(layout->depth, 12.0f);
        const Vector3 ll = camera->ViewportToWorldPoint(Vector3(0, 0, 12));
        const Vector3 ur = camera->ViewportToWorldPoint(Vector3(1, 1, 12));
        const Vector3 left = layout->left->transform()->position();
        EXPECT_FLOAT_EQ(left.x, ll.x + 0.25f + margin);
        EXPECT_FLOAT_EQ(left.y, -0.5f);
        EXPECT_FLOAT_EQ(left.z, 3.0f);  // each keeps its own z
        EXPECT_FLOAT_EQ(layout->right->transform()->position().x, ur.x - 0.25f - margin);
        EXPECT_FLOAT_EQ(layout->top->transform()->position().y, ur.y - 0.25f - margin * 2);
        EXPECT_FLOAT_EQ(layout->top->transform()->position().x, 1.5f);
        EXPECT_FLOAT_EQ(layout->bottom->transform()->position().y, ll.y + 0.25f + margin * 2);
    }
    // The second argument is a world z, not a distance: 2 with the camera at -10 looks up the
    // corner at 12. The z of the result is 0.
    const Vector3 corner = ScreenEdgeLayout::ViewCornerAtDepth(camera, 2.0f);
    EXPECT_FLOAT_EQ(corner.x, camera->ViewportToWorldPoint(Vector3(1, 1, 12)).x);
    EXPECT_FLOAT_EQ(corner.z, 0.0f);
}

class BriefPauseTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        // Play in a level: no zone volume here makes a zone current, which would count as the front end.
        GameManager::links().isOnDefaultLevel = [] { return false; };
        // Created after the root and the level link are set up, then put into Playing, the state
        // from which the tests pause.
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->SetState(PlayState::Playing);
    }
    Ref<GameManager> manager;
};

TEST_F(BriefPauseTest, PausesWithMenusBlockedAcrossFourFrameEnds) {
    manager->StartCoroutine(BriefPauseRoutine::Create());
    int pausedFrames = 0;
    bool seenPause = false;
    // Runs until a pause has been seen and has ended; the 120 frames bound the loop if either
    // never happens.
    for (int frame = 0; frame < 120 && !(seenPause && !manager->IsPaused()); ++frame) {
        Step(1, 0.1f);
        if (manager->IsPaused()) {
            seenPause = true;
            ++pausedFrames;
            EXPECT_TRUE(BriefPauseRoutine::get_MenusDisabled());
            // Scaled time stands still during the pause, so a wait measured in it would never end;
            // the routine counts frame ends instead.
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        }
    }
    EXPECT_TRUE(seenPause);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FALSE(BriefPauseRoutine::get_MenusDisabled());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Paused at one frame's end, resumed at the fourth: three frames are seen paused between steps.
    EXPECT_EQ(pausedFrames, 3);
}

TEST_F(BriefPauseTest, TwoOverlappingPausesResumeWithTheFirstToFinish) {
    manager->StartCoroutine(BriefPauseRoutine::Create());
    // Starts the second routine half a second behind the first, so their pauses overlap.
    Step(1, 0.5f);
    manager->StartCoroutine(BriefPauseRoutine::Create());
    for (int i = 0; i < 40 && !manager->IsPaused(); ++i) Step(1, 0.1f);
    ASSERT_TRUE(manager->IsPaused());
    // The pause is one shared state, not a count, so the first routine to finish lifts it for
    // both.
    for (int i = 0; i < 40 && manager->IsPaused(); ++i) Step(1, 0.1f);
    EXPECT_FALSE(manager->IsPaused());
    // Long enough for the second routine to finish, which must leave neither the pause nor the
    // menu block behind.
    Step(200, 0.1f);
    EXPECT_FALSE(manager->IsPaused());  // the second, held while time stood still, ran its own pause out too
    EXPECT_FALSE(BriefPauseRoutine::get_MenusDisabled());
}

class LocalizedLabelTest : public gametest::PlatformTest {};

TEST_F(LocalizedLabelTest, ShowsTheKeysTextOrTheKeyAndIgnoresAGoneLabel) {
    MakeRoot();
    LocalisationManager* localisation = testsupport::RootManager<LocalisationManager>();
    ASSERT_NE(localisation, nullptr);
    ASSERT_TRUE(localisation->LoadLanguage("en"));
    const Ref<GameObject> go = GameObject::Create("label");
    const Ref<kits::widgets::UILabel> label = go->AddComponent<kits::widgets::UILabel>();
    // The label's text serves as the key, so it has to be set before the first frame, when it is
    // replaced by the translation.
    label->set_text("MENU_QUIT");
    const Ref<LocalizedLabel> localized = go->AddComponent<LocalizedLabel>();
    const Ref<GameObject> other = GameObject::Create("unknown");
    const Ref<kits::widgets::UILabel> otherLabel = other->AddComponent<kits::widgets::UILabel>();
    otherLabel->set_text("NOT_A_KEY");
    other->AddComponent<LocalizedLabel>();
    Step();
    EXPECT_EQ(localized->get_Key(), "MENU_QUIT");
    EXPECT_EQ(label->text(), "Quit");
    EXPECT_EQ(otherLabel->text(), "NOT_A_KEY");
    ASSERT_TRUE(localisation->LoadLanguage("fr"));
    // The key is kept apart from the shown text; looking up "Quit" would not lead to "Quitter".
    localized->Refresh();
    EXPECT_EQ(label->text(), "Quitter");
    // Only the label goes; the object and its LocalizedLabel live on, so Refresh has to cope with
    // a missing label.
    Object::DestroyImmediate(label);
    EXPECT_NO_THROW(localized->Refresh());
}

class LevelLoadButtonTest : public testsupport::EngineTest {};

TEST_F(LevelLoadButtonTest, HidesItsObjectAndLoadsTheLevelByName) {
    // Starts from a loaded level, so that the button's load has a scene to replace.
    engine::SceneManager::LoadLevelNow(0);
    const Ref<GameObject> hidden = GameObject::Create(LevelLoadButton::kHiddenObjectName);
    const Ref<LevelLoadButton> button = GameObject::Create("button")->AddComponent<LevelLoadButton>();
    button->levelName = "Demo";
    button->gameObject()->SendMessage("OnClick");
    // Checked before the frame runs, because the load then takes the old scene and this object
    // with it.
    EXPECT_FALSE(hidden->activeSelf());
    Step();
    EXPECT_EQ(engine::Application::loadedLevelName(), "Demo");
    EXPECT_FALSE(button);  // the old scene went
}

}  // namespace

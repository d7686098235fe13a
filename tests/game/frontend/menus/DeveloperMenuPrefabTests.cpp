// The developer menu and the credits as the content ships them, opened as child panels over a
// menu panel of the paused game.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/tools/diagnostics/AnalyticsReporter.h"
#include "game/frontend/insights/CreditsScreen.h"
#include "game/frontend/menus/CanvasListSupport.h"
#include "game/frontend/menus/CheckpointZoneSupport.h"
#include "game/tools/DeveloperListScreens.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "game/frontend/menus/SettingWidgets.h"
#include "game/ui/widgets/DeveloperWidgets.h"
#include "game/fx/quality/QualityManager.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/GameStateVariables.h"

namespace {

using namespace menutest;
using canvastest::CanvasTexts;

// Each test opens a shipped prefab as a child of a small pause panel built in code, then drives it
// with input actions or direct button clicks. Two kinds of output are read: Visible looks at what
// the menu widgets paint, while CanvasTexts with Painted looks at the developer canvas. A screen
// is properly shown or hidden when both agree.
class DeveloperMenuPrefabTest : public MenuTest {
protected:
    // The teleport links, the render mode and the render-texture manager's options are static and
    // would carry over into the next test, among them the empty settleController one test
    // installs. They are reset before the base takes the rest down.
    void TearDown() override {
        DebugTeleport::links() = {};
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        MenuTest::TearDown();
    }
    static Ref<GameObject> Prefab(const std::string& path) {
        const Ref<GameObject> prefab = Assets::Load(path, &GameObject::StaticType()).As<GameObject>();
        // An EXPECT and not an ASSERT, because gtest's fatal assertions cannot be used in a
        // function that returns a value. A failed load is reported with its path and an empty
        // reference is returned.
        EXPECT_TRUE(prefab) << path;
        return prefab;
    }
    // The pause menu's panel with its entry, and the child opened from it.
    Ref<MenuPanel> OpenOverPause(const std::string& path) {
        pausePanel = Open(PanelPrefab("Pause menu panel", {"Developer"}));
        pausePanel->OpenChild(Prefab(path));
        // The child becomes the current panel in the course of the following frames, so the panel
        // is read after settling. If the child did not open, the result can still be the pause
        // panel; callers tell them apart by comparing or by looking for a component.
        Settle();
        EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "") << path;
        return MenuPanel::currentPanel;
    }
    // Compares whole texts, so "Checkpoint 1" is not found in a longer line that merely contains
    // it.
    static bool Painted(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    Ref<MenuPanel> pausePanel;
};

TEST_F(DeveloperMenuPrefabTest, TheDeveloperMenuListsCheckpointsFlagsVariablesAndStatisticsAndJumps) {
    // The helper gives the orders 3, 1, 2 to these names in turn, so each checkpoint's number
    // matches its order and its x is ten times that: 30, 10 and 20.
    ZoneWithCheckpoints(1, {"Checkpoint 3", "Checkpoint 1", "Checkpoint 2"});
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    // The variable and the statistics recorder exist before the menu opens, so that its lists have
    // something to show: "gate.open" with its type "integer", and "frames 0".
    variables->SetInt("gate.open", 1, false);
    ASSERT_NE(game::AddRootManager<FrameRateStatsRecorder>(), nullptr);
    const Ref<MenuPanel> menu = OpenOverPause("prefabs/DeveloperMenu");
    ASSERT_TRUE(menu);
    EXPECT_NE(menu, pausePanel);
    for (const char* entry : {"Developer", "Checkpoint jump list", "Preference flags", "Graphics test", "Back"}) EXPECT_TRUE(Visible(entry)) << entry;
    // "Developer" is the pause panel's entry as well as a text of this menu, so seeing it does not
    // prove which panel is up. The loop above has already required it, so this check comes down to
    // the pause panel's title being gone.
    EXPECT_FALSE(Visible("Developer") && Visible("Pause menu panel"));
    const std::vector<std::string> canvas = CanvasTexts();
    for (const char* text : {"Checkpoints", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3", "Preference flags", "Game variables", "gate.open", "integer",
                             "All levels", "frames 0"})
        EXPECT_TRUE(Painted(canvas, text)) << text;
    EXPECT_FALSE(Painted(canvas, "Loading"));
    // A click on a checkpoint puts both characters above it and resumes play.
    GameManager::links().checkCharacter = nullptr;
    // Bare objects stand in for the characters; the character check was removed just above so that
    // the game accepts them.
    const Ref<GameObject> girl = GameObject::Create("Girl");
    const Ref<GameObject> fox = GameObject::Create("Fox");
    game->SetCharacter(CharacterId::Girl, girl);
    game->SetCharacter(CharacterId::Fox, fox);
    // The bare objects have no controller to settle after the jump, so this step of the teleport
    // does nothing here.
    DebugTeleport::links().settleController = [](const Ref<GameObject>&) {};
    Ref<CheckpointButton> second;
    // The button is found through the checkpoint it holds, not by its place in the list, so the
    // test does not depend on the row order.
    for (const Ref<CheckpointButton>& b : menu->GetComponentsInChildren<CheckpointButton>())
        if (b->get_Checkpoint()->gameObject()->name() == "Checkpoint 2") second = b;
    ASSERT_TRUE(second);
    second->onClick().Invoke();
    Settle();
    // Checkpoint 2 has order 2 and so stands at (20, 1, 0); the characters arrive 2 units above
    // it, at y = 3.
    EXPECT_EQ(girl->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(DeveloperMenuPrefabTest, ItsFirstEntryOpensTheCheckpointJumpListWhoseRowsJump) {
    ZoneWithCheckpoints(1, {"Checkpoint 3", "Checkpoint 1", "Checkpoint 2"});
    ASSERT_TRUE(OpenOverPause("prefabs/DeveloperMenu"));
    // Jump submits the selected entry, which is the first one when the menu has just opened.
    Press(InputAction::Jump);
    Settle();
    const Ref<MenuPanel> list = MenuPanel::currentPanel;
    ASSERT_TRUE(list);
    // The component identifies the panel: had the press done nothing, the current panel would
    // still be the developer menu.
    ASSERT_TRUE(list->GetComponent<CheckpointJumpPanel>());
    for (const char* row : {"Jump to a checkpoint", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}) EXPECT_TRUE(Visible(row)) << row;
    EXPECT_FALSE(Visible("Graphics test"));
}

TEST_F(DeveloperMenuPrefabTest, BackReturnsFromTheDeveloperMenuToThePanelThatOpenedIt) {
    // A zone without checkpoints is enough here, since no row is used.
    ZoneWithCheckpoints(1, {});
    const Ref<MenuPanel> menu = OpenOverPause("prefabs/DeveloperMenu");
    ASSERT_TRUE(menu);
    Press(InputAction::Action);
    Settle();
    EXPECT_EQ(MenuPanel::currentPanel, pausePanel);
    EXPECT_TRUE(Visible("Developer"));  // the pause panel's entry
    EXPECT_FALSE(Visible("Graphics test"));
    // The canvas is painted separately from the menu widgets, so it has to be checked on its own
    // to know that it went away with the panel.
    EXPECT_FALSE(Painted(CanvasTexts(), "Game variables"));
    // Going back leaves the game paused, unlike a jump to a checkpoint, which resumes it.
    EXPECT_TRUE(game->IsPaused());
}

TEST_F(DeveloperMenuPrefabTest, TheGraphicsTestCyclesTheRenderOptionsAndShowsTheDevice) {
    ZoneWithCheckpoints(1, {});
    const Ref<MenuPanel> menu = OpenOverPause("prefabs/DeveloperMenu");
    ASSERT_TRUE(menu);
    // The options apply to a render-texture manager (a bare one: its own start complains).
    GameObject::Create("Render textures")->AddComponent<RenderTextureManager>();
    // Down to "Graphics test" and submit.
    Press(InputAction::MenuDown);
    // Two steps down from "Checkpoint jump list" pass "Preference flags" and reach "Graphics
    // test".
    Press(InputAction::MenuDown);
    Press(InputAction::Jump);
    Settle();
    const Ref<MenuPanel> graphics = MenuPanel::currentPanel;
    ASSERT_TRUE(graphics);
    // Just the beginning of the name is compared, as an instantiated prefab may carry a suffix.
    EXPECT_EQ(graphics->gameObject()->name().rfind("Developer Graphics", 0), 0u);
    std::vector<std::string> canvas = CanvasTexts();
    for (const char* text : {"Render mode", "MaterialCopy", "Touch layout", "Standard", "Depth effects", "Off", "Vignette", "AlternativeObject", "Device"})
        EXPECT_TRUE(Painted(canvas, text)) << text;
    EXPECT_FALSE(Painted(canvas, "Game variables"));  // the developer menu's canvas is hidden under it
    const Ref<RenderModeButton> mode = graphics->GetComponentInChildren<RenderModeButton>();
    ASSERT_TRUE(mode);
    // Invokes the click event directly, without pointer input; one click takes the render mode
    // from "MaterialCopy" to "PlainWithBehaviour".
    mode->GetComponent<Button>()->onClick().Invoke();
    EXPECT_TRUE(Painted(CanvasTexts(), "PlainWithBehaviour"));
    const Ref<GraphicsOptionsPanel> reset = graphics->GetComponentInChildren<GraphicsOptionsPanel>();
    ASSERT_TRUE(reset);
    // The button is picked by its object's name because the panel holds several. Reset goes to
    // mode 0, painted as "DepthTexture", and not back to the mode the screen opened with.
    for (const Ref<Button>& b : graphics->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == "Reset") b->onClick().Invoke();
    // CanvasTexts returns a snapshot, so it has to be taken again after the clicks.
    canvas = CanvasTexts();
    EXPECT_TRUE(Painted(canvas, "DepthTexture"));
    EXPECT_EQ(RenderToTextureEffect::GetMode(), 0);
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 1);
    Press(InputAction::Action);
    Settle();
    EXPECT_TRUE(Painted(CanvasTexts(), "Game variables"));  // back on the developer menu
}

// The effects switch needs a loaded zone: without one (over the title) the graphics test's toggle
// takes no clicks and stays on the switch, and Reset puts the render options back but leaves the
// switch; with a zone both reach the switch. Nothing is thrown either way.
TEST_F(DeveloperMenuPrefabTest, TheGraphicsTestsEffectsToggleAndResetReachTheSwitchOnlyWithAZone) {
    // Both cases run in one test, and zone doubles as the expected value in the checks below.
    // Everything a pass creates is therefore destroyed at its end, so that the second starts
    // without a leftover zone, camera or panel.
    for (const bool zone : {false, true}) {
        QualityManager::ResetForTests();
        const Ref<GameObject> zoneObject = zone ? ZoneWithCheckpoints(1, {}) : Ref<GameObject>();
        const Ref<MenuPanel> menu = OpenOverPause("prefabs/DeveloperMenu");
        ASSERT_TRUE(menu);
        const Ref<GameObject> camera = GameObject::Create("Render textures");
        camera->AddComponent<Camera>();
        camera->AddComponent<RenderTextureManager>();
        camera->AddComponent<RenderToTextureEffect>();
        Press(InputAction::MenuDown);
        Press(InputAction::MenuDown);
        Press(InputAction::Jump);
        Settle();
        const Ref<MenuPanel> graphics = MenuPanel::currentPanel;
        ASSERT_TRUE(graphics && graphics->gameObject()->name().rfind("Developer Graphics", 0) == 0) << zone;
        Ref<Toggle> toggle;
        for (const Ref<Toggle>& t : graphics->GetComponentsInChildren<Toggle>())
            if (t->gameObject()->name() == "Effects Toggle") toggle = t;
        ASSERT_TRUE(toggle);
        // The toggle is the inverse of the switch: it is on while get_EffectsToggle is false.
        EXPECT_TRUE(toggle->isOn()) << "on while the effects are off";
        EXPECT_EQ(toggle->interactable(), zone) << "clickable only with a zone";
        // Set from code, which works even on a toggle that takes no clicks, so the handler behind
        // it is tested too. With a zone the switch becomes true and the toggle stays off; without
        // one the switch stays false and the toggle springs back to on.
        toggle->set_isOn(false);
        EXPECT_EQ(QualityManager::get_EffectsToggle(), zone) << zone;
        EXPECT_EQ(toggle->isOn(), !zone) << "without a zone it shows the switch again";
        // Moves the option away from its reset value, so that the 1 expected below shows that
        // Reset did its work.
        RenderTextureManager::CycleOptionA();
        for (const Ref<Button>& b : graphics->GetComponentsInChildren<Button>())
            if (b->gameObject()->name() == "Reset") b->onClick().Invoke();
        EXPECT_EQ(RenderTextureManager::get_OptionA(), 1) << zone;
        EXPECT_FALSE(QualityManager::get_EffectsToggle()) << zone;
        EXPECT_TRUE(toggle->isOn()) << zone;
        EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "") << zone;
        // Closed for the next case: back to the developer menu and to the pause panel.
        Press(InputAction::Action);
        Settle();
        Press(InputAction::Action);
        Settle();
        // The next pass opens a new pause panel and overwrites this reference, so the old panel is
        // destroyed while it can still be reached.
        if (pausePanel) Object::Destroy(pausePanel->gameObject());
        if (zoneObject) Object::Destroy(zoneObject);
        Object::Destroy(camera);
        Settle();
    }
    // The fixture's TearDown does not reset the quality switch, so the test does it itself.
    QualityManager::ResetForTests();
}

TEST_F(DeveloperMenuPrefabTest, TheCreditsRollTheirTextAndBackClosesThem) {
    const Ref<MenuPanel> credits = OpenOverPause("prefabs/Credits");
    ASSERT_TRUE(credits);
    ASSERT_TRUE(credits->GetComponent<CreditsScreen>());
    bool rolling = false;
    // The line is searched for inside each painted text, because the credits may paint it as part
    // of a longer block.
    for (const std::string& text : PaintedTexts()) rolling = rolling || text.find("Thank you for playing") != std::string::npos;
    EXPECT_TRUE(rolling);
    EXPECT_TRUE(Visible("Back"));
    Press(InputAction::Action);
    Settle();
    // The credits close to the panel that opened them, just as the developer menu does.
    EXPECT_EQ(MenuPanel::currentPanel, pausePanel);
    EXPECT_TRUE(Visible("Developer"));
}

}  // namespace

/*
 * Drives the developer menu widgets: buttons that step a global setting and show it in their
 * label, and a panel that lists the zone's checkpoints and teleports both characters to the chosen
 * one. The settings are static and shared by the whole process, so the fixture resets them before
 * and after each test. For the panel, a test creates the zone first and then opens a prefab made
 * of a row template and a grid. Rows become entries of the menu panel, so the menu keys reach
 * them.
 */
#include "game/ui/widgets/DeveloperWidgets.h"

#include <gtest/gtest.h>

#include "game/frontend/menus/MenuTestSupport.h"
#include "game/frontend/menus/CheckpointZoneSupport.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/Checkpoint.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace {

using namespace menutest;

class DeveloperWidgetsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        TouchControlsController::set_CurrentLayout(0);
    }
    void TearDown() override {
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        TouchControlsController::set_CurrentLayout(0);
        // A test may install a callback that captures its own local variables by reference.
        // Emptying the links here keeps that callback from being run after those variables are
        // gone.
        DebugTeleport::links() = {};
        MenuTest::TearDown();
    }
    template <class Button>
    Ref<Button> CycleButton(const std::string& name) {
        const Ref<GameObject> go = Node(menuRoot, name);
        const Ref<UILabel> label = Node(go, name + " label")->AddComponent<UILabel>();
        // The tests compare whole strings, so the label grows with its text instead of fitting it
        // into a fixed size.
        label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        return go->AddComponent<Button>();  // finds its label at start
    }
    // The current zone and its checkpoints, with orders 3, 1, 2 under the given names.
    void Zone(const std::vector<std::string>& checkpoints) { zone = ZoneWithCheckpoints(1, checkpoints); }
    // The jump panel: a row template (a button entry with a label) and a grid for the rows.
    Ref<GameObject> JumpPanelPrefab() {
        const Ref<GameObject> go = Node(Prefabs(), "Jump list");
        go->AddComponent<UIPanel>();
        const Ref<CheckpointJumpPanel> panel = go->AddComponent<CheckpointJumpPanel>();
        panel->RowContainer = Node(go, "Rows")->AddComponent<UIGrid>();
        panel->RowContainer->arrangement = kits::widgets::GridArrangement::Vertical;
        panel->RowContainer->cellHeight = 40.0f;
        const Ref<GameObject> row = Node(Prefabs(), "Row");
        // The row carries a menu command so that the panel counts it among its items. Selection by
        // key depends on that, as does the item count of three checked further down.
        row->AddComponent<ThumbnailWidget>()->info.command = MenuCommand(20);
        const Ref<CheckpointJumpButton> button = row->AddComponent<CheckpointJumpButton>();
        button->Label = Node(row, "Label")->AddComponent<UILabel>();
        button->Label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        panel->RowTemplate = row;
        return go;
    }
    Ref<GameObject> Character(int id, const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        // The start differs from the jump target in x and y, so a character that was not moved
        // cannot pass the position check.
        go->transform()->set_position(Vector3(-5.0f, 0.0f, 0.0f));
        GameManager::links().checkCharacter = nullptr;  // plain objects stand in for the characters
        game->SetCharacter(id, go);
        return go;
    }
    Ref<GameObject> zone;
};

TEST_F(DeveloperWidgetsTest, CycleButtonsShowTheirSettingAndStepItWrapping) {
    const Ref<RenderModeCycleButton> mode = CycleButton<RenderModeCycleButton>("Mode");
    const Ref<TouchLayoutCycleButton> layout = CycleButton<TouchLayoutCycleButton>("Layout");
    const Ref<RenderOptionACycleButton> a = CycleButton<RenderOptionACycleButton>("A");
    const Ref<RenderOptionBCycleButton> b = CycleButton<RenderOptionBCycleButton>("B");
    GameObject::Create("Render textures")->AddComponent<RenderTextureManager>();
    // Starting at the last layout makes the very first click wrap, from 2 to 0. It is set after
    // the fixture's reset to 0 and before the first frame paints the labels.
    TouchControlsController::set_CurrentLayout(2);  // the last layout
    Step();
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"Render mode: MaterialCopy", "Touch layout: Pad", "Depth effects: Off",
                                                        "Vignette: AlternativeObject"}));
    const int errors = Debug::CountOf(LogType::Error);
    mode->OnClick();
    layout->OnClick();
    Step();
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"Render mode: PlainWithBehaviour", "Touch layout: Standard", "Depth effects: Off",
                                                        "Vignette: AlternativeObject"}));
    EXPECT_EQ(TouchControlsController::get_CurrentLayout(), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Error) - errors, 2);  // each click of these two is logged
    a->OnClick();
    a->OnClick();
    b->OnClick();
    Step();
    // Option A steps by one per click: from Off, two clicks reach 2, shown as DepthOfField, and
    // the third click below wraps to Off. Option B needs one click to go from AlternativeObject to
    // Vignette.
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 2);
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"Render mode: PlainWithBehaviour", "Touch layout: Standard", "Depth effects: DepthOfField",
                                                        "Vignette: Vignette"}));
    a->OnClick();
    mode->OnClick();
    // With the click near the top this is the third one on the mode button, and three clicks lead
    // back to the mode it started with.
    mode->OnClick();
    Step();
    EXPECT_EQ(PaintedTexts()[0], "Render mode: MaterialCopy");
    EXPECT_EQ(PaintedTexts()[2], "Depth effects: Off");
}

TEST_F(DeveloperWidgetsTest, AZoneWithoutCheckpointsGivesAnActiveEmptyList) {
    Zone({});
    const Ref<GameObject> prefab = JumpPanelPrefab();
    // The container is switched off in the prefab, so finding it active afterwards proves that the
    // panel turned it on, even with no rows to show.
    prefab->GetComponent<CheckpointJumpPanel>()->RowContainer->gameObject()->SetActive(false);
    const Ref<MenuPanel> panel = Open(prefab);
    const Ref<CheckpointJumpPanel> list = panel->GetComponent<CheckpointJumpPanel>();
    EXPECT_TRUE(list->RowContainer->gameObject()->activeSelf());
    EXPECT_EQ(list->RowContainer->transform()->childCount(), 0);
    EXPECT_TRUE(PaintedTexts().empty());
}

TEST_F(DeveloperWidgetsTest, TheListHoldsTheZonesCheckpointsInOrderOncePerPanel) {
    Zone({"Ridge", "Gate", "Brook"});
    const Ref<GameObject> prefab = JumpPanelPrefab();
    const Ref<MenuPanel> panel = Open(prefab);
    const Ref<CheckpointJumpPanel> list = panel->GetComponent<CheckpointJumpPanel>();
    // The three names were given the orders 3, 1 and 2. Sorted by order they read Gate (1), Brook
    // (2), Ridge (3), which is neither the creation order nor the alphabetical one.
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"Gate", "Brook", "Ridge"}));
    // Row objects are numbered by their place in the sorted list, from zero and with two digits,
    // and not by the checkpoint's order value.
    EXPECT_EQ(list->RowContainer->transform()->GetChild(0)->gameObject()->name(), "Checkpoint00");
    EXPECT_EQ(list->RowContainer->transform()->GetChild(2)->gameObject()->name(), "Checkpoint02");
    // Coming up again (a child closed over it) builds nothing more.
    panel->ShowContent(false);
    EXPECT_EQ(list->RowContainer->transform()->childCount(), 3);
    // A second build appends a second set.
    list->BuildList();
    Step();
    EXPECT_EQ(list->RowContainer->transform()->childCount(), 6);
    // A panel opened anew lists each checkpoint once.
    GameObject::DestroyImmediate(panel->gameObject());
    // Menu panels keep class-wide state that outlives the destroyed object, so it is cleared
    // before a panel is opened afresh.
    MenuPanel::ResetClassState();
    const Ref<MenuPanel> again = Open(prefab);
    // The rows went into the opened copy and not into the prefab. Had they been added to the
    // prefab, the second panel would start with leftovers and show more than three.
    EXPECT_EQ(again->GetComponent<CheckpointJumpPanel>()->RowContainer->transform()->childCount(), 3);
    EXPECT_EQ(again->items.size(), 3u);  // the rows are the panel's entries
}

TEST_F(DeveloperWidgetsTest, AJumpPutsBothCharactersAboveTheCheckpointClosesSilentlyAndResumes) {
    Zone({"Ridge", "Gate", "Brook"});
    const Ref<GameObject> girl = Character(CharacterId::Girl, "Girl");
    const Ref<GameObject> fox = Character(CharacterId::Fox, "Fox");
    ASSERT_EQ(CharacterLookup::GetCharacterObject(CharacterId::Girl), girl);
    std::vector<std::string> settled;
    // Stands in for settling the character controller after the move and records the order of the
    // calls: the girl first, then the fox.
    DebugTeleport::links().settleController = [&](const Ref<GameObject>& c) { settled.push_back(c->name()); };
    const Ref<MenuPanel> panel = Open(JumpPanelPrefab());
    const Ref<CheckpointJumpPanel> list = panel->GetComponent<CheckpointJumpPanel>();
    // Drops the cues played while opening, so what is counted later comes from the jump alone.
    cues.clear();
    // The keys reach the rows as the panel's entries: down to "Brook" (order 2), then submit.
    Press(InputAction::MenuDown);
    Press(InputAction::Jump);
    Settle();
    EXPECT_EQ(girl->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_EQ(settled, (std::vector<std::string>{"Girl", "Fox"}));
    EXPECT_FALSE(game->IsPaused());
    // The usual way of closing a panel plays this cue, while a jump closes it without one.
    EXPECT_EQ(std::count(cues.begin(), cues.end(), MenuPanel::kCloseCue), 0);
    // A reference to a destroyed object tests false, so this shows that the panel is gone and not
    // merely hidden.
    EXPECT_FALSE(panel);  // closed for good
    EXPECT_TRUE(PaintedTexts().empty());
}

TEST_F(DeveloperWidgetsTest, ARowWithoutACheckpointOnlyLogs) {
    const Ref<GameObject> go = Node(menuRoot, "Stray row");
    const Ref<CheckpointJumpButton> row = go->AddComponent<CheckpointJumpButton>();
    const int errors = Debug::CountOf(LogType::Error);
    // No checkpoint was assigned to this row. The click must neither throw nor move anyone; it
    // logs a single error that names the object, so the stray row can be found.
    row->OnClick();
    EXPECT_EQ(Debug::CountOf(LogType::Error) - errors, 1);
    EXPECT_TRUE(Debug::Contains("CheckpointJumpButton on Stray row"));
}

}  // namespace

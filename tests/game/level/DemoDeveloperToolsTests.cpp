// The demo's developer tools on the developer page: the four setting cycle buttons, the
// checkpoint jump list of the level's checkpoints and the preference flag list, read from what
// the widget kit paints.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoDeveloperPageSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/SideView.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/tools/console/DevConsole.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "demo/DemoDeveloperTools.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/core/GameVariable.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawList;

namespace {

// Drives the developer tools by their buttons and judges them mainly by the text that the widget
// kit painted. The tools exist only with the development switch on, so a test calls SwitchOn
// before OpenPage. A click changes the state at once, but the draw list shows it only after a
// frame, hence the Step between Click and TextOf. The render mode, render textures and touch
// layout are reset through static calls around each test, so one test's clicks do not alter the
// labels the next one expects.
class DemoDeveloperToolsTest : public demotest::DemoDeveloperPageTest {
protected:
    void SetUp() override {
        DemoDeveloperPageTest::SetUp();
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        // Layout 0 is the one the cycle button labels "Standard", the start that the cycle test
        // expects.
        TouchControlsController::set_CurrentLayout(0);
    }
    void TearDown() override {
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        TouchControlsController::set_CurrentLayout(0);
        DemoDeveloperPageTest::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the same goes for
    // Click.
    void SwitchOn() {
        DevConsole* console = testsupport::RootManager<DevConsole>();
        ASSERT_NE(console, nullptr);
        console->AddVariable(FeatureQuery::kDevelopmentSwitchName, GameVariable::CreateInt(1, 0));
    }
    static std::string TextOf(const std::string& name) {
        const auto* cmd = WidgetDrawList::Find(name);
        return cmd ? cmd->text : std::string("<none>");
    }
    // Calls the button's handler directly, without a pointer, so a button that is covered or off
    // the screen would respond as well.
    static void Click(const std::string& name) {
        const Ref<GameObject> go = GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        go->GetComponent<kits::widgets::UIButton>()->OnClick();
    }
};

TEST_F(DemoDeveloperToolsTest, WithoutTheDevelopmentSwitchThePageHasNoTools) {
    OpenPage();
    // Both are checked: the object must not exist in the scene, and its title must not be painted.
    EXPECT_FALSE(GameObject::Find("Developer Tools"));
    EXPECT_EQ(WidgetDrawList::Find("Developer Tools Title"), nullptr);
}

TEST_F(DemoDeveloperToolsTest, TheCycleButtonsShowAndStepTheirSettings) {
    SwitchOn();
    OpenPage();
    EXPECT_EQ(TextOf("Developer Tools Title"), "Developer tools");
    EXPECT_EQ(TextOf("Render Mode Button Label"), "Render mode: MaterialCopy");
    EXPECT_EQ(TextOf("Touch Layout Button Label"), "Touch layout: Standard");
    EXPECT_EQ(TextOf("Render Option A Button Label"), "Depth effects: Off");
    EXPECT_EQ(TextOf("Render Option B Button Label"), "Vignette: AlternativeObject");
    // One click moves a setting one place on. Both clicks can share a single Step, since the two
    // settings are independent and the labels are read after it.
    Click("Touch Layout Button");
    Click("Render Mode Button");
    Step();
    EXPECT_EQ(TextOf("Touch Layout Button Label"), "Touch layout: Compact");
    EXPECT_EQ(TextOf("Render Mode Button Label"), "Render mode: PlainWithBehaviour");
}

TEST_F(DemoDeveloperToolsTest, TheJumpListNamesTheLevelsCheckpointsAndAJumpTakesBothThere) {
    SwitchOn();
    OpenPage();
    Click("Jump List Button");
    Step(2);
    const Ref<DemoDeveloperTools> tools = GameObject::Find("Developer Tools")->GetComponent<DemoDeveloperTools>();
    ASSERT_TRUE(tools->get_JumpList());
    std::vector<std::string> rows;
    // The row labels share one object name, so a lookup by name could not return them all. The
    // walk over the commands collects them in paint order, which the comparison below relies on. A
    // command may have no widget, so that is tested before its name is read.
    for (const auto& c : WidgetDrawList::Commands())
        if (c.kind == kits::widgets::WidgetDrawCommand::Kind::Text && c.widget && c.widget->gameObject()->name() == "Checkpoint Row Label")
            rows.push_back(c.text);
    // The zone's checkpoints by order: the level's start, then the three on the way east.
    EXPECT_EQ(rows, (std::vector<std::string>{"Level Checkpoint", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}));
    // The picture is written only when the variable names a folder; unset and empty both skip it,
    // and no check depends on it.
    if (const char* folder = std::getenv("TANDEM_PICTURE_DUMP"); folder && *folder)
        SideView::WritePNG(SideView::Render(1024, 576), std::string(folder) + "/developer-tools.png");
    const Ref<GameObject> second = GameObject::Find("Checkpoint 2");
    ASSERT_TRUE(second);
    // Index 2 is the third row, "Checkpoint 2", because the level's start takes index 0. A shorter
    // list makes at() throw instead of reading past the end.
    const Ref<GameObject> row = tools->get_JumpList()->items.at(2);
    row->GetComponent<kits::widgets::UIButton>()->OnClick();
    Step(2);
    const Vector3 above = second->transform()->position() + Vector3(0.0f, 2.0f, 0.0f);
    for (int id : {int(CharacterId::Girl), int(CharacterId::Fox)}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        ASSERT_TRUE(character);
        // Both characters must arrive, not just the played one, each within half a unit to either
        // side of the checkpoint; their height is not checked.
        EXPECT_LT(Mathf::Abs(character->transform()->position().x - above.x), 0.5f) << id;
    }
    EXPECT_FALSE(tools->get_JumpList()) << "closed after the jump";
}

TEST_F(DemoDeveloperToolsTest, TheFlagListShowsTheHintCardFlag) {
    SwitchOn();
    OpenPage();
    Click("Flag List Button");
    Step(2);
    EXPECT_EQ(TextOf("Flag Name"), "HintCardSeenFlag");
    if (const char* folder = std::getenv("TANDEM_PICTURE_DUMP"); folder && *folder)
        SideView::WritePNG(SideView::Render(1024, 576), std::string(folder) + "/developer-flags.png");
    // The expected text follows the stored preference, so the test passes whether or not the hint
    // card has been seen: a nonzero value gives "all 1", zero gives "none of 1".
    EXPECT_EQ(TextOf("Flag Count"), PlayerPrefs::GetInt("HintCardSeenFlag") != 0 ? "all 1" : "none of 1");
    Click("Flag List Button");  // closes it again
    Step(2);
    EXPECT_EQ(WidgetDrawList::Find("Flag Name"), nullptr);
}

}  // namespace

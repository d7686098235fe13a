/*
 * Drives the settings widgets on a painted canvas: buttons that step a value, a toggle tied to the
 * effects switch, a panel that resets the options and a label with the device's data. The widgets
 * write static settings that outlive a test, so the fixture puts them back before and after each
 * one. A test makes a widget, steps so that its start-up code has run, acts through the click or
 * the toggle, and then reads the painted text or the static setting.
 */
#include "game/frontend/menus/SettingWidgets.h"

#include <gtest/gtest.h>

#include "game/tools/diagnostics/DeveloperLabels.h"
#include "game/frontend/menus/CanvasListSupport.h"
#include "game/frontend/menus/CheckpointZoneSupport.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "game/fx/quality/QualityManager.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/camera/RenderToTextureEffect.h"

namespace {

using namespace menutest;
using canvastest::Box;
using canvastest::CanvasText;
using canvastest::CanvasTexts;
using canvastest::TextBox;

// The graphics test canvas over a loaded zone with a render-texture manager, every setting
// back at the program's start.
class SettingWidgetsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Runs before the render-texture manager is made, so its start-up code sees no value left
        // by an earlier test.
        ResetSettings();
        ZoneWithCheckpoints(1, {});
        GameObject::Create("Render textures")->AddComponent<RenderTextureManager>();
        canvas = canvastest::MakeCanvas();
    }
    void TearDown() override {
        ResetSettings();
        MenuTest::TearDown();
    }
    static void ResetSettings() {
        RenderToTextureEffect::ResetMode();
        RenderTextureManager::ResetForTests();
        QualityManager::set_EffectsToggle(false);
        TouchControlsController::set_CurrentLayout(0);
    }
    // A button with a text child that the cycler shows its value in.
    template <class Cycler>
    Ref<Cycler> MakeCycler(const std::string& name) {
        const Ref<GameObject> go = Box(canvas, name);
        go->AddComponent<Button>();
        const Ref<Cycler> cycler = go->AddComponent<Cycler>();
        // The label is wired after AddComponent, so a caller has to step once before it reads the
        // text.
        cycler->label = TextBox(go, name + " text");
        return cycler;
    }
    // Fires the click listeners directly, with no pointer or event system, so the effect is there
    // when the call returns.
    static void Press(const Ref<Component>& c) { c->GetComponent<Button>()->onClick().Invoke(); }
    Ref<Toggle> EffectsToggle() {
        const Ref<GameObject> go = Box(canvas, "Effects");
        const Ref<Toggle> toggle = go->AddComponent<Toggle>();
        go->AddComponent<EffectsToggleBinding>();
        return toggle;
    }
    Ref<GameObject> canvas;
};

TEST_F(SettingWidgetsTest, EachCyclerShowsItsValueAndWrapsPastTheLast) {
    const struct {
        // A factory, not a finished widget: each cycler comes into being when its own case runs
        // and is gone before the next one.
        std::function<Ref<SettingCycler>()> make;
        std::vector<std::string> shown;  // at start-up, then after each of three presses
    } cases[] = {
        {[this] { return MakeCycler<RenderModeButton>("Mode"); }, {"MaterialCopy", "PlainWithBehaviour", "Plain", "MaterialCopy"}},
        {[this] { return MakeCycler<RenderOptionAButton>("A"); }, {"Off", "DepthTexture", "DepthOfField", "Off"}},
        {[this] { return MakeCycler<RenderOptionBButton>("B"); }, {"AlternativeObject", "Vignette", "Plain", "AlternativeObject"}},
        {[this] { return MakeCycler<TouchOptionButton>("Touch"); }, {"Standard", "Compact", "Pad", "Standard"}},
    };
    for (const auto& c : cases) {
        const Ref<SettingCycler> cycler = c.make();
        const std::string name = cycler->gameObject()->name();
        SCOPED_TRACE(name);
        Step();
        EXPECT_EQ(CanvasText(name + " text"), c.shown[0]);
        for (size_t press = 1; press < c.shown.size(); ++press) {
            Press(cycler);
            // Read without a step in between: the press itself has to update the text.
            EXPECT_EQ(CanvasText(name + " text"), c.shown[press]);
        }
        Object::DestroyImmediate(cycler->gameObject());
    }
    // Without a label a press still steps the setting.
    const Ref<RenderModeButton> bare = MakeCycler<RenderModeButton>("Bare");
    bare->label = {};
    Step();
    Press(bare);
    // The three presses of the Mode case brought the mode round to 0 again, so this one press
    // gives 1.
    EXPECT_EQ(RenderToTextureEffect::GetMode(), 1);
}

TEST_F(SettingWidgetsTest, TheEffectsToggleShowsOnWhileTheEffectsAreOffAndOnSwitchesThemOff) {
    QualityManager::set_EffectsToggle(true);
    const Ref<Toggle> toggle = EffectsToggle();
    Step();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(QualityManager::get_EffectsToggle());  // showing the state switched nothing
    toggle->set_isOn(true);
    EXPECT_FALSE(QualityManager::get_EffectsToggle());
    toggle->set_isOn(false);
    EXPECT_TRUE(QualityManager::get_EffectsToggle());
    // Gone at once, so this toggle's binding is not alive when the setting changes below.
    Object::DestroyImmediate(toggle->gameObject());
    // With the effects off a new toggle starts on.
    QualityManager::set_EffectsToggle(false);
    const Ref<Toggle> again = EffectsToggle();
    Step();
    EXPECT_TRUE(again->isOn());
    EXPECT_FALSE(QualityManager::get_EffectsToggle());
}

TEST_F(SettingWidgetsTest, TheResetPanelPutsTheOptionsBackAndShowsThem) {
    QualityManager::set_EffectsToggle(true);
    // Two steps take option B from 0 past Vignette to 2 (Plain), so both the untouched opening and
    // the reset to 0 can be told apart below.
    RenderTextureManager::CycleOptionB();
    RenderTextureManager::CycleOptionB();
    RenderToTextureEffect::CycleMode();
    const Ref<GameObject> go = Box(canvas, "Graphics options");
    // Kept inactive while its fields are wired, so the panel's enable code finds them all set.
    go->SetActive(false);
    const Ref<GraphicsOptionsPanel> panel = go->AddComponent<GraphicsOptionsPanel>();
    panel->qualityFlagText = TextBox(go, "quality flag");
    panel->effectsToggle = Box(go, "effects")->AddComponent<Toggle>();
    panel->optionBText = TextBox(go, "option B");
    panel->optionAText = TextBox(go, "option A");
    panel->renderModeText = TextBox(go, "render mode");
    go->SetActive(true);
    Step();
    // Opening shows only the quality flag and changes nothing.
    EXPECT_EQ(CanvasTexts(), std::vector<std::string>{GraphicsOptionsPanel::kQualityFlagOffText});
    EXPECT_EQ(RenderTextureManager::get_OptionB(), 2);
    panel->ResetOptions();
    // The texts come in the order their boxes were made under the panel: quality flag, option B,
    // option A, render mode.
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{GraphicsOptionsPanel::kQualityFlagOffText, "AlternativeObject", "DepthTexture",
                                                       "MaterialCopy"}));
    EXPECT_FALSE(QualityManager::get_EffectsToggle());
    EXPECT_TRUE(panel->effectsToggle->isOn());
    EXPECT_EQ(RenderTextureManager::get_OptionB(), 0);
    // Option A was not cycled here and stood at 0 (Off). The reset moves it to 1 (DepthTexture),
    // so the panel's defaults are not simply the start-up values.
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 1);
    EXPECT_EQ(RenderToTextureEffect::GetMode(), 0);
}

TEST_F(SettingWidgetsTest, TheDeviceLabelShowsACaptionAndTheDeviceOnTheCanvas) {
    DeviceProfile profile;
    profile.deviceModel = "iPad4,1";
    profile.deviceType = DeviceType::Handheld;
    profile.processorType = "ARM64";
    // Replaces what the real machine reports, so the expected text is the same wherever the test
    // runs.
    SystemInfo::SetProfile(profile);
    const Ref<GameObject> go = Box(canvas, "Device");
    go->SetActive(false);
    const Ref<DeviceInfoLabel> label = go->AddComponent<DeviceInfoLabel>();
    label->titleText = TextBox(go, "device title");
    label->infoText = TextBox(go, "device info");
    go->SetActive(true);
    Step();
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{DeviceInfoLabel::kTitle, "Model: iPad4,1  Type: Handheld  CPU: ARM64"}));
}

}  // namespace

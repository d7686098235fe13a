/*
 * Checks developer labels that show a level name, device details, a fixed text or a switch state,
 * and a hotkey that teleports both characters. Each label component is built on an object with a
 * child label, gets one Step to start, and is read back through that child. The checkpoint links,
 * the effects switch and the device profile are class-wide, so TearDown resets them before the
 * base clean-up runs.
 */
#include "game/tools/diagnostics/DeveloperLabels.h"
#include "../../characters/vitals/VitalsTestSupport.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "game/core/GameManager.h"
#include "game/fx/quality/QualityManager.h"
#include "game/state/ZoneTrigger.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using kits::widgets::UILabel;

class DeveloperLabelsTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // Drops the function a test installed. It captures that test's local checkpoint list by
        // reference, which is gone by now, so a later call would read a dead object.
        game::CheckpointHotkey::links() = {};
        game::QualityManager::set_EffectsToggle(false);
        engine::SystemInfo::ResetForTests();
        testsupport::EngineTest::TearDown();
    }
    // An inactive object with a label child and the component; the component starts on the next frame.
    template <class T>
    Ref<T> WithLabelChild(const std::string& name, Ref<UILabel>& label) {
        // The label child exists before the component is added, so the component can find it when
        // it starts. The caller gets the component back before any frame has run and can still set
        // fields, as the test below does with levelName.
        auto go = GameObject::Create(name);
        auto child = GameObject::Create("Label");
        child->transform()->SetParent(go->transform());
        label = child->AddComponent<UILabel>();
        return go->AddComponent<T>();
    }
};

TEST_F(DeveloperLabelsTest, LabelsShowTheirTextInTheFirstLabelAmongTheChildren) {
    Ref<UILabel> forestLabel, namedLabel, deviceLabel, fixedLabel;
    auto level = WithLabelChild<game::LevelButtonLabel>("Forest", forestLabel);
    WithLabelChild<game::LevelButtonLabel>("Button", namedLabel)->levelName = "Cliffs";

    engine::DeviceProfile profile;
    profile.deviceModel = "iPad4,1";
    profile.deviceType = engine::DeviceType::Handheld;
    profile.processorType = "ARM64";
    // The profile has to be in place before the Step in which the label fills in its text.
    engine::SystemInfo::SetProfile(profile);
    WithLabelChild<game::DeviceInfoLabel>("Device", deviceLabel);
    WithLabelChild<game::FixedTextLabel>("Fixed", fixedLabel);
    Step(1);
    EXPECT_EQ(level->levelName, "Forest");  // an empty name becomes the object's
    EXPECT_EQ(forestLabel->text(), "Forest");
    EXPECT_EQ(namedLabel->text(), "Cliffs");
    EXPECT_EQ(deviceLabel->text(), "Model: iPad4,1  Type: Handheld  CPU: ARM64");
    EXPECT_EQ(fixedLabel->text(), game::FixedTextLabel::kText);
}

TEST_F(DeveloperLabelsTest, TheEffectsButtonFlipsTheSwitchAndShowsIt) {
    Ref<UILabel> label;
    auto toggle = WithLabelChild<game::EffectsToggleLabel>("Effects", label);
    GameObject::Create("Zone")->AddComponent<game::ZoneTrigger>();  // the switch re-applies the loaded zone's
    Step(1);
    EXPECT_EQ(label->text(), "Effects: off");
    // Start-up messages are cleared so that the single entry checked below must come from Toggle.
    engine::Debug::ClearEntries();
    toggle->Toggle();
    EXPECT_TRUE(game::QualityManager::get_EffectsToggle());
    EXPECT_EQ(label->text(), "Effects: on");
    ASSERT_EQ(engine::Debug::Entries().size(), 1u);
    EXPECT_EQ(engine::Debug::Entries()[0].type, engine::LogType::Error);
    EXPECT_NE(engine::Debug::Entries()[0].message.find("Effects"), std::string::npos);
    // The method is looked up by its string name, so renaming Toggle would break this path without
    // a compile error. This second flip takes the switch from on back to off.
    toggle->SendMessage("Toggle");  // the button calls it by name
    EXPECT_EQ(label->text(), "Effects: off");
}

TEST_F(DeveloperLabelsTest, TheCheckpointKeyMovesBothCharactersToTheEleventhCheckpoint) {
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    std::vector<Ref<Transform>> checkpoints;
    // Eleven checkpoints at x = 0, 10, up to 100, all at y = 1. The eleventh has index 10 and lies
    // at (100, 1, 0); the teleport adds 2 to y, which gives the expected (100, 3, 0).
    for (int i = 0; i < 11; ++i) {
        checkpoints.push_back(GameObject::Create("Checkpoint" + std::to_string(i))->transform());
        checkpoints.back()->set_position(engine::Vector3(10.0f * static_cast<float>(i), 1.0f, 0.0f));
    }
    const Ref<GameObject> girl = gametest::MakeGirlObject();
    const Ref<GameObject> fox = GameObject::Create("Fox");
    // The hotkey is given no characters directly; it moves the ones registered with the game
    // manager.
    game::GameManager::get_Instance()->SetCharacter(game::CharacterId::Girl, girl);
    game::GameManager::get_Instance()->SetCharacter(game::CharacterId::Fox, fox);
    GameObject::Create("Keys")->AddComponent<game::CheckpointHotkey>();
    const engine::Vector3 start = girl->transform()->position();

    input.Tap(engine::KeyCode::Alpha1);
    Step(1);
    EXPECT_EQ(girl->transform()->position(), start);  // no save game manager: the key does nothing

    // Captures the list by reference, so the pop_back further down changes what the next key press
    // sees.
    game::CheckpointHotkey::links().checkpointsInCurrentZone = [&] { return checkpoints; };
    // The tap from before the link was set must not carry over into this frame.
    Step(1);
    EXPECT_EQ(girl->transform()->position(), start);  // no key this frame
    input.Tap(engine::KeyCode::Alpha1);
    Step(1);
    EXPECT_EQ(girl->transform()->position(), engine::Vector3(100.0f, 3.0f, 0.0f));  // the teleport: 2 above
    EXPECT_EQ(fox->transform()->position(), engine::Vector3(100.0f, 3.0f, 0.0f));

    checkpoints.pop_back();  // ten: there is no eleventh
    // Back at the start, a teleport would show. With ten checkpoints the key must do nothing, not
    // fall back to the last one at x = 90.
    girl->transform()->set_position(start);
    input.Tap(engine::KeyCode::Alpha1);
    Step(1);
    EXPECT_EQ(girl->transform()->position(), start);
}

}  // namespace

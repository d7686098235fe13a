// The demo's messages in play: down in the gap a popup names the jump key (on the phone it
// names the touch button and blocks it for the touch controls); the insight stone by the left
// wall unlocks an insight whose notice holds play still until the player goes on. What the
// player sees is read from the widget kit's draw list.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputBindings.h"
#include "game/input/InputWrapper.h"
#include "game/input/VirtualInputState.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

// The text command painting exactly `text` (mostly opaque) now, or null.
const WidgetDrawCommand* Painted(const std::string& text) {
    WidgetDrawList::Rebuild();
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return &c;
    return nullptr;
}

// A painted text that holds `part`, or empty.
std::string PaintedWith(const std::string& part) {
    WidgetDrawList::Rebuild();
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.kind == WidgetDrawCommand::Kind::Text && c.text.find(part) != std::string::npos && c.color.a > 0.5f) return c.text;
    return {};
}

class DemoMessagesTest : public demotest::DemoLevelTest {
protected:
    void Load(bool phone) {
        if (phone) {
            Application::set_platform(RuntimePlatform::IPhonePlayer);
            SystemInfo::SetProfile(DeviceProfile::Handheld());
        } else {
            // As the program: a typing key lets the keyboard join.
            InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        }
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        if (!phone) {
            input->Tap(KeyCode::Q);
            Step(2);
        }
        ui = testsupport::RootComponent<InGameUIManager>();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(ui && girl);
    }
    void TearDown() override {
        Time::set_timeScale(1.0f);
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
        Application::ResetForTests();
    }
    // The girl put down at a place; the frames let the volumes hear her.
    void PutGirlAt(const Vector3& place) {
        girl->transform()->set_position(place);
        Step(20);
    }
    static Vector3 Of(const std::string& name) { return GameObject::Find(name)->transform()->position(); }
    // Out of the gap to the east: walking and jumping until she is past its edge.
    void JumpOutEast() {
        const float edge = Of("Jump Prompt Volume").x + 1.6f;
        input->Press(KeyCode::D);
        for (int i = 0; i < 12 && girl->transform()->position().x < edge; ++i) {
            input->Tap(KeyCode::Space);
            Step(30);
        }
        input->Release(KeyCode::D);
        Step(20);
        ASSERT_GT(girl->transform()->position().x, edge) << "out of the gap";
    }

    Ref<InGameUIManager> ui;
    Ref<GameObject> girl;
};

TEST_F(DemoMessagesTest, DownInTheGapAPopupNamesTheJumpKeyAndGoesWhenSheIsOut) {
    Load(false);
    EXPECT_FALSE(ui->get_PopupShown());
    PutGirlAt(Of("Jump Prompt Volume"));
    ASSERT_TRUE(ui->get_PopupShown());
    const ControlPromptLayout& popup = ui->get_ControlPrompt();
    EXPECT_TRUE(popup.keyboard);
    EXPECT_EQ(popup.keys, ControlPromptLayout::Keys::Single);
    EXPECT_EQ(popup.singleKey, InputNames::GetKeyName(static_cast<int>(KeyCode::Space), true));
    EXPECT_NE(popup.text.find("jump out"), std::string::npos) << popup.text;
    EXPECT_NE(Painted(popup.text), nullptr) << popup.text;
    EXPECT_NE(Painted(popup.singleKey), nullptr);
    EXPECT_EQ(ui->BlockMask(), 0) << "the keyboard blocks no touch button";

    const std::string text = popup.text;
    JumpOutEast();
    EXPECT_FALSE(ui->get_PopupShown());
    Step(20);
    EXPECT_EQ(Painted(text), nullptr) << "faded out";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Error);
}

TEST_F(DemoMessagesTest, OnThePhoneThePopupNamesTheTouchButtonAndBlocksIt) {
    Load(true);
    PutGirlAt(Of("Jump Prompt Volume"));
    ASSERT_TRUE(ui->get_PopupShown());
    const ControlPromptLayout& popup = ui->get_ControlPrompt();
    EXPECT_FALSE(popup.keyboard) << "no keys on the touch screen: the plain label";
    EXPECT_EQ(popup.text.find("[jump]"), std::string::npos) << popup.text;
    EXPECT_NE(Painted(popup.text), nullptr) << popup.text;
    EXPECT_NE(ui->BlockMask() & int(InputButtonMask::BitFor(InputAction::Jump)), 0) << "the jump button is blocked";
}

TEST_F(DemoMessagesTest, TheSwitchPopupWaitsForTheSwitchButtonWhichSwitchesTheCharacters) {
    Load(false);
    const Ref<GameManager> manager = GameManager::get_Instance();
    ASSERT_EQ(manager->GetActiveCharacter(), girl);
    ui->ShowInputPopup();
    Step(3);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_NE(ui->BlockMask() & int(InputButtonMask::BitFor(InputAction::Special)), 0);
    input->Tap(KeyCode::Space);
    Step(3);
    EXPECT_TRUE(ui->get_InputPopupOpen()) << "the jump key does not answer it";
    input->Tap(KeyCode::F);
    Step(3);
    EXPECT_FALSE(ui->get_InputPopupOpen());
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(ui->BlockMask(), 0);
    EXPECT_EQ(manager->GetActiveCharacter(), CharacterLookup::GetCharacterObject(CharacterId::Fox)) << "and switched";
}

TEST_F(DemoMessagesTest, TheInsightStoneFreezesPlayUnderItsNoticeUntilTheJumpKey) {
    Load(false);
    PutGirlAt(Of("Insight Stone") + Vector3(0.1f, -0.27f, 0));
    ASSERT_TRUE(ui->get_NoticeHoldsTime()) << "the stone unlocked the insight";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(30);
    EXPECT_NE(Painted("Insight unlocked: THE HILLSIDE STONE"), nullptr) << "its title is painted: " << PaintedWith("Insight");
    const std::string goOn = PaintedWith(" to go on");
    EXPECT_FALSE(goOn.empty()) << "how to go on is painted";
    EXPECT_EQ(goOn.find("[jump]"), std::string::npos) << "the device's key: " << goOn;
    const Vector3 held = girl->transform()->position();
    input->Press(KeyCode::D);
    Step(30);
    EXPECT_EQ(girl->transform()->position(), held) << "play stands still";
    EXPECT_TRUE(ui->get_NoticeHoldsTime());
    input->Release(KeyCode::D);
    input->Tap(KeyCode::Space);
    Step(3);
    EXPECT_FALSE(ui->get_NoticeHoldsTime());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "play runs again";
    // Once per save: the stone again announces nothing.
    PutGirlAt(Of("Insight Stone") + Vector3(2.0f, 0, 0));
    PutGirlAt(Of("Insight Stone") + Vector3(0.1f, -0.27f, 0));
    EXPECT_FALSE(ui->get_NoticeHoldsTime());
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Error);
}

}  // namespace

// The demo level's guidance played on the keyboard: at the lever a prompt names the interact
// key and goes when the girl walks away; three pulls with the plate free bring a hint over the
// plate; the first switch to the fox after it opens the switch-character popup, once. What the
// player sees is read from the widget kit's draw list.
#include <gtest/gtest.h>

#include <memory>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2PromptEffects.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/data/TestTempFolder.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/presentation/camera/ViewportFollower.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

class DemoGuidanceTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // As the program: a typing key lets the keyboard join.
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        // Joined on the keyboard, with a key that does nothing in play.
        input->Tap(KeyCode::Q);
        Step(2);
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(girl && ui);
        // The hints option is on once the settings are loaded.
        store.set_Path(folder.path() + "/options.sav");
        testsupport::RootManager<GameOptions>()->OnLoadSettings(&store);
    }
    void TearDown() override {
        store.WaitForWrite();
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
    }
    float X() const { return girl->transform()->position().x; }
    void WalkTo(float x) {
        const KeyCode key = x > X() ? KeyCode::D : KeyCode::A;
        const float direction = x > X() ? 1.0f : -1.0f;
        input->Press(key);
        ASSERT_TRUE(StepUntil([&] { return (X() - x) * direction >= 0.0f; }, 600));
        input->Release(key);
        Step(20);
    }
    void Pull(KeyCode key = KeyCode::E) {
        const Ref<ActivateBehavior> activate = girl->GetComponent<ActivateBehavior>();
        input->Press(key);
        ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
        Step(3);
        input->Release(key);
        Step(60);
    }
    CES2ShowTrackedWidgetEffect* Hint() const {
        const Ref<CauseAndEffectSystem> logic = GameObject::Find("Guidance Logic")->GetComponent<CauseAndEffectSystem>();
        for (const auto& e : logic->GetEffects())
            if (auto* hint = e->GetBehaviour().As<CES2ShowTrackedWidgetEffect>().get()) return hint;
        return nullptr;
    }

    // The text command that paints exactly `text` now, or null.
    static const kits::widgets::WidgetDrawCommand* Painted(const std::string& text) {
        kits::widgets::WidgetDrawList::Rebuild();
        for (const kits::widgets::WidgetDrawCommand& c : kits::widgets::WidgetDrawList::Commands())
            if (c.kind == kits::widgets::WidgetDrawCommand::Kind::Text && c.text == text) return &c;
        return nullptr;
    }
    // Painted text of some size, all of it on the screen.
    static void ExpectOnScreen(const std::string& text) {
        const kits::widgets::WidgetDrawCommand* c = Painted(text);
        ASSERT_NE(c, nullptr) << "\"" << text << "\" is not painted";
        EXPECT_GT(c->rect.width, 0.0f) << text;
        EXPECT_GT(c->rect.height, 0.0f) << text;
        EXPECT_GE(c->rect.x, 0.0f) << text;
        EXPECT_GE(c->rect.y, 0.0f) << text;
        EXPECT_LE(c->rect.xMax(), float(Screen::width())) << text;
        EXPECT_LE(c->rect.yMax(), float(Screen::height())) << text;
    }

    Ref<GirlAnimController> girl;
    Ref<InGameUIManager> ui;
    testsupport::TempFolder folder;
    AsyncSaveWriter store;
};

TEST_F(DemoGuidanceTest, AtTheLeverThePromptNamesTheInteractKeyAndThreePullsShowTheHint) {
    EXPECT_FALSE(ui->get_ControlPrompt().shown);
    WalkTo(demotest::Place("Gate Area/Lever Spot").x);
    const ControlPromptLayout& prompt = ui->get_ControlPrompt();
    ASSERT_TRUE(prompt.shown);
    EXPECT_TRUE(prompt.keyboard);
    EXPECT_EQ(prompt.keys, ControlPromptLayout::Keys::Single);
    EXPECT_EQ(prompt.singleKey, InputNames::GetKeyName(static_cast<int>(KeyCode::E), true));
    ExpectOnScreen(prompt.text);
    ExpectOnScreen(prompt.singleKey);

    CES2ShowTrackedWidgetEffect* hint = Hint();
    ASSERT_NE(hint, nullptr);
    Pull();
    Pull();
    EXPECT_FALSE(hint->get_Instance()) << "two pulls are not enough";
    Pull();
    const Ref<GameObject> shown = hint->get_Instance();
    ASSERT_TRUE(shown) << "the third pull with the plate free";
    const Ref<ViewportFollower> follower = shown->GetComponent<ViewportFollower>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->get_Target(), GameObject::Find("Pressure Plate")->transform());
    Step();
    ExpectOnScreen("Someone must hold the plate");

    // Walking away takes the prompt away; the hint goes after its eight seconds.
    const std::string promptText = prompt.text;
    WalkTo(demotest::Place("Gate Area/Lever Out Of Reach").x);
    EXPECT_FALSE(ui->get_ControlPrompt().shown);
    EXPECT_EQ(Painted(promptText), nullptr) << "the prompt is gone from the screen";
    Step(8 * 60);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Error);
}

// In French the lever's prompt reads in French, the name of its key too (interact moved to
// Return, the prompt names "ENTRÉE"), and so do the plate's hint and the switch popup.
TEST_F(DemoGuidanceTest, InFrenchTheLeversPromptItsKeysNameTheHintAndTheSwitchPopupAreFrench) {
    ASSERT_TRUE(testsupport::RootManager<LocalisationManager>()->LoadLanguage("fr"));
    InputController* keyboard = InputWrapper::GetCurrentController();
    ASSERT_NE(keyboard, nullptr);
    constexpr InputAction kInteract = InputAction::Interact;  // the lever prompt's button
    keyboard->RemoveBindingByKey(1, int(KeyCode::E));
    keyboard->AddBinding(1, kInteract, int(KeyCode::Return), 1.0f);
    WalkTo(demotest::Place("Gate Area/Lever Spot").x);
    const ControlPromptLayout& prompt = ui->get_ControlPrompt();
    ASSERT_TRUE(prompt.shown);
    EXPECT_EQ(prompt.text, "Tire le levier");
    EXPECT_EQ(prompt.singleKey, "ENTRÉE");
    ExpectOnScreen("Tire le levier");
    ExpectOnScreen("ENTRÉE");
    EXPECT_EQ(Painted("RETURN"), nullptr);
    for (int i = 0; i < 3; ++i) Pull(KeyCode::Return);
    ASSERT_TRUE(Hint()->get_Instance()) << "the third pull with the plate free";
    Step();
    ExpectOnScreen("Il faut quelqu'un sur la plaque");
    input->Tap(KeyCode::F);
    Step(3);
    ASSERT_TRUE(ui->get_InputPopupOpen());
    ExpectOnScreen("Passe de la fille au renard");
    EXPECT_EQ(Painted("Switch between the girl and the fox"), nullptr);
}

TEST_F(DemoGuidanceTest, TheFirstSwitchAfterTheHintOpensTheSwitchPopupOnce) {
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<GameObject> foxObject = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    // Before the hint a switch opens nothing.
    input->Tap(KeyCode::F);
    Step(3);
    ASSERT_EQ(manager->GetActiveCharacter(), foxObject);
    EXPECT_FALSE(ui->get_InputPopupOpen());
    Step(30);
    input->Tap(KeyCode::F);
    Step(30);
    ASSERT_NE(manager->GetActiveCharacter(), foxObject);

    WalkTo(demotest::Place("Gate Area/Lever Spot").x);
    Pull();
    Pull();
    Pull();
    ASSERT_TRUE(Hint()->get_Instance());
    input->Tap(KeyCode::F);
    Step(3);
    ASSERT_EQ(manager->GetActiveCharacter(), foxObject);
    EXPECT_TRUE(ui->get_InputPopupOpen());
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(ui->get_IsModalOpen());
    EXPECT_NE(ui->get_InputPopupKeyText(), InGameUIManager::kSwitchPromptText) << "on the keyboard it names the key";
    EXPECT_FALSE(ui->get_InputPopupKeyText().empty());
    ExpectOnScreen("Switch between the girl and the fox");
    ExpectOnScreen(ui->get_InputPopupKeyText());
    Step(30);
    EXPECT_TRUE(ui->get_InputPopupOpen()) << "it waits for the button";

    // The switch button closes it and the game goes on.
    input->Tap(KeyCode::F);
    Step(3);
    EXPECT_FALSE(ui->get_InputPopupOpen());
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FALSE(ui->get_IsModalOpen());
    EXPECT_EQ(Painted("Switch between the girl and the fox"), nullptr) << "the popup is gone from the screen";

    // Later switches open nothing.
    for (int i = 0; i < 4; ++i) {
        Step(30);
        input->Tap(KeyCode::F);
        Step(3);
        EXPECT_FALSE(ui->get_InputPopupOpen());
    }
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Error);
    EXPECT_EQ(testsupport::LoggedText(LogType::Warning).find("outside any UIRoot"), std::string::npos)
        << "the in-game interface is all under its root";
}

}  // namespace

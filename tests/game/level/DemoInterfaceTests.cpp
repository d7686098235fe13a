// The demo's in-game interface as the program boots it: the game root's services bring the
// interface, which makes the touch controls under the root and hands its subtitle label to the
// dialog manager; the jump hint shows in play only, naming the key of the device that plays (a
// pad's once it joins), and follows a language switch.
#include <string>

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/input/ControlPromptText.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlsController.h"
#include "demo/DemoLanguageSwitch.h"
#include "demo/DemoMenu.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "kits/widgets/WidgetDrawList.h"
#include "DemoLevelSupport.h"
#include "support/RootServices.h"

namespace {

using engine::Ref;
using kits::widgets::WidgetDrawList;

class DemoInterfaceTest : public demotest::DemoLevelTest {
protected:
    // A test that plays on the phone leaves the platform as it found it, or the touch controls
    // would come with every later level of the run.
    void TearDown() override {
        DemoLevelTest::TearDown();
        engine::Application::set_platform(platform_);
        game::ControlPromptText::deviceClassifier = nullptr;
    }
    const engine::RuntimePlatform platform_ = engine::Application::platform();
    // The hint's painted text; "(none)" when nothing is painted for it.
    static std::string PaintedHint() {
        WidgetDrawList::Rebuild();
        const kits::widgets::WidgetDrawCommand* c = WidgetDrawList::Find("Jump Hint");
        return c ? c->text : "(none)";
    }
    static size_t ControlsInScenes() {
        size_t n = 0;
        for (const Ref<game::TouchControlsController>& c : engine::Resources::FindObjectsOfTypeAll<game::TouchControlsController>())
            if (!engine::Prefabs::IsTemplateObject(c->gameObject().get())) ++n;
        return n;
    }
    static std::string Jump() { return game::ControlPromptText::ReplaceAll("[jump]", false, false); }
};

TEST_F(DemoInterfaceTest, TheDemoBootsWithItsInterfaceTouchControlsAndSubtitleLabel) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(3);
    const Ref<game::InGameUIManager> ui = testsupport::RootComponent<game::InGameUIManager>();
    ASSERT_TRUE(ui);
    EXPECT_FALSE(ui->TouchControls()) << "only on the touch platforms";
    EXPECT_EQ(ControlsInScenes(), 0u) << "the scene's own copy is gone";
    ASSERT_TRUE(ui->subtitleLabel);
    EXPECT_TRUE(testsupport::RootManager<game::DialogManager>()->get_Label() == ui->subtitleLabel);
    EXPECT_TRUE(ui->panelStack && ui->PanelRoot()) << "the pages' stack and root for the title screens";
    EXPECT_EQ(ui->panelStack->Count(), 0);

    // The hint shows only in play, naming the jump key of the device that plays: before anyone
    // plays nothing is painted (no token unreplaced); a pad that joins brings it.
    EXPECT_EQ(PaintedHint(), "(none)");
    JoinPad();
    EXPECT_EQ(PaintedHint(), "Press " + Jump() + " to jump");
    EXPECT_EQ(PaintedHint(), "Press " + Jump() + " to jump");

    // T switches the language: the hint follows.
    input->Tap(game::DemoLanguageSwitch::kSwitchKey);
    Step(2);
    EXPECT_EQ(testsupport::RootManager<game::LocalisationManager>()->get_LoadedLanguage(), "fr");
    EXPECT_EQ(PaintedHint(), "Appuie sur " + Jump() + " pour sauter");
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0) << testsupport::LoggedText(engine::LogType::Error);
}

// Keys typed into the open developer console are the console's: N switches no language and M
// opens no developer page; closed again, both work.
TEST_F(DemoInterfaceTest, WithTheDeveloperConsoleOpenNAndMAreTheConsolesKeys) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(3);
    JoinPad();
    const Ref<game::DemoMenu> menu = engine::GameObject::Find("Menu Canvas")->GetComponent<game::DemoMenu>();
    ASSERT_TRUE(menu);
    const auto toggleConsole = [&] {
        input->Press(engine::KeyCode::LeftControl);
        input->Press(engine::KeyCode::LeftAlt);
        Step();
        input->Tap(engine::KeyCode(game::DevConsole::kToggleKey));
        Step(2);
        input->Release(engine::KeyCode::LeftAlt);
        input->Release(engine::KeyCode::LeftControl);
        Step();
    };
    toggleConsole();
    ASSERT_TRUE(game::DevConsole::get_Instance()->get_IsVisible()) << "the console is open";
    for (engine::KeyCode key : {game::DemoLanguageSwitch::kSwitchKey, engine::KeyCode::M}) {
        input->Tap(key);
        Step(2);
    }
    EXPECT_EQ(PaintedHint(), "Press " + Jump() + " to jump") << "the language stayed";
    EXPECT_FALSE(menu->developerPageOpen());
    toggleConsole();
    ASSERT_FALSE(game::DevConsole::get_Instance()->get_IsVisible());
    input->Tap(game::DemoLanguageSwitch::kSwitchKey);
    Step(2);
    EXPECT_EQ(PaintedHint(), "Appuie sur " + Jump() + " pour sauter");
    input->Tap(engine::KeyCode::M);
    Step(2);
    EXPECT_TRUE(menu->developerPageOpen());
}

// The console's stats_on shows the frame rate and memory overlay, in this level and the next.
TEST_F(DemoInterfaceTest, TheStatisticsCommandShowsTheOverlay) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(3);
    const auto shown = [] {
        for (const std::string& text : engine::GUI::DrawnTexts())
            if (text.rfind("FPS ", 0) == 0) return true;
        return false;
    };
    EXPECT_FALSE(shown());
    game::DevConsole::get_Instance()->ExecuteLine("stats_on");
    Step(40);
    EXPECT_TRUE(shown()) << "the overlay shows";
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(1));
    Step(10);
    EXPECT_TRUE(shown()) << "and stays over the next level";
}

// What a pad's switch popup asks for (a pad names no key) and the touch table's swipes are
// written in the chosen language.
TEST_F(DemoInterfaceTest, ThePadsSwitchPromptAndTheTouchSwipesFollowTheLanguage) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(3);
    JoinPad();
    const Ref<game::InGameUIManager> ui = testsupport::RootComponent<game::InGameUIManager>();
    ASSERT_TRUE(ui);
    const auto painted = [](const std::string& text) {
        WidgetDrawList::Rebuild();
        for (const kits::widgets::WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == kits::widgets::WidgetDrawCommand::Kind::Text && c.text == text) return true;
        return false;
    };
    struct Case {
        const char* language;
        const char* switchPrompt;
        const char* swipes;  // [left] [right] on touch
    } cases[] = {
        {"fr", "Appuie sur le bouton de changement", "glisse à gauche glisse à droite"},
        {"en", "Press the switch button", "swipe left swipe right"},
    };
    for (const Case& c : cases) {
        input->Tap(game::DemoLanguageSwitch::kSwitchKey);
        Step(2);
        ASSERT_EQ(game::GameRoot::Find<game::LocalisationManager>()->get_LoadedLanguage(), c.language);
        ui->ShowInputPopup();
        Step(30);
        EXPECT_EQ(ui->get_InputPopupKeyText(), c.switchPrompt) << c.language;
        EXPECT_TRUE(painted(c.switchPrompt)) << c.language;
        ui->HideInputPopup();
        Step(2);
        game::ControlPromptText::deviceClassifier = [](const game::InputController*) { return game::PromptDevice::Touch; };
        EXPECT_EQ(game::ControlPromptText::ReplaceAll("[left] [right]", false, false), c.swipes) << c.language;
        game::ControlPromptText::deviceClassifier = nullptr;
    }
}

TEST_F(DemoInterfaceTest, OnThePhoneTheInterfaceMakesTheTouchControlsUnderTheRoot) {
    engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(3);
    const Ref<game::TouchControlsController> controls = testsupport::RootComponent<game::InGameUIManager>()->TouchControls();
    ASSERT_TRUE(controls) << "made at wake";
    EXPECT_TRUE(controls->transform()->parent() == game::GameRoot::get_Instance()->transform());
    EXPECT_TRUE(controls->gameObject()->activeInHierarchy());
    EXPECT_EQ(ControlsInScenes(), 1u);
}

// Played on the keyboard: the words the level paints follow the chosen language, the key names
// in its hints too (a letter stays a letter).
class DemoKeyboardInterfaceTest : public DemoInterfaceTest {
protected:
    void SetUp() override {
        // As the program: a typing key lets the keyboard join.
        game::InputWrapper::platformManagerHook() = [] { return std::make_unique<game::DesktopKeyboardInputManager>(); };
        DemoInterfaceTest::SetUp();
    }
    void TearDown() override {
        DemoInterfaceTest::TearDown();
        game::InputWrapper::platformManagerHook() = nullptr;
    }
    static std::string PaintedLanternWord() {
        WidgetDrawList::Rebuild();
        const kits::widgets::WidgetDrawCommand* c = WidgetDrawList::Find("Lantern Marker Label");
        return c ? c->text : "(none)";
    }
};

TEST_F(DemoKeyboardInterfaceTest, TheLanternsWordAndTheHintsKeyNamesFollowTheLanguage) {
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(30);
    input->Tap(engine::KeyCode::Q);  // joins the keyboard, does nothing in play
    Step(2);
    struct Case {
        const char* language;
        const char* hint;
        const char* lantern;
        const char* keys;  // the prompt tokens' key names
    } cases[] = {
        {"fr", "Appuie sur Espace pour sauter", "lanterne", "Espace Échap Maj E Tab"},
        {"en", "Press Space to jump", "lantern", "Space Esc Shift E Tab"},
    };
    for (const Case& c : cases) {
        input->Tap(game::DemoLanguageSwitch::kSwitchKey);
        Step(2);
        ASSERT_EQ(testsupport::RootManager<game::LocalisationManager>()->get_LoadedLanguage(), c.language);
        EXPECT_EQ(PaintedHint(), c.hint) << c.language;
        EXPECT_EQ(PaintedLanternWord(), c.lantern) << c.language;
        EXPECT_EQ(game::ControlPromptText::ReplaceAll("[jump] [pause] [grab] [use] [switch]", false, false), c.keys) << c.language;
    }
}

}  // namespace

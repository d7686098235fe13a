// The demo's in-game options as a player meets them, read from what the widget kit paints: the
// options open as the child of the menu panel whose entry opened them, over the pause page and
// over the title; their sliders are stepped by keys and a pad and dragged by the mouse, and the
// demo's sound follows at once; Back (or Escape, or a pad's B) goes back to the opener, and what
// was chosen holds after a restart. The pages: the language relabels the menus, low quality
// turns the anti-aliasing, the vignette's blur and the wind's particles off, the display page's
// rows are stored as they change; beside the entries a preview shows the chosen entry's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/TempDir.h"
#include "engine/object/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/render/SideView.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GameOptions.h"
#include "game/ui/panels/OptionsPage.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/fx/quality/PostEffects.h"
#include "game/frontend/options/AudioOptionsPage.h"
#include "game/frontend/options/ControllerSettingsPage.h"
#include "game/frontend/options/DisplayOptionsPage.h"
#include "game/frontend/options/GraphicsOptionsPage.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/input/InputManager.h"
#include "game/input/InputPaths.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/input/InputWrapper.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetDrawList.h"
#include "kits/widgets/WidgetTools.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;
using kits::audio::AudioController;

namespace {

constexpr int kFrontEnd = 1;
constexpr int kPadB = 1;
constexpr int kStartButton = 7;

class DemoOptionsMenuTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        platform = Application::platform();
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
        Application::set_platform(platform);
    }
    void LoadDemo() {
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(ui);
        Step(30);
        input->Tap(KeyCode::Q);  // a key that does nothing in play: the keyboard joins
        Step(2);
    }
    // The demo on the phone, where a finger has joined.
    void LoadDemoOnThePhone() {
        Application::set_platform(RuntimePlatform::IPhonePlayer);
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        ui = testsupport::RootComponent<InGameUIManager>();
        Step(30);
        input->BeginTouch(1, Vector2(500, 300));
        Step();
        input->EndTouch(1);
        Step(60);
    }
    void PauseDemo() {
        TapKey(KeyCode::Escape);
        ASSERT_TRUE(ui->get_PauseMenuPage()) << "the pause page is up";
        ASSERT_TRUE(GameManager::get_Instance()->IsPaused());
        // The options open from the page's Options tab (the Resume tab would resume at the
        // first press of the jump button).
        TapKey(KeyCode::PageDown, 4);
    }
    void TapKey(KeyCode key, int after = 12) {
        input->Tap(key);
        Step(after);
    }
    // The panel a menu entry opens the options from, as the pause menu's panel does: a button
    // entry "Opener" under the interface's menu root.
    Ref<MenuPanel> OpenOpener() {
        const Ref<GameObject> holder = GameObject::Create("Opener Templates");
        holder->SetActive(false);
        const Ref<GameObject> prefab = GameObject::Create("Opener");
        prefab->transform()->SetParent(holder->transform(), false);
        prefab->AddComponent<kits::widgets::UIPanel>();
        prefab->AddComponent<MenuPanel>();
        const Ref<GameObject> grid = GameObject::Create("Grid");
        grid->transform()->SetParent(prefab->transform(), false);
        grid->AddComponent<kits::widgets::UIGrid>();
        const Ref<GameObject> entry = GameObject::Create("Options Entry");
        entry->transform()->SetParent(grid->transform(), false);
        const Ref<ThumbnailWidget> button = entry->AddComponent<ThumbnailWidget>();
        button->info.command = MenuCommand::OpenPanel;
        button->childPanelPrefab = OptionsPrefab();
        const Ref<GameObject> text = GameObject::Create("Label");
        text->transform()->SetParent(entry->transform(), false);
        text->AddComponent<kits::widgets::UILabel>()->set_text("Opener entry");
        text->GetComponent<kits::widgets::UILabel>()->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        button->titleLabel = text->GetComponent<kits::widgets::UILabel>();
        const Ref<GameObject> made = kits::widgets::WidgetTools::AddChild(ui->menuRoot->gameObject(), prefab);
        const Ref<MenuPanel> opener = made->GetComponent<MenuPanel>();
        opener->Setup();
        Step(20);
        return opener;
    }
    static Ref<GameObject> OptionsPrefab() {
        return Assets::Load("prefabs/OptionsMenu", &GameObject::StaticType()).As<GameObject>();
    }
    // Opens the options from the opener's entry, as its activation does.
    void OpenOptions() {
        opener = OpenOpener();
        ASSERT_TRUE(opener);
        opener->SelectIndex(0);
        opener->ActivateSelected();
        Step(20);
        ASSERT_TRUE(opener->childPanel) << "the entry opened the options";
    }

    // The program quits (its last save waits for the write) and starts again on the same data
    // folder, in the level given.
    void NewRun(int level) {
        AsyncFileWrite::WaitForAll();
        player.reset();
        player = std::make_unique<Player>();
        input = &ScriptedInput::Install();
        ASSERT_TRUE(SceneManager::LoadLevelNow(level));
        ui = testsupport::RootComponent<InGameUIManager>();
        Step(2);
    }
    static std::string CanvasTexts() {
        std::string all;
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (!c.text.empty() && c.color.a > 0.5f) all += "[" + c.text + "]";
        return all;
    }
    static bool PaintedOnCanvas(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    // A left click at the middle of the named widget, where the widget kit paints it.
    void Click(const std::string& name) {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* command = WidgetDrawList::Find(name);
        ASSERT_NE(command, nullptr) << name << " is not painted";
        ClickScreenAt(command->rect.center(), 30);
    }
    // Any widget text painted (the popups' too).
    static bool PaintedAnywhere(const std::string& text) { return Painted(text); }
    // How high the girl rises in the second after a press of the key.
    float JumpRise(KeyCode key) {
        const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        if (!girl) return -1.0f;
        Step(40);  // standing
        const float start = girl->transform()->position().y;
        float top = start;
        input->Press(key);
        for (int i = 0; i < 60; ++i) {
            if (i == 10) input->Release(key);
            Step();
            top = std::max(top, girl->transform()->position().y);
        }
        Step(60);
        return top - start;
    }
    // A finger on the middle of the named widget.
    void Touch(const std::string& name) {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* command = WidgetDrawList::Find(name);
        ASSERT_NE(command, nullptr) << name << " is not painted";
        input->BeginTouch(1, command->rect.center());
        Step();
        input->EndTouch(1);
        Step(30);
    }
    // The text the named label paints (empty when it paints none).
    static std::string TextOf(const std::string& name) {
        WidgetDrawList::Rebuild();
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.widget && c.widget->gameObject()->name() == name && c.color.a > 0.5f)
                return c.text;
        return {};
    }
    static std::vector<std::string> Texts() {
        WidgetDrawList::Rebuild();
        std::vector<std::string> out;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.color.a > 0.5f && !c.text.empty()) out.push_back(c.text);
        return out;
    }
    static bool Painted(const std::string& text) {
        const std::vector<std::string> texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::string Joined() {
        std::string all;
        for (const std::string& t : Texts()) all += "[" + t + "]";
        return all;
    }

    engine::testing::TempDir temp;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    Ref<InGameUIManager> ui;
    Ref<MenuPanel> opener;
};

TEST_F(DemoOptionsMenuTest, OverThePausePageTheVolumesStepAndDragLiveAndHoldAfterARestart) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    for (const char* text : {"Options", "Music volume", "Effects volume", "Voice volume", "Language", "Graphics", "Back"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    EXPECT_FALSE(Painted("Opener entry")) << "the options cover their opener";
    {
        // In the picture the music slider's fill lies over the pause page, in its own colour.
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* fill = WidgetDrawList::Find("Fill");
        ASSERT_NE(fill, nullptr);
        const SideView::Image& image = SideView::Render(Screen::width(), Screen::height());
        const Color32 c = image.GetPixel(int(fill->rect.center().x), Screen::height() - 1 - int(fill->rect.center().y));
        EXPECT_NEAR(c.r, 82, 4);
        EXPECT_NEAR(c.g, 143, 4);
        EXPECT_NEAR(c.b, 209, 4);
    }

    // The first entry is the music: the left key steps it down a tenth, heard at once.
    TapKey(KeyCode::LeftArrow);
    for (const char* category : {"Music", "Ambience", "MenuMusic"})
        EXPECT_NEAR(AudioController::GetCategoryVolume(category), 0.9f, 1e-4f) << category;
    EXPECT_TRUE(Painted("90%")) << Joined();
    // Down to the effects, two steps down.
    TapKey(KeyCode::DownArrow);
    TapKey(KeyCode::LeftArrow);
    TapKey(KeyCode::LeftArrow);
    for (const char* category : {"Effects", "Footsteps", "Interface", "World"})
        EXPECT_NEAR(AudioController::GetCategoryVolume(category), 0.8f, 1e-4f) << category;
    // The voices' track, pressed a fifth of the way along, takes that value.
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* voices = WidgetDrawList::Find("C Voices");
    ASSERT_NE(voices, nullptr);
    input->MoveMouse({voices->rect.x + voices->rect.width * 0.2f, voices->rect.center().y});
    Step();
    input->Press(KeyCode::Mouse0);
    Step(2);
    input->Release(KeyCode::Mouse0);
    Step(2);
    EXPECT_NEAR(AudioController::GetCategoryVolume("Voice"), 0.2f, 1e-4f);
    EXPECT_TRUE(Painted("20%")) << Joined();

    // Back goes back to the opener, and the volumes are stored.
    Click("I Back");
    EXPECT_EQ(MenuPanel::currentPanel, opener);
    EXPECT_FALSE(opener->childPanel) << "the options are gone";
    EXPECT_FALSE(Painted("Music volume"));
    EXPECT_TRUE(Painted("Opener entry")) << Joined();
    EXPECT_TRUE(GameManager::get_Instance()->IsPaused()) << "back on the paused opener";
    EXPECT_NEAR(AudioController::GetCategoryVolume("Voice"), 0.2f, 1e-4f) << "kept, not put back";

    NewRun(0);
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.9f, 1e-4f) << "the next start plays the stored volumes";
    EXPECT_NEAR(AudioController::GetCategoryVolume("Footsteps"), 0.8f, 1e-4f);
    EXPECT_NEAR(AudioController::GetCategoryVolume("Voice"), 0.2f, 1e-4f);
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// Over the title a pad steps the volumes with its stick and goes back with B; Escape goes back too.
TEST_F(DemoOptionsMenuTest, OverTheTitleAPadStepsTheVolumesAndBOrEscapeGoBackToTheOpener) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd));
    ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    Step(30);
    input->Tap(KeyCode::Return);  // skips the intro
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Press any key"); }, 400));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Start") && PaintedOnCanvas("Menu"); }, 60));
    OpenOptions();
    EXPECT_TRUE(Painted("Music volume")) << Joined();
    EXPECT_FALSE(Painted("Opener entry"));
    // The stick left, twice (it comes back between the steps).
    for (int i = 0; i < 2; ++i) {
        input->SetJoystickAxis(1, 0, -1.0f);
        Step(2);
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(12);
    }
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.8f, 1e-4f);
    EXPECT_TRUE(Painted("80%")) << Joined();
    struct Case {
        const char* how;
        std::function<void()> back;
    } cases[] = {{"pad B", [&] { TapPadButton(kPadB); }}, {"Escape", [&] { input->Tap(KeyCode::Escape); }}};
    for (const Case& k : cases) {
        if (!opener->childPanel) {
            opener->SelectIndex(0);
            opener->ActivateSelected();
            Step(20);
        }
        ASSERT_TRUE(Painted("Music volume")) << k.how;
        k.back();
        Step(30);
        EXPECT_EQ(MenuPanel::currentPanel, opener) << k.how;
        EXPECT_FALSE(opener->childPanel) << k.how;
        EXPECT_FALSE(Painted("Music volume")) << k.how;
        EXPECT_TRUE(Painted("Opener entry")) << k.how << ": " << Joined();
        EXPECT_TRUE(PaintedOnCanvas("Start")) << k.how << ": the title stays";
    }
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.8f, 1e-4f) << "kept";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
    // The menus' open, close, move and step cues are in the demo's sound catalogue.
    EXPECT_EQ(testsupport::LoggedText(LogType::Warning).find("no audio item"), std::string::npos)
        << testsupport::LoggedText(LogType::Warning);
}

// The language page lists the demo's two languages; the other one, chosen, relabels the menus in
// its words, and it holds after a restart.
TEST_F(DemoOptionsMenuTest, TheOtherLanguageRelabelsTheMenusAndHoldsAfterARestart) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    Click("E Language");
    ASSERT_TRUE(Painted("ENGLISH")) << "the current language shows: " << Joined();
    Click("Right");
    // The entries' upper-casing takes the accented letters too.
    EXPECT_TRUE(Painted("FRANÇAIS")) << Joined();
    EXPECT_FALSE(Painted("ENGLISH"));
    Click("Item000");  // choosing the shown language closes the page
    for (const char* text : {"Volume de la musique", "Volume des effets", "Langue", "Graphismes", "Retour"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    EXPECT_FALSE(Painted("Music volume"));
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    Click("F Graphics");
    for (const char* text : {"Graphismes", "Qualité", "Élevé", "Anticrénelage", "Oui", "Retour"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    Click("J Back");
    Click("I Back");
    EXPECT_EQ(MenuPanel::currentPanel, opener);

    NewRun(0);
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr") << "the stored language";
    Step(30);
    input->Tap(KeyCode::Q);
    Step(2);
    PauseDemo();
    OpenOptions();
    EXPECT_TRUE(Painted("Volume de la musique")) << Joined();
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The music set on the options, then another language chosen on the language page: back on the
// options the music still shows what was set, plays it and keeps it after a restart.
TEST_F(DemoOptionsMenuTest, AVolumeSetBeforeTheLanguagePageIsKeptThroughIt) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    for (int i = 0; i < 3; ++i) TapKey(KeyCode::LeftArrow);
    ASSERT_TRUE(Painted("70%")) << Joined();
    Click("E Language");
    Click("Right");
    Click("Item000");  // French, which closes the page
    ASSERT_TRUE(Painted("Volume de la musique")) << Joined();
    EXPECT_TRUE(Painted("70%")) << "the music as it was set: " << Joined();
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.7f, 1e-4f);
    Click("I Back");

    NewRun(0);
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.7f, 1e-4f) << "kept after a restart";
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// French, chosen on the language page over the pause menu, is every text's language: the pause
// page's title, tabs and entries, the title reached by leaving to it, the new game's question and
// the loading screen; the settings keep it, and the next start shows the title in French too.
TEST_F(DemoOptionsMenuTest, TheChosenLanguageIsEveryTextsLanguageAndHoldsAfterARestart) {
    LoadDemo();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(ui->get_PauseMenuPage());
    Click("Options Entry");
    Click("E Language");
    Click("Right");
    Click("Item000");  // French
    Click("I Back");   // back on the pause page
    for (const char* text : {"Pause", "Reprendre", "Options", "Succès", "Quitter"})
        EXPECT_TRUE(PaintedOnCanvas(text)) << text << " on the pause page";
    EXPECT_FALSE(PaintedOnCanvas("Paused"));
    for (const char* text : {"Reprendre", "Retour au point de passage", "Revenir au titre"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    AsyncSaveWriter* store = OptionsPage::SettingsStore("test");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString(LanguagePage::codeKey), "fr");
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::LanguageCode)), "fr");
    // The preferences file names the same language.
    EXPECT_NE(File::ReadAllText(PlayerPrefs::FilePath()).find("\"fr\""), std::string::npos)
        << File::ReadAllText(PlayerPrefs::FilePath());

    // Leave to the title, behind the loading screen: both speak French.
    Click("Leave Entry");
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Continuer"); }, 900)) << "the loading screen: " << CanvasTexts();
    EXPECT_FALSE(PaintedOnCanvas("Continue"));
    input->Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Appuyez sur une touche"); }, 900)) << "the title: " << CanvasTexts();
    EXPECT_TRUE(PaintedOnCanvas("une fille et un renard")) << CanvasTexts();
    input->Tap(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Commencer") && PaintedOnCanvas("Menu"); }, 60)) << CanvasTexts();
    EXPECT_FALSE(PaintedOnCanvas("Start"));

    NewRun(kFrontEnd);
    Step(30);
    input->Tap(KeyCode::Return);  // skips the intro
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Appuyez sur une touche"); }, 400)) << "French after a restart";
    input->Tap(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return PaintedOnCanvas("Commencer") && PaintedOnCanvas("Menu"); }, 60));
    input->Tap(KeyCode::Space);  // Start: nothing to continue in this folder but the demo's start
    Step(30);
    if (PaintedOnCanvas("Commencer une nouvelle partie ?")) input->Tap(KeyCode::Space);
    EXPECT_TRUE(StepUntil([] { return PaintedOnCanvas("Chargement") || PaintedOnCanvas("Continuer"); }, 600))
        << "the loading screen speaks French";
    EXPECT_FALSE(PaintedOnCanvas("Loading") || PaintedOnCanvas("Continue"));
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// Low quality, chosen on the graphics page and applied by Back, turns the anti-aliasing (the
// demo camera's edge smoothing), the vignette's blur and the wind's particles off; it holds after
// a restart and the page shows it again.
TEST_F(DemoOptionsMenuTest, LowQualityTurnsTheAntiAliasingTheVignetteBlurAndTheWindParticlesOff) {
    LoadDemo();
    const Ref<EdgeSmoothEffect> smoothing = Object::FindObjectOfType<EdgeSmoothEffect>();
    ASSERT_TRUE(smoothing);
    EXPECT_TRUE(smoothing->enabled());
    PauseDemo();
    OpenOptions();
    Click("F Graphics");
    for (const char* text : {"Quality", "High", "Anti-aliasing", "Vignette blur", "Wind particles", "On"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    EXPECT_FALSE(Painted("Off"));
    TapKey(KeyCode::RightArrow);  // the quality row is selected first
    EXPECT_TRUE(Painted("Low")) << Joined();
    EXPECT_TRUE(Painted("Off")) << "the preset's rows follow: " << Joined();
    EXPECT_TRUE(GraphicsOptionsPage::AntiAliasing()) << "nothing applies before the page closes";
    Click("J Back");
    EXPECT_FALSE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_FALSE(GraphicsOptionsPage::VignetteBlur());
    EXPECT_FALSE(GraphicsOptionsPage::WindParticles());
    EXPECT_FALSE(smoothing->enabled()) << "the demo's edge smoothing is off";
    EXPECT_TRUE(Painted("Music volume")) << "back on the options";

    NewRun(0);
    EXPECT_EQ(GraphicsOptionsPage::settings().preset, GraphicsOptionsPage::kLow);
    EXPECT_FALSE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_FALSE(GraphicsOptionsPage::WindParticles());
    Step(30);
    input->Tap(KeyCode::Q);
    Step(2);
    PauseDemo();
    OpenOptions();
    Click("F Graphics");
    EXPECT_TRUE(Painted("Low")) << Joined();
    EXPECT_FALSE(Painted("High"));
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The girl's jump remapped on the keys page: the new key jumps and the old one no longer does,
// also after a restart (the user's bindings file).
TEST_F(DemoOptionsMenuTest, TheJumpRemappedToANewKeyJumpsAfterARestartToo) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    Click("G Controls");
    for (const char* text : {"Controls", "Keys", "Player 1 device", "Players", "Vibration"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    const std::string jumpKeyBefore = TextOf("Jump Key");
    EXPECT_FALSE(jumpKeyBefore.empty()) << "the legend names the jump's key";
    EXPECT_NE(jumpKeyBefore, "J");
    Click("A Remap");
    ASSERT_TRUE(Painted("Jump")) << Joined();
    Click("Item004");  // the jump's entry waits for a key
    EXPECT_TRUE(StepUntil([] { return PaintedAnywhere("Press the new key."); }, 30)) << Joined();
    TapKey(KeyCode::J, 20);
    EXPECT_FALSE(PaintedAnywhere("Press the new key."));
    EXPECT_TRUE(Painted("J")) << "the entry shows its new key: " << Joined();
    Click("Item009");  // Back keeps the keys
    EXPECT_EQ(TextOf("Jump Key"), "J") << "the legend shows the new key";
    Click("G Back");
    Click("I Back");
    EXPECT_TRUE(File::Exists(InputPaths::UserBindingsFile())) << "the keys are written";
    ui->ResumeGame();
    Step(10);
    EXPECT_FALSE(GameManager::get_Instance()->IsPaused());
    EXPECT_LT(JumpRise(KeyCode::Space), 0.1f) << "the old key no longer jumps";
    EXPECT_GT(JumpRise(KeyCode::J), 0.3f) << "the new key jumps";

    NewRun(0);
    Step(30);
    input->Tap(KeyCode::Q);
    Step(30);
    EXPECT_GT(JumpRise(KeyCode::J), 0.3f) << "after a restart too";
    EXPECT_LT(JumpRise(KeyCode::Space), 0.1f);
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The controller page's mouse inversion reaches the keyboard's controller at once, its keyboard
// sensitivity at the page's commit, and both hold after a restart.
TEST_F(DemoOptionsMenuTest, TheMouseInversionAndTheKeyboardSensitivityReachPlayAndHoldAfterARestart) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    Click("H Controller");
    for (const char* text : {"Invert move X", "Invert mouse Y", "Keyboard sensitivity", "Off"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    auto* keyboard = dynamic_cast<KeyboardMouseController*>(InputWrapper::GetCurrentController());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->get_InvertMouseY());
    for (int i = 0; i < 4; ++i) TapKey(KeyCode::DownArrow);
    TapKey(KeyCode::RightArrow);
    EXPECT_TRUE(Painted("On")) << Joined();
    EXPECT_TRUE(keyboard->get_InvertMouseY()) << "the switch reaches play at once";
    // The keyboard's sensitivity, a step down, plays from the page's commit.
    const float sensitivity = keyboard->get_MouseSensitivity();
    TapKey(KeyCode::DownArrow);
    TapKey(KeyCode::LeftArrow);
    EXPECT_TRUE(Painted("40%")) << Joined();
    Click("G Back");
    EXPECT_LT(keyboard->get_MouseSensitivity(), sensitivity - 0.05f) << "the lower sensitivity plays";
    const float lowered = keyboard->get_MouseSensitivity();
    Click("I Back");

    NewRun(0);
    Step(30);
    input->Tap(KeyCode::Q);
    Step(2);
    auto* again = dynamic_cast<KeyboardMouseController*>(InputWrapper::GetCurrentController());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->get_InvertMouseY()) << "after a restart too";
    EXPECT_NEAR(again->get_MouseSensitivity(), lowered, 1e-4f);
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// On the phone a finger drags the volume sliders, and the controls page offers the touch layouts:
// a touch on the row's arrow switches the on-screen controls to the next layout.
TEST_F(DemoOptionsMenuTest, OnThePhoneAFingerDragsTheVolumeAndTheTouchLayoutOptionSwitchesTheLayout) {
    LoadDemoOnThePhone();
    ASSERT_EQ(TouchControlsController::get_CurrentLayout(), 0);
    GameManager::get_Instance()->SetPaused(true, true);
    Step(30);
    OpenOptions();
    // A finger dragged along the music slider takes it with it.
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* music = WidgetDrawList::Find("A Music");
    ASSERT_NE(music, nullptr);
    const float y = music->rect.center().y;
    input->BeginTouch(1, Vector2(music->rect.x + music->rect.width * 0.7f, y));
    Step();
    for (int i = 1; i <= 4; ++i) {
        input->MoveTouch(1, Vector2(music->rect.x + music->rect.width * (0.7f - 0.1f * float(i)), y));
        Step();
    }
    input->EndTouch(1);
    Step(2);
    EXPECT_NEAR(AudioController::GetCategoryVolume("Music"), 0.3f, 1e-4f);
    EXPECT_TRUE(Painted("30%")) << Joined();
    Touch("G Controls");
    ASSERT_TRUE(Painted("Touch layout")) << Joined();
    EXPECT_TRUE(Painted("Standard")) << "the current layout: " << Joined();
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* arrow = nullptr;
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.widget && c.widget->gameObject()->name() == "Right" && c.widget->transform()->parent()->gameObject()->name() == "F Touch Layout")
            arrow = &c;
    ASSERT_NE(arrow, nullptr);
    const Vector2 at = arrow->rect.center();
    input->BeginTouch(1, at);
    Step();
    input->EndTouch(1);
    Step(30);
    EXPECT_TRUE(Painted("Compact")) << Joined();
    EXPECT_EQ(TouchControlsController::get_CurrentLayout(), 1) << "the controls took the chosen layout";
    const Ref<GameObject> compact = GameObject::Find("Compact");
    const Ref<GameObject> standard = GameObject::Find("Standard");
    ASSERT_TRUE(compact);
    EXPECT_TRUE(compact->activeInHierarchy()) << "the compact layout shows";
    if (standard) EXPECT_FALSE(standard->activeInHierarchy());
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// Two players chosen on the controls page ask for a second controller; a pad that joins then
// becomes player 2's, and the game resumes.
TEST_F(DemoOptionsMenuTest, TwoPlayersAskForASecondPadWhichJoinsAndTheGameResumes) {
    LoadDemo();
    PauseDemo();
    OpenOptions();
    Click("G Controls");
    for (int i = 0; i < 3; ++i) TapKey(KeyCode::DownArrow);
    TapKey(KeyCode::RightArrow);
    EXPECT_TRUE(Painted("Connect a second controller.")) << Joined();
    EXPECT_TRUE(GameManager::get_Instance()->IsPaused());
    input->SetJoystickNames({"Pad"});
    Step(30);
    input->PressJoystickButton(1, 4);
    Step();
    input->ReleaseJoystickButton(1, 4);
    ASSERT_TRUE(StepUntil([] { return !GameManager::get_Instance()->IsPaused(); }, 120)) << Joined();
    Step(30);
    EXPECT_NE(InputWrapper::GetSecondPlayerController(), nullptr);
    EXPECT_FALSE(Painted("Connect a second controller."));
    EXPECT_FALSE(Painted("Music volume")) << "the menus closed";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The value a selector row paints (its one opaque value label, on the row), empty when none.
std::string RowValue(const std::string& row) {
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* box = WidgetDrawList::Find(row);
    if (box == nullptr) return {};
    const engine::Rect area = box->rect;
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands()) {
        if (c.kind != WidgetDrawCommand::Kind::Text || !c.widget || c.color.a < 0.5f) continue;
        const Ref<Transform> strip = c.widget->transform()->parent();
        if (strip && strip->parent() && strip->gameObject()->name() == "Values" && strip->parent()->gameObject()->name() == row)
            return area.Contains(c.rect.center()) ? c.text : "(beside the row) " + c.text;
    }
    return {};
}

// The pause menu's Options entry opens the options, where the page preview beside the entries
// (a child switcher) shows the page of the entry chosen; the display page's two rows are stored
// as soon as they change, the screen's resolution is recorded, and both hold after a restart.
TEST_F(DemoOptionsMenuTest, ThePauseMenusOptionsShowTheChosenPageAndTheDisplayPageHoldsItsRows) {
    LoadDemo();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(ui->get_PauseMenuPage());
    Click("Options Entry");
    ASSERT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Options(Clone)");
    EXPECT_TRUE(Painted("Display")) << "the options list the display page: " << Joined();
    EXPECT_FALSE(Painted("Anti-aliasing")) << "no page is previewed on the volumes";
    // Down to the graphics entry (the fifth after the four volumes): its page's rows show beside.
    for (int i = 0; i < 5; ++i) TapKey(KeyCode::DownArrow, 3);
    for (const char* text : {"Quality", "Anti-aliasing", "Wind particles"}) EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    EXPECT_FALSE(Painted("Display option A"));
    TapKey(KeyCode::DownArrow, 3);  // the display entry: the graphics preview goes, the display's shows
    EXPECT_TRUE(Painted("Display option A")) << Joined();
    EXPECT_FALSE(Painted("Anti-aliasing")) << Joined();
    TapKey(KeyCode::DownArrow, 3);
    EXPECT_TRUE(Painted("Keys") && Painted("Vibration")) << "the controls' page: " << Joined();
    EXPECT_FALSE(Painted("Display option A"));
    TapKey(KeyCode::UpArrow, 3);

    // Return opens the display page.
    TapKey(KeyCode::Return, 20);
    ASSERT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Display(Clone)");
    for (const char* text : {"Display", "Display option A", "Display option B", "Back"})
        EXPECT_TRUE(Painted(text)) << text << " in " << Joined();
    EXPECT_FALSE(Painted("Music volume")) << "the page covers the options";
    EXPECT_EQ(RowValue("A Display Option A"), "On");
    const std::string secondBefore = RowValue("B Display Option B");
    EXPECT_EQ(secondBefore, DisplayOptionsPage::DisplayChoice4 == 1 ? "Off" : "On");
    // The first row, a step right: stored at once, before the page closes.
    TapKey(KeyCode::RightArrow);
    EXPECT_EQ(RowValue("A Display Option A"), "Off");
    AsyncSaveWriter* store = OptionsPage::SettingsStore("test");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kChoice3Key), 1);
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kWidthKey), Screen::width()) << "the resolution the game runs at";
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kHeightKey), Screen::height());
    // The second row by its touch step button (a click on its right arrow).
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* arrow = nullptr;
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.widget && c.widget->gameObject()->name() == "Right" &&
            c.widget->transform()->parent()->gameObject()->name() == "B Display Option B")
            arrow = &c;
    ASSERT_NE(arrow, nullptr);
    ClickScreenAt(arrow->rect.center(), 30);
    const std::string secondAfter = secondBefore == "On" ? "Off" : "On";
    EXPECT_EQ(RowValue("B Display Option B"), secondAfter) << Joined();
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kChoice4Key), secondAfter == "Off" ? 1 : 0);
    Click("C Back");
    EXPECT_TRUE(Painted("Music volume")) << "back on the options: " << Joined();
    Click("I Back");
    EXPECT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Pause Menu Panel");

    NewRun(0);
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 1) << "the stored rows load at the next start";
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice4, secondAfter == "Off" ? 1 : 0);
    Step(30);
    input->Tap(KeyCode::Q);
    Step(2);
    TapKey(KeyCode::Escape);
    Click("Options Entry");
    Click("F2 Display");
    EXPECT_EQ(RowValue("A Display Option A"), "Off") << Joined();
    EXPECT_EQ(RowValue("B Display Option B"), secondAfter);
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// A row's step button, where the kit paints it.
engine::Vector2 StepButtonOf(const std::string& row, const std::string& side) {
    WidgetDrawList::Rebuild();
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.widget && c.widget->gameObject()->name() == side && c.widget->transform()->parent()->gameObject()->name() == row)
            return c.rect.center();
    ADD_FAILURE() << side << " of " << row << " is not painted";
    return {};
}

// The display page is reached like the other pages: by a pad (the stick, A; B goes back) and, on
// the phone, by a touch, whose step buttons step its rows.
TEST_F(DemoOptionsMenuTest, APadReachesTheDisplayPageThroughThePauseMenuAndStepsItsRows) {
    constexpr int kPadA = 0;
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    ui = testsupport::RootComponent<InGameUIManager>();
    JoinPad();
    Step(30);
    TapPadButton(kStartButton);
    Step(30);
    ASSERT_TRUE(ui->get_PauseMenuPage()) << "the pad's Start pauses";
    const auto stickDown = [&](int times) {
        for (int i = 0; i < times; ++i) {
            input->SetJoystickAxis(1, 1, 1.0f);
            Step(2);
            input->SetJoystickAxis(1, 1, 0.0f);
            Step(12);
        }
    };
    const auto current = [] { return MenuPanel::currentPanel ? MenuPanel::currentPanel->gameObject()->name() : std::string(); };
    stickDown(7);  // the pause menu's Options entry
    TapPadButton(kPadA);
    Step(20);
    ASSERT_EQ(current(), "Options(Clone)") << Joined();
    stickDown(6);  // past the volumes, the language and the graphics
    EXPECT_TRUE(Painted("Display option A")) << "the display page's preview: " << Joined();
    TapPadButton(kPadA);
    Step(20);
    ASSERT_EQ(current(), "Display(Clone)") << Joined();
    input->SetJoystickAxis(1, 0, 1.0f);
    Step(2);
    input->SetJoystickAxis(1, 0, 0.0f);
    Step(12);
    EXPECT_EQ(RowValue("A Display Option A"), "Off");
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 1);
    TapPadButton(kPadB);
    Step(30);
    EXPECT_EQ(current(), "Options(Clone)") << "B goes back to the options";
    EXPECT_TRUE(GameManager::get_Instance()->IsPaused());
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(DemoOptionsMenuTest, OnThePhoneATouchOpensTheDisplayPageAndItsStepButtonsStepTheRows) {
    LoadDemoOnThePhone();
    GameManager::get_Instance()->SetPaused(true, true);
    Step(30);
    OpenOptions();
    Touch("F2 Display");
    ASSERT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Display(Clone)") << Joined();
    EXPECT_EQ(RowValue("A Display Option A"), "On");
    const engine::Vector2 right = StepButtonOf("A Display Option A", "Right");
    input->BeginTouch(1, right);
    Step();
    input->EndTouch(1);
    Step(30);
    EXPECT_EQ(RowValue("A Display Option A"), "Off") << Joined();
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 1);
    const engine::Vector2 left = StepButtonOf("A Display Option A", "Left");
    input->BeginTouch(1, left);
    Step();
    input->EndTouch(1);
    Step(30);
    EXPECT_EQ(RowValue("A Display Option A"), "On");
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 0);
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace

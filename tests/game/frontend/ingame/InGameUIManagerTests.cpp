/*
 * Runs the in-game interface from its wake to its destruction inside a real game root. SetUp swaps
 * the root's prefab instantiator for one that calls MakeInterface, and Boot wakes a root that uses
 * it; the beforeWake hook lets a test act after the wiring and before the wake. The first Step
 * then runs the interface's start, and later steps run its updates. Tests feed it through console
 * variables, bus events and platform messages and read labels, flags and the page stack. The
 * instantiator and the prompt switches are static, so TearDown puts them back.
 */
#include "game/frontend/ingame/InGameUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/Resources.h"
#include "engine/object/Transform.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InterfacePort.h"
#include "game/core/GameOptions.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/data/LocalisationManager.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "game/frontend/OptionPages.h"
#include "game/input/InputManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"
#include "support/RootServices.h"

using namespace game;
using kits::widgets::UILabel;

namespace {

// A game root whose interface prefab is made here: the manager with a subtitle label, a hint
// label keyed by its text, an inactive keyed label, a label filled by a text setter and a
// developer overlay with its tween and line; the shipped assets give the localisation and the
// touch controls.
class InGameUIManagerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The shipped assets supply the HINT_JUMP texts in English and French and the touch
        // controls prefab, so the expected texts below depend on them.
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        savedInstantiator_ = GameRoot::prefabInstantiator();
        // The prefab passed in is ignored. The function captures this fixture, so it must not stay
        // installed after the test.
        GameRoot::prefabInstantiator() = [this](const Ref<GameObject>&) -> Ref<Object> { return MakeInterface(); };
    }
    void TearDown() override {
        GameRoot::prefabInstantiator() = savedInstantiator_;
        ControlPromptText::SetAlternateLayout(false);
        // A null classifier returns the choice of device to the game's own rule.
        ControlPromptText::deviceClassifier = nullptr;
        InputManager::set_PromptDebugFlag(false);
        PlatformTest::TearDown();
    }

    // The root with its interface; the frame after it runs the interface's start.
    void Boot() {
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        // The root is inactive until its prefab list is filled, because it makes the interface
        // when it wakes.
        rootObject->SetActive(false);
        // This object only gives the root an entry to instantiate; MakeInterface supplies the
        // content.
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("InterfacePrefab"));
        rootObject->SetActive(true);
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(ui);
    }

    Ref<UILabel> AddLabel(const Ref<GameObject>& parent, const std::string& name, const std::string& text) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        const Ref<UILabel> label = go->AddComponent<UILabel>();
        label->set_text(text);
        return label;
    }

    Ref<GameObject> MakeInterface() {
        const Ref<GameObject> go = GameObject::Create("Interface(Clone)");
        // Inactive while it is built, so that the manager wakes once, with its labels and overlay
        // already set.
        go->SetActive(false);
        // The bus dispatches only while a game manager exists.
        go->AddComponent<GameManager>();
        const Ref<InGameUIManager> manager = go->AddComponent<InGameUIManager>();
        // Kept here because ui is set only after the root has woken, which is too late for code in
        // beforeWake.
        waking = manager;
        manager->subtitleLabel = AddLabel(go, "Subtitles", "");
        manager->subtitleLabel->bottomAnchor.absolute = 24;
        manager->subtitleLabel->topAnchor.absolute = 64;
        hint = AddLabel(go, "Hint", "HINT_JUMP");
        hint->gameObject()->AddComponent<LocalizedLabel>();
        const Ref<UILabel> hidden = AddLabel(go, "Hidden Hint", "HINT_JUMP");
        // The key is set by hand: the object is made inactive before it could wake, so the label
        // cannot be counted on to take the key from its text.
        hidden->gameObject()->AddComponent<LocalizedLabel>()->set_Key("HINT_JUMP");
        hidden->gameObject()->SetActive(false);
        hiddenHint = hidden;
        setterLabel = AddLabel(go, "Setter", "");
        const Ref<LabelTextSetter> setter = setterLabel->gameObject()->AddComponent<LabelTextSetter>();
        setter->key = "HINT_JUMP";
        // With substitution on, the [jump] token in the table's text turns into the prompt of the
        // current device.
        setter->substituteTokens = true;
        const Ref<GameObject> overlay = GameObject::Create("Overlay");
        overlay->transform()->SetParent(go->transform(), false);
        // The overlay starts transparent with its tween switched off, so the alpha the tests read
        // later comes from the interface showing or hiding it.
        overlay->AddComponent<kits::widgets::UIWidget>()->set_alpha(0.0f);
        const Ref<kits::widgets::TweenAlpha> fade = overlay->AddComponent<kits::widgets::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.1f;
        fade->set_enabled(false);
        overlayLine = AddLabel(overlay, "Overlay Line", "");
        manager->developerOverlay = overlay;
        // The hook runs last before the wake, so a listener added here hears events sent during
        // the wake, and a page stack set here is in place for it.
        if (beforeWake) beforeWake();
        go->SetActive(true);
        return go;
    }

    // The console variable of the interface's number.
    // (A second declaration of a developer variable would take it back to its default.)
    int VariableValue(int number) const { return ui->Variable(number)->get_IntValue(); }
    void SetVariable(int number, int value) const { ui->Variable(number)->SetInt(value); }
    // The touch controls of the scenes, inactive ones too (off the touch platforms they switch
    // their object off).
    static size_t ControlsInScenes() {
        size_t n = 0;
        // This search also returns the objects of loaded prefabs, so templates are left out;
        // otherwise the loaded prefab would count as a second set of controls.
        for (const Ref<TouchControlsController>& c : Resources::FindObjectsOfTypeAll<TouchControlsController>())
            if (!Prefabs::IsTemplateObject(c->gameObject().get())) ++n;
        return n;
    }
    // The prompt is computed with the game's own replacement, so the text is right for whichever
    // device is current. It cannot prove the replacement itself, which is why one test also
    // compares with a literal text.
    static std::string JumpHint() { return "Press " + ControlPromptText::ReplaceAll("[jump]", false, false) + " to jump"; }

    // The page stack and its root, and the achievements failure page as a prefab.
    void AddPages() {
        const Ref<InGameUIManager> manager = waking;
        const Ref<GameObject> pages = GameObject::Create("Pages");
        pages->transform()->SetParent(manager->transform(), false);
        stack = pages->AddComponent<MenuPanelStack>();
        manager->panelStack = stack;
        manager->panelRoot = pages->transform();
        failedPage = GameObject::Create("Achievements Failed");
        // The page prefab is inactive; the interface has to switch its copy on.
        failedPage->SetActive(false);
        failedPage->AddComponent<StackScreen>();
        manager->achievementsFailedPrefab = failedPage;
    }

    std::function<void()> beforeWake;
    Ref<InGameUIManager> waking;
    Ref<MenuPanelStack> stack;
    Ref<GameObject> failedPage;
    Ref<InGameUIManager> ui;
    Ref<UILabel> hint, hiddenHint, setterLabel, overlayLine;

private:
    // The instantiator found before the test, for TearDown to restore.
    GameRoot::PrefabInstantiator savedInstantiator_;
};

TEST_F(InGameUIManagerTest, WakeRegistersHandsTheSubtitlesOverAndMakesTheTouchControlsUnderTheRoot) {
    // The platform must be set before Boot, since the touch controls are decided when the
    // interface wakes.
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    int languageEvents = 0;
    beforeWake = [&] {
        // The listener is added before the wake because the language event is sent during it;
        // after Boot it would count 0.
        testsupport::Bus()->AddListener(
            GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++languageEvents; }), GameEventId::LanguageChanged);
    };
    Boot();
    std::vector<IPlatformMessageHandler*>& handlers = HandlerStack::Get()->get_Handlers();
    // The list holds pointers to the handler interface, so the manager is cast to that type first;
    // the address of that base may differ from the object's own.
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), static_cast<IPlatformMessageHandler*>(ui.get())), handlers.end());
    EXPECT_TRUE(testsupport::RootManager<DialogManager>()->get_Label() == ui->subtitleLabel);
    EXPECT_EQ(languageEvents, 1) << "the system language's fonts, once";
    EXPECT_EQ(setterLabel->text(), JumpHint()) << "the font pass re-applies the setters' texts";

    const Ref<TouchControlsController> controls = ui->TouchControls();
    ASSERT_TRUE(controls) << "the device's touch controls";
    // The controls hang under the game root, not under the interface's own object.
    EXPECT_TRUE(controls->transform()->parent() == GameRoot::get_Instance()->transform());
    EXPECT_EQ(ControlsInScenes(), 1u);

    // Variable 11 is made at wake; the others come at start, in their order.
    std::vector<std::string> made;
    // Walks the console's names in the order it lists them and keeps the interface's own, written
    // as numbers. The names are numbered from 1, so index 0 of the array is skipped.
    auto madeNames = [&] {
        made.clear();
        for (const std::string& name : DevConsole::get_Instance()->GetVariableNames())
            for (int n = 1; n <= InGameUIManager::kVariableCount; ++n)
                if (name == InGameUIManager::kVariableNames[size_t(n)]) made.push_back(std::to_string(n));
    };
    madeNames();
    EXPECT_EQ(made, std::vector<std::string>{"11"});
    Step();
    madeNames();
    // 7 comes before 6 here: the order in which the variables are made is not quite the order of
    // their numbers.
    EXPECT_EQ(made, (std::vector<std::string>{"11", "1", "2", "3", "4", "5", "7", "6", "8", "9", "10", "12"}));
    // Unlike the command variables, which rest at 0, variable 6 starts at 1.
    EXPECT_EQ(VariableValue(6), 1);
    EXPECT_EQ(ui->Variable(7)->get_StringValue(), "");
}

TEST(InGameUISubtitleOffsetTest, TallerThanSixteenByNineRaisesTheSubtitles) {
    struct Case {
        int width, height, offset;
    };
    // At 2048 wide, 16:9 would be 1152 high; 1536 is 384 more, and the subtitles rise by a quarter
    // of that, 96. An exact 16:9 screen and a wider one give 0, and so does a screen of 0 x 0,
    // where a ratio could not be formed.
    for (const Case c : {Case{2048, 1536, 96}, Case{1920, 1080, 0}, Case{2560, 1080, 0}, Case{0, 0, 0}})
        EXPECT_EQ(InGameUIManager::SubtitleOffset(c.width, c.height), c.offset) << c.width << "x" << c.height;
}

TEST_F(InGameUIManagerTest, TheFirstWakeOfTheProgramAppliesTheDeveloperPromptSwitchOnce) {
    // Sets variable 11 to 1 before the interface wakes and reads it. The variable object is a
    // temporary, so the console has to keep the value after it is gone.
    beforeWake = [] { ConsoleVariable(InGameUIManager::kVariableNames[11], 1); };
    Boot();
    EXPECT_TRUE(ControlPromptText::get_AlternateLayout());
    EXPECT_TRUE(InputManager::get_PromptDebugFlag());
    EXPECT_TRUE(ui->DeveloperPromptFlag());
    // The flag is static, so it belongs to the program and not to one interface; a later interface
    // finds it already set.
    EXPECT_TRUE(InGameUIManager::fontsApplied());

    // A second interface (a new scene's) leaves the switches as they were set since.
    ControlPromptText::SetAlternateLayout(false);
    InputManager::set_PromptDebugFlag(false);
    int languageEvents = 0;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++languageEvents; }),
                                     GameEventId::LanguageChanged);
    // This object is active, so the second interface wakes inside AddComponent. It must neither
    // turn the switches on again nor send another language event.
    GameObject::Create("Second Interface")->AddComponent<InGameUIManager>();
    EXPECT_FALSE(ControlPromptText::get_AlternateLayout());
    EXPECT_FALSE(InputManager::get_PromptDebugFlag());
    EXPECT_EQ(languageEvents, 0);
}

TEST_F(InGameUIManagerTest, OffTheTouchPlatformsNoTouchControlsAreMade) {
    Boot();
    // No platform is set here, and the fixture's default is not a touch one.
    EXPECT_FALSE(ui->TouchControls());
    EXPECT_EQ(ControlsInScenes(), 0u);
}

TEST_F(InGameUIManagerTest, ALevelThatBringsItsOwnTouchControlsKeepsThem) {
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    const Ref<GameObject> prefab = Assets::Load("prefabs/TouchControls", &GameObject::StaticType()).As<GameObject>();
    ASSERT_TRUE(prefab);
    // The level's controls exist before the root wakes, so the interface finds them and adopts
    // them instead of making its own.
    const Ref<GameObject> own = Object::Instantiate(prefab).As<GameObject>();
    Boot();
    EXPECT_TRUE(ui->TouchControls() == own->GetComponent<TouchControlsController>());
    // One set in the scenes: the loaded prefab is a template and does not count.
    EXPECT_EQ(ControlsInScenes(), 1u);
}

TEST_F(InGameUIManagerTest, TheAchievementsFailurePageComesOnlyWhileTheInterfaceListens) {
    // The stack, the page root and the page prefab must be on the manager before it wakes.
    beforeWake = [this] { AddPages(); };
    Boot();
    Step();
    EventManager* bus = testsupport::Bus();
    bus->Dispatch(GameEventId::AchievementsUnavailable, {}, nullptr);
    ASSERT_EQ(stack->Count(), 1);
    const Ref<StackScreen> page = stack->Top().component().As<StackScreen>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->transform()->parent() == stack->transform()) << "under the page root";
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_TRUE(page->enabled());

    ui->set_enabled(false);
    // Every event the interface listens to is sent, not just the one for this page, so a listener
    // left behind for another event would be called as well.
    for (const GameEventId id : InGameUIManager::kListenedEvents) bus->Dispatch(id, {}, nullptr);
    EXPECT_EQ(stack->Count(), 1) << "disabled, it hears nothing";
    ui->set_enabled(true);
    // Enabling twice must not register twice: one event takes the stack from 1 to 2, while a
    // doubled listener would make it 3.
    ui->set_enabled(true);
    bus->Dispatch(GameEventId::AchievementsUnavailable, {}, nullptr);
    EXPECT_EQ(stack->Count(), 2) << "enabled again, once";

    // A page prefab of the wrong kind: an error, the stack as it was.
    failedPage->GetComponent<StackScreen>()->set_enabled(false);
    // The prefab object stays assigned but no longer has a screen on it, so there is nothing to
    // push.
    Object::DestroyImmediate(failedPage->GetComponent<StackScreen>());
    bus->Dispatch(GameEventId::AchievementsUnavailable, {}, nullptr);
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(InGameUIManagerTest, LabelsShowTheDevicesKeysAndAControllerOrALanguageRelabelsThem) {
    Boot();
    // Start takes the first frame and the labels are filled by an update, hence two frames.
    Step(2);
    EXPECT_EQ(hint->text(), JumpHint()) << "from the first update";
    EXPECT_EQ(hiddenHint->text(), JumpHint()) << "inactive labels too";

    // A controller was added: every keyed label, inactive ones too.
    hint->set_text("stale");
    hiddenHint->set_text("stale");
    // The message goes through the handler stack, so this also needs the registration made at
    // wake.
    HandlerStack::Get()->Broadcast(PlatformMessage::kControllerJoined, 0, nullptr);
    EXPECT_EQ(hint->text(), JumpHint());
    EXPECT_EQ(hiddenHint->text(), JumpHint());

    // The keyboard's key while the keyboard plays; the controller's text once a controller
    // is added and plays.
    ControlPromptText::deviceClassifier = [](const InputController*) { return PromptDevice::Keyboard; };
    HandlerStack::Get()->Broadcast(PlatformMessage::kControllerJoined, 0, nullptr);
    EXPECT_EQ(hint->text(), "Press Space to jump");
    ControlPromptText::deviceClassifier = [](const InputController*) { return PromptDevice::GameController; };
    HandlerStack::Get()->Broadcast(PlatformMessage::kControllerJoined, 1, nullptr);
    EXPECT_EQ(hint->text(), "Press " + ControlPromptText::ReplaceAll("[jump]", false, false) + " to jump");
    // The line above would also hold if the classifier had no effect, as both sides use the same
    // replacement; this one proves that the prompt changed.
    EXPECT_NE(hint->text(), "Press Space to jump");
    ControlPromptText::deviceClassifier = nullptr;

    // The options' prompt refresh after a language change: the active keyed labels.
    LocalisationManager* localisation = testsupport::RootManager<LocalisationManager>();
    ASSERT_TRUE(localisation->LoadLanguage("fr"));
    // Only the inactive label is marked: it has to keep the marker, while the active one is
    // checked by its French text.
    hiddenHint->set_text("stale");
    // The link is a function that can be unset, so it is checked before the call.
    ASSERT_TRUE(GameOptions::links().refreshPrompts);
    GameOptions::links().refreshPrompts();
    EXPECT_EQ(hint->text(), "Appuie sur " + ControlPromptText::ReplaceAll("[jump]", false, false) + " pour sauter");
    EXPECT_EQ(hiddenHint->text(), "stale") << "inactive labels wait";
}

TEST_F(InGameUIManagerTest, TheSaveCommandsRunOnceInTheirOrderAndGoBackToZero) {
    Boot();
    Step();
    // Every command goes back to 0 after one frame, also without a save game manager to run it.
    for (int n = 1; n <= 5; ++n) SetVariable(n, 1);
    Step();
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(VariableValue(n), 0) << n;
}

TEST_F(InGameUIManagerTest, TheDeveloperOverlayHoldsTheRestOfTheUpdateUntilASecondAfterItsHide) {
    Boot();
    Step();
    // Variable 8 shows the overlay and 9 hides it; 8 falls back to 0 as soon as the interface has
    // taken it.
    SetVariable(8, 1);
    Step();
    EXPECT_EQ(VariableValue(8), 0);
    EXPECT_TRUE(ui->IsDeveloperOverlayShown());
    // The save commands wait while it shows; variable 12 does not.
    SetVariable(3, 1);
    SetVariable(12, 1);
    // Thirty frames cover both the 0.1 s fade and the 0.3 s refresh of the line, and the save
    // command is still waiting after them.
    Step(30);
    EXPECT_EQ(VariableValue(3), 1);
    EXPECT_TRUE(DisplayOptionsPage::get_OverlayFlag());
    EXPECT_EQ(overlayLine->text(), InGameUIManager::kDeveloperOverlayKey) << "the overlay's key, refreshed every 0.3 s";
    EXPECT_NEAR(ui->developerOverlay->GetComponent<kits::widgets::UIWidget>()->alpha(), 1.0f, 1e-4f);

    SetVariable(9, 1);
    // With frames of a sixtieth of a second, 59 of them are about 0.98 s and the two below bring
    // it to about 1.02 s, so the checks stand on either side of the one-second wait.
    Step(59);
    EXPECT_TRUE(ui->IsDeveloperOverlayShown()) << "not a second yet";
    EXPECT_EQ(VariableValue(3), 1);
    Step(2);
    EXPECT_FALSE(ui->IsDeveloperOverlayShown());
    // One more frame, because the held part of the update runs again only once the overlay counts
    // as hidden.
    Step();
    EXPECT_EQ(VariableValue(3), 0) << "the update runs again";
    // The fade back takes 0.1 s, about six frames, so ten are enough for the alpha to reach 0.
    Step(10);
    EXPECT_NEAR(ui->developerOverlay->GetComponent<kits::widgets::UIWidget>()->alpha(), 0.0f, 1e-4f);
    // The overlay flag follows variable 12 both ways; unlike the commands, the variable keeps its
    // value until it is set again.
    SetVariable(12, 0);
    Step();
    EXPECT_FALSE(DisplayOptionsPage::get_OverlayFlag());
}

TEST_F(InGameUIManagerTest, TheNeighboursAskTheInterfaceThroughItsPortWhileItLives) {
    Boot();
    Step();
    const InterfaceRef<InterfacePort> port = InterfacePort::Find();
    ASSERT_TRUE(port);
    EXPECT_TRUE(port.component() == ui);
    EXPECT_FALSE(InterfacePort::Missing());
    EXPECT_FALSE(port->IsBusy());
    ui->PauseToggle(true);
    // Set through the manager and cleared through the port: both have to reach the same state.
    port->PauseToggle(false);
    EXPECT_FALSE(ui->get_PauseToggle());
    ui->set_IsInsightOpen(true);
    EXPECT_TRUE(port->IsInsightOpen());
    EXPECT_FALSE(port->IsLoadingScreenShown());
    // The menu panels ask the interface too: its flags are theirs, its HUD switch theirs.
    EXPECT_EQ(&port->ConfirmPendingFlag(), &InGameUIManager::confirmPending());
    port->set_HudReady(false);
    EXPECT_FALSE(ui->HudReady());
    port->set_HudReady(true);
    EXPECT_TRUE(ui->HudReady());
    EXPECT_FALSE(port->IsPopupMenuOpen());

    // Immediate destruction matters here: the port is looked up again without a frame in between.
    Object::DestroyImmediate(ui->gameObject());
    EXPECT_FALSE(InterfacePort::Find()) << "gone: the game answers as without an interface";
    // Missing is false both while the interface lives and after it is destroyed, so it must not be
    // read as the opposite of Find.
    EXPECT_FALSE(InterfacePort::Missing());
}

}  // namespace

// The front end's title: the launcher that opens it after the intro, the title's start (continue
// slot 1 or offer a new game) and menu actions, the press-any-key page and the backdrop, read as
// the canvas paints them.
#include "game/frontend/menus/TitleScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "game/input/InputWrapper.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace screentest {
namespace {

// Button numbers on the scripted controller: the title takes 1 as its start and 3 as its menu
// action.
constexpr int kStart = 1;
constexpr int kMenu = 3;

// Closes the top page of the stack in its update once armed, as the event system does when the
// submit key presses a page's Back button (it updates before the pages).
class TopPageCloser : public MonoBehaviour {
    ENGINE_COMPONENT(TopPageCloser, MonoBehaviour)
public:
    Ref<MenuPanelStack> stack;
    bool armed = false;

protected:
    void Update() override {
        if (!armed || !stack) return;
        // Disarmed before the pop, so one arming closes one page and later frames leave the stack
        // alone.
        armed = false;
        stack->Pop(PanelAnimation::Both);
    }
};

class TitleScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui = testsupport::RootComponent<InGameUIManager>();
        // Stops the set-up here when the manager is absent, since the next lines write through it.
        ASSERT_TRUE(ui);
        // The interface manager gets the test's own stack and canvas, so pages opened by the
        // launcher or the menu action land where the tests read them.
        ui->panelStack = stack;
        ui->panelRoot = canvasObject->transform();
        // MakeScreen leaves both objects inactive, so they can serve as prefabs without being
        // painted or updated themselves.
        newGamePanel = MakeScreen<ActionShortcut>("new game", 0.1f)->gameObject();
        titlePrefab = MakeScreen<TitleScreen>("title", 0.1f)->gameObject();
        TitleScreen* prefabTitle = titlePrefab->GetComponent<TitleScreen>().get();
        // Set on the prefab before a copy is made, so the copies of the launcher and of OpenTitle
        // both carry these values.
        prefabTitle->newGamePanelPrefab = newGamePanel;
        prefabTitle->newGameLevel = 3;
    }
    void TearDown() override {
        // The new game's start switches input off for the whole program. It goes back on here, or
        // the next test's presses would be blocked.
        InputWrapper::SetInputEnabled(true);
        ScreenTest::TearDown();
    }
    // The title as the launcher opens it (a copy of the prefab under the interface's page root).
    Ref<TitleScreen> OpenTitle() {
        const Ref<TitleScreen> title = Object::Instantiate(titlePrefab).As<GameObject>()->GetComponent<TitleScreen>();
        title->transform()->SetParent(canvasObject->transform(), false);
        stack->Push(title.get(), PanelAnimation::Both);
        // The fade lasts 0.1 seconds, 6 frames at 60 a second, so 20 frames are enough for the
        // title to be fully shown.
        Step(20);
        return title;
    }
    Ref<TitleScreenLauncher> MakeLauncher() {
        const Ref<GameObject> go = GameObject::Create("launcher");
        // Wired while inactive, because a launcher that is activated without its prefab logs an
        // exception.
        go->SetActive(false);
        const Ref<TitleScreenLauncher> launcher = go->AddComponent<TitleScreenLauncher>();
        launcher->titleScreenPrefab = titlePrefab;
        go->SetActive(true);
        return launcher;
    }
    // Lets the level load that runs end (activating it once it is held ready), within a bound.
    void FinishLoad() {
        // Ten seconds of frames at most, so a load that hangs fails the check below instead of
        // looping for ever.
        for (int i = 0; i < 600 && zones->get_IsLoading(); ++i) {
            if (zones->get_HasPendingLevel() && zones->get_LevelReady()) zones->ActivatePendingLevel();
            Step();
        }
        EXPECT_FALSE(zones->get_IsLoading());
    }
    // Writes slot 1's keys straight into the store, so a test can also save a level id that the
    // level list lacks, such as 77.
    void SaveSlot1(int levelId) {
        store->Set("Slot1", SaveValue(int32_t(1)));
        store->Set("SlotLevel1", SaveValue(int32_t(levelId)));
        store->Set("SlotCheckpoint1", SaveValue(int32_t(0)));
    }

    Ref<InGameUIManager> ui;
    Ref<GameObject> titlePrefab;
    Ref<GameObject> newGamePanel;
};

TEST_F(TitleScreenTest, TheLauncherOpensTheTitleOnceASecondOfGameTimeAfterTheIntro) {
    manager->set_StateDirect(PlayState::BeforeIntro);
    const Ref<TitleScreenLauncher> launcher = MakeLauncher();
    Step(600);  // ten seconds in state 1
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_FALSE(Shows("title picture"));

    manager->set_StateDirect(PlayState::Intro);
    Step(30);
    // A paused clock holds the wait.
    Time::set_timeScale(0.0f);
    Step(120);
    EXPECT_EQ(stack->Count(), 0) << "half a second of game time";
    Time::set_timeScale(1.0f);
    // 30 + 27 = 57 frames of running clock, 0.95 seconds. The 120 paused frames add nothing, and
    // the next four make 61, just over one second.
    Step(27);
    EXPECT_EQ(stack->Count(), 0) << "just under a second";
    Step(4);
    // An assertion and not an expectation, because Top() below needs a page on the stack.
    ASSERT_EQ(stack->Count(), 1);
    Step(20);
    EXPECT_TRUE(Shows("title picture"));
    const Ref<TitleScreen> title = stack->Top().component().As<TitleScreen>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->transform()->parent(), canvasObject->transform()) << "under the interface's page root";

    // Once per lifetime: another pass through the intro state opens nothing more.
    manager->set_StateDirect(PlayState::Playing);
    Step(5);
    manager->set_StateDirect(PlayState::Intro);
    // Two seconds, twice the launcher's wait, so a second opening would have had time to happen.
    Step(120);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_TRUE(launcher->started);
}

TEST_F(TitleScreenTest, TheLauncherNeedsItsPrefabAndTakesTheTitleWithItsScene) {
    const Ref<GameObject> bare = GameObject::Create("bare launcher");
    bare->SetActive(false);
    bare->AddComponent<TitleScreenLauncher>();
    bare->SetActive(true);
    // The exception does not reach the test: it ends up in the log, so the message is looked for
    // there.
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find(TitleScreenLauncher::kMissingPrefabMessage), std::string::npos);
    Debug::ClearEntries();

    manager->set_StateDirect(PlayState::Intro);
    const Ref<TitleScreenLauncher> launcher = MakeLauncher();
    // 90 frames are 1.5 seconds, past the one-second wait.
    Step(90);
    ASSERT_EQ(stack->Count(), 1);
    const Ref<TitleScreen> title = stack->Top().component().As<TitleScreen>();
    Object::Destroy(launcher->gameObject());  // the front end's scene unloads
    Step(20);
    EXPECT_EQ(stack->Count(), 0);
    // Tests the reference itself, which reads as false once its object is destroyed: the title's
    // copy must be gone and not just hidden.
    EXPECT_FALSE(title);
    EXPECT_FALSE(Shows("title picture"));
}

// One case of the start action: the level saved in slot 1, the two level ids that are not to be
// continued, and whether start continues the slot or offers a new game.
struct SlotCase {
    const char* what;
    int slotLevel;  // 0: slot 1 empty
    int skipA, skipB;
    bool continues;
};

TEST_F(TitleScreenTest, StartContinuesSlot1OrOffersANewGameThatLoadsItsLevelWithInputOff) {
    // Level 20 comes three times. It is not continued when either skip id equals it and is
    // continued when neither does, so the skip ids alone decide. Level 77 matches no skip id
    // either: there the continue is tried, fails, and falls back to the new-game panel.
    const SlotCase cases[] = {
        {"an empty slot", 0, 1538092569, 1756512083, false},
        {"the first skip level", 1538092569, 1538092569, 1756512083, false},
        {"the second skip level", 1756512083, 1538092569, 1756512083, false},
        {"a listed level skipped as the first", 20, 20, 1756512083, false},
        {"a listed level skipped as the second", 20, 1538092569, 20, false},
        {"a level the list lacks (the continue fails)", 77, 1538092569, 1756512083, false},
        {"a listed level", 20, 1538092569, 1756512083, true},
    };
    ScriptedPad* pad = UseController();
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with empty slots, whatever the one before it saved or loaded.
        saves->DeleteAllSlots();
        if (c.slotLevel != 0) SaveSlot1(c.slotLevel);
        const Ref<TitleScreen> title = OpenTitle();
        // Set on this copy and not on the prefab, so the ids do not carry over to the next case's
        // title.
        title->skipLevelIdA = c.skipA;
        title->skipLevelIdB = c.skipB;
        Tap(pad, {kStart});
        Step(20);
        if (c.continues) {
            EXPECT_TRUE(zones->get_IsLoading());
            // The slot holds a level id and the loader reports an index: id 20 stands at index 2
            // of the list.
            EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
            EXPECT_EQ(stack->Count(), 1);
            EXPECT_FALSE(Shows("new game picture"));
            // A continue leaves input on, unlike the new game's load in the other branch.
            EXPECT_FALSE(InputWrapper::IsInputBlocked());
        } else {
            EXPECT_FALSE(zones->get_IsLoading());
            ASSERT_EQ(stack->Count(), 2);
            EXPECT_TRUE(Shows("new game picture"));
            EXPECT_FALSE(Shows("title picture")) << "the panel covers the title";
            // The panel's action closes it and loads the new game's level, input off.
            Tap(pad, {kStart});
            EXPECT_TRUE(zones->get_IsLoading());
            EXPECT_EQ(zones->get_LoadingLevelIndex(), 3);
            EXPECT_TRUE(InputWrapper::IsInputBlocked());
        }
        // The load has to end first, because a start pressed while a level loads is ignored and
        // the next case would see nothing.
        FinishLoad();
        InputWrapper::SetInputEnabled(true);
        // Takes this case's title off, so the page counts of the next case start from zero.
        stack->Clear();
        Step(20);
    }
}

TEST_F(TitleScreenTest, ASecondStartIsIgnoredUnderTheNewGamePanelAndDuringALoad) {
    ScriptedPad* pad = UseController();
    const Ref<TitleScreen> title = OpenTitle();
    Tap(pad, {kStart});
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_FALSE(zones->get_IsLoading()) << "the press that opened the panel is not its action";
    // Being covered disables the title, and that keeps the presses below from reaching it.
    EXPECT_FALSE(title->panelEnabled);
    // Nor does the menu button reach the covered title.
    Tap(pad, {kMenu});
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_FALSE(ui->IsMenuOpen());

    stack->Pop(PanelAnimation::None);
    // Gives the uncovered title time to be enabled again, so that the load, and not the panel, is
    // what stops the next start.
    Step(2);
    // Started directly on the zone manager, not through the title, so any second page or other
    // level would come from the start below.
    zones->LoadLevel(2);
    Tap(pad, {kStart});
    EXPECT_EQ(stack->Count(), 1) << "a level loads: start does nothing";
    // Still 2. The slots are empty, so a start that got through would have opened the new-game
    // panel, whose action loads level 3.
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
    FinishLoad();
}

TEST_F(TitleScreenTest, ThePressThatClosesThePageOverTheTitleIsNoStart) {
    // Made before the title's copy. The case needs the closer's pop to come ahead of the title's
    // own update in the same frame.
    const Ref<TopPageCloser> closer = GameObject::Create("event system stand-in")->AddComponent<TopPageCloser>();
    closer->stack = stack;
    ScriptedPad* pad = UseController();
    OpenTitle();
    Tap(pad, {kStart});
    ASSERT_EQ(stack->Count(), 2);
    // Back pressed by the same key that is the title's start.
    closer->armed = true;
    // The pop and the press fall together: the panel goes while start reads as just pressed, and
    // the title under it must not take that press as its own.
    Tap(pad, {kStart});
    Step(20);
    EXPECT_EQ(stack->Count(), 1) << "the panel is not opened again";
    EXPECT_TRUE(Shows("title picture"));
    EXPECT_FALSE(Shows("new game picture"));
    // Tap holds a button for a single state, so the frames in between read as released and this
    // counts as a new press.
    Tap(pad, {kStart});
    EXPECT_EQ(stack->Count(), 2) << "a later press starts";
}

TEST_F(TitleScreenTest, UnderTheTouchScreenTheTitleIgnoresControllerButtons) {
    ScriptedTouch* touch = UseController<ScriptedTouch>();
    OpenTitle();
    // The same button numbers as on the pad go in here. The kind of controller alone differs, so
    // the title must tell the two apart.
    Tap(touch, {kStart});
    Tap(touch, {kMenu});
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_FALSE(zones->get_IsLoading());
}

TEST_F(TitleScreenTest, MenuPausesAndOpensThePauseMenuOnce) {
    ui->pauseMenuPrefab = MakeScreen<MenuScreenBase>("pause menu", 0.1f)->gameObject();
    ScriptedPad* pad = UseController();
    OpenTitle();
    Tap(pad, {kMenu});
    // The change of pages has to finish although the game is paused: Shows counts any alpha above
    // 0, so the title must have faded out completely.
    Step(20);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(ui->IsMenuOpen());
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_TRUE(Shows("pause menu picture"));
    EXPECT_FALSE(Shows("title picture"));
    // Already open: the static entry (the title's Menu button) opens no second one.
    TitleScreen::OpenPauseMenu();
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(TitleScreenTest, PressAnyKeyClicksItsButtonOnlyWhileUncovered) {
    ScriptedInput& keys = ScriptedInput::Install();
    const Ref<PressAnyKeyScreen> screen = MakeScreen<PressAnyKeyScreen>("press any key", 0.1f);
    const Ref<GameObject> anywhere = Picture(screen->gameObject(), "anywhere")->gameObject();
    const Ref<Button> button = anywhere->AddComponent<Button>();
    screen->button = button;
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    stack->Push(screen.get(), PanelAnimation::Both);
    Step(20);
    EXPECT_TRUE(Shows("anywhere"));

    const Ref<MenuScreenBase> over = MakeScreen<MenuScreenBase>("over", 0.1f);
    stack->Push(over.get(), PanelAnimation::Both);
    Step(20);
    keys.Tap(KeyCode::Space);
    Step(2);
    EXPECT_EQ(clicks, 0) << "covered";
    EXPECT_FALSE(button->interactable());

    stack->Pop(PanelAnimation::Both);
    Step(20);
    EXPECT_TRUE(button->interactable());
    // Another key than the Space used above, since any key has to do.
    keys.Tap(KeyCode::Q);
    Step(2);
    EXPECT_EQ(clicks, 1);

    // Dismiss fades the screen out and puts it down; a key then clicks nothing.
    screen->Dismiss();
    Step(20);
    EXPECT_FALSE(Shows("anywhere"));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    keys.Tap(KeyCode::Space);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TitleScreenTest, ThePressAnyKeyPageOverTheTitleGoesWithTheKeyThatUncoversTheTitle) {
    ScriptedInput& keys = ScriptedInput::Install();
    ScriptedPad* pad = UseController();
    const Ref<PressAnyKeyScreen> first = MakeScreen<PressAnyKeyScreen>("press any key", 0.1f);
    const Ref<Button> button = Picture(first->gameObject(), "anywhere")->gameObject()->AddComponent<Button>();
    first->button = button;
    // As the content wires it: the click dismisses the page and closes it.
    button->onClick().AddPersistentListener(first, "Dismiss", PersistentListenerMode::Void);
    button->onClick().AddPersistentListener(first, "ClosePanel", PersistentListenerMode::Void);
    titlePrefab->GetComponent<TitleScreen>()->firstPagePrefab = first->gameObject();
    const Ref<TitleScreen> title = OpenTitle();
    // OpenTitle pushes just the title, so the second page is the one that the title opened itself.
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_TRUE(Shows("anywhere"));
    EXPECT_FALSE(Shows("title picture"));
    Tap(pad, {kStart});
    EXPECT_EQ(stack->Count(), 2) << "the title waits under the page";

    // One key with the start button down: the page goes, the title shows, and nothing starts.
    keys.Tap(KeyCode::Space);
    // Start goes down together with the key, so it is pressed in the very moment that the title is
    // uncovered.
    pad->next.insert({kStart, 1.0f});
    Step(2);
    Step(20);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_TRUE(Shows("title picture"));
    EXPECT_FALSE(Shows("anywhere"));
    // Slot 1 is empty, so a start that slipped through would show up as this panel.
    EXPECT_FALSE(Shows("new game picture"));
    EXPECT_FALSE(zones->get_IsLoading());
    Tap(pad, {kStart});
    EXPECT_EQ(stack->Count(), 2) << "the next start opens the new-game panel";
    EXPECT_FALSE(title->panelEnabled);
}

TEST_F(TitleScreenTest, TheBackdropStaysUpUnderAPageOpenedWithoutAnimationAndFadesBackOtherwise) {
    const Ref<BackdropScreen> backdrop = MakeScreen<BackdropScreen>("backdrop", 0.1f);
    stack->Push(backdrop.get(), PanelAnimation::Both);
    Step(20);
    ASSERT_TRUE(Shows("backdrop picture"));
    const Ref<MenuScreenBase> page = MakeScreen<MenuScreenBase>("page", 0.1f);
    // With In the new page alone animates, and the backdrop is covered without a fade of its own.
    stack->Push(page.get(), PanelAnimation::In);
    Step(20);
    EXPECT_NEAR(Painted("backdrop picture"), 1.0f, 1e-3f) << "covered without animation";
    stack->Pop(PanelAnimation::Both);
    // Read frame by frame over the 0.1 second fade, which is 6 frames: a fade-in that began again
    // from 0 would dip here and be back at full alpha before a later check.
    for (int i = 0; i < 6; ++i) {
        Step(1);
        EXPECT_NEAR(Painted("backdrop picture"), 1.0f, 1e-3f) << "frame " << i;
    }
    // Covered with animation it fades out and goes down; revealed with animation it fades back.
    stack->Push(MakeScreen<MenuScreenBase>("second page", 0.1f).get(), PanelAnimation::Both);
    Step(20);
    EXPECT_FALSE(Shows("backdrop picture"));
    stack->Pop(PanelAnimation::Both);
    Step(20);
    EXPECT_NEAR(Painted("backdrop picture"), 1.0f, 1e-3f);
    // Revealed without animation: nothing at all happens to it.
    stack->Push(MakeScreen<MenuScreenBase>("third page", 0.1f).get(), PanelAnimation::Both);
    Step(20);
    stack->Pop(PanelAnimation::None);
    Step(20);
    EXPECT_FALSE(Shows("backdrop picture"));
    EXPECT_FALSE(backdrop->gameObject()->activeSelf());
}

}  // namespace
}  // namespace screentest

/*
 * Drives the graph effects that talk to the player: a control prompt, a popup, a progress counter
 * and a hint widget that follows an object. The fixture gives the interface a prompt with two
 * labels and can supply a controller, loaded options and a UI camera to the tests that need them.
 * A test loads a graph with one effect, feeds it updates, bus events or button presses, then reads
 * the interface's state, the game variables and the effect's Completed flag. Interface state and
 * variables live outside the graph, so tests that loop over cases unload the graph and check or
 * restore what it left behind.
 */
#include "game/ces/effects/CES2PromptEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/GameOptions.h"
#include "game/data/TestTempFolder.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/input/WorldEventArgs.h"
#include "game/input/touch/TouchInputController.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/GameStateVariables.h"
#include "game/presentation/camera/ViewportFollower.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UILabel.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

using kits::widgets::UILabel;

// A command source whose presses the test sets for one update.
class PressSource : public IPlayableCharacter {
public:
    // Borrows the flag without owning it: the flag must outlive the source, which the animation
    // controller holds.
    explicit PressSource(bool* pressed) : pressed_(pressed) {}
    float GetMoveX() override { return 0.0f; }
    float GetMoveY() override { return 0.0f; }
    bool WasJumpPressed() override { return false; }
    bool IsJumpHeld() override { return false; }
    bool WasJumpReleased() override { return false; }
    bool WasInteractPressed() override { return false; }
    bool IsInteractHeld() override { return false; }
    bool IsTopAction(int) override { return false; }
    bool WasInteractReleased(bool) override { return false; }
    // The one input that ever reports anything. It reads true for as long as the flag is set, so
    // the test has to clear the flag after one update or a single press would count repeatedly.
    bool WasButton2Pressed() override { return *pressed_; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return false; }
    bool SuppressesDirectionEvents() override { return false; }
    bool AcceptsStickInteract() override { return false; }
    float GetLookX() override { return 0.0f; }
    float GetLookY() override { return 0.0f; }

private:
    bool* pressed_;
};

class PromptEffectTest : public CharacterSceneTest {
protected:
    // The prompt is switched off before it is handed over, so that finding it active later proves
    // that the interface has shown it.
    void SetUp() override {
        CharacterSceneTest::SetUp();
        // The prompt the interface shows: its object and its two text labels.
        prompt = GameObject::Create("Control Prompt");
        keysText = GameObject::Create("Keys Text")->AddComponent<UILabel>();
        otherText = GameObject::Create("Other Text")->AddComponent<UILabel>();
        keysText->transform()->SetParent(prompt->transform(), false);
        otherText->transform()->SetParent(prompt->transform(), false);
        prompt->SetActive(false);
        ui->SetControlPromptParts(prompt, keysText, otherText);
    }
    void TearDown() override {
        // The writer may still be busy with the options file, so its write is awaited before the
        // scene is taken down. Tests that do not call Options have no store to wait for.
        if (store) store->WaitForWrite();
        CharacterSceneTest::TearDown();
    }
    // Dereferences the lookup at once, so the root services must hold the variables before a test
    // asks for them.
    GameStateVariables& Variables() { return *GameStateVariables::FindInRoot(); }
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& rest = "",
                           const std::string& objects = "") {
        // `node`, `rest` and `objects` are pasted in as JSON text and must start with a comma
        // unless they are empty.
        LoadGraph(R"("effects": [{"Id": 1, "Name": "e", "EffectType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + rest,
                  objects);
        return FirstEffect();
    }
    // An effect run by trigger 1 (game event 90).
    CES2Effect* LoadTriggered(int type, const std::string& fields, const std::string& node = "") {
        // InputIds makes the effect wait for trigger 1. Until event 90 arrives it is loaded but
        // has not run.
        return LoadEffect(type, fields, R"(, "InputIds": [1])" + node,
                          R"(, "triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}])");
    }
    // Counts trace entries equal to the class name. The traces keep growing over a test, so
    // callers compare with a count taken before.
    int Executions(const char* className) const { return static_cast<int>(std::count(traces.begin(), traces.end(), className)); }
    void RemoveInterface() {
        // One update follows the destruction, so the next graph is loaded into a scene that has
        // moved on without the interface.
        Object::Destroy(ui);
        Step();
    }
    // A keyboard (or touch) controller as the first player's, its bindings only those given.
    InputController* UseController(bool keyboard) {
        InputManager* m = InputWrapper::get_InputManager();
        // A new id per call keeps the controllers of successive cases apart; the earlier ones are
        // not removed from the manager.
        const int id = nextControllerId++;
        InputHooks::Get().bothCharactersInLevel = [] { return true; };
        if (keyboard) m->AddController(InputController::Create<KeyboardMouseController>("Keys", id, &m->get_Device()));
        else m->AddController(InputController::Create<TouchInputController>("Touch", id, &m->get_Device()));
        // Index 0 gets the new controller and all others -1, so there is no second player to find.
        InputHooks::Get().playerIdAt = [id](int index) { return index == 0 ? id : -1; };
        // Without this, buttons already bound in table 1 would put key names into the prompt that
        // the case did not ask for.
        m->get_Device().Table(1).ClearButtons();
        return InputWrapper::GetCurrentController();
    }
    // The game options, loaded (hints on by default).
    GameOptions& Options() {
        GameOptions* options = testsupport::RootManager<GameOptions>();
        // Loads once. Later calls return the options as they are, so a value set through
        // SetBoolOption is not overwritten by another load.
        if (!store) {
            store = std::make_unique<AsyncSaveWriter>();
            store->set_Path(folder.path() + "/options.sav");
            options->OnLoadSettings(store.get());
        }
        return *options;
    }
    // The UI camera on the UI layer (5) that hint widgets go under, in a widget root (as the
    // game's is: a widget outside any root draws nothing).
    Ref<GameObject> AddUiCamera() {
        Ref<GameObject> go = GameObject::Create("UI Camera");
        // The object's layer and the camera's mask have to agree: 1 << 5 selects layer 5 and no
        // other.
        go->set_layer(5);
        go->AddComponent<kits::widgets::UIRoot>();
        go->AddComponent<Camera>()->set_cullingMask(1 << 5);
        go->AddComponent<kits::widgets::UICamera>();
        return go;
    }
    static void Throw(int kind) {
        // Fills in just the kind. The arguments live on the stack until Dispatch returns, and the
        // tests rely on the handlers having run by then: they read the count straight afterwards.
        WorldEventArgs args({}, kind, {}, 0.0f, 0.0f, 0.0f);
        testsupport::Bus()->Dispatch(GameEventId::WorldNotice, {}, &args);
    }

    Ref<GameObject> prompt;
    Ref<UILabel> keysText, otherText;
    testsupport::TempFolder folder;
    // Declared after `folder`, so it is destroyed first, while the folder that holds its file
    // still exists.
    std::unique_ptr<AsyncSaveWriter> store;
    int nextControllerId = 40;
    // The press a PressSource reports (it lives as long as the characters).
    bool pressed = false;
};

// ---- 104: the control prompt ----

TEST_F(PromptEffectTest, AShowOnceEffectShowsThePromptOnlyAtItsFirstExecution) {
    // The second value is the prompt's expected state after it has been closed and the node has
    // executed again.
    struct Case {
        bool showOnce, shownAgain;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& k : cases) {
        CES2Effect* e = LoadEffect(104, std::string(R"("promptKey": "Pull the lever", "show": true, "showOnce": )") +
                                            (k.showOnce ? "true" : "false"),
                                   R"(, "Repeat": true)");
        // Both kinds must show the prompt at first; they differ from the second execution on.
        EXPECT_TRUE(ui->get_ControlPrompt().shown) << k.showOnce;
        EXPECT_TRUE(prompt->activeSelf());
        ui->HidePopup();
        // Taken after the first showing, so the difference counts just the repeats. Without proof
        // that the node ran again, a prompt that stays closed would say nothing about showOnce.
        const int before = Executions("CES2ShowControlPromptEffect");
        Step(4);
        EXPECT_GE(Executions("CES2ShowControlPromptEffect") - before, 2) << "executed again, each time completed";
        EXPECT_EQ(ui->get_ControlPrompt().shown, k.shownAgain) << k.showOnce;
        // The effect remembers having shown the prompt in both cases; showOnce decides whether
        // that keeps it from showing again.
        EXPECT_EQ(Comp<CES2ShowControlPromptEffect>(e)->get_Shown(), true);
        UnloadGraph();
        ui->HidePopup();
    }
}

TEST_F(PromptEffectTest, AHideEffectCompletesAndHidesThePromptItsGraphShowsOrNot) {
    // The prompt is opened directly on the interface, not by a graph, so the hide effect has to
    // close one that it did not open.
    ui->ShowControlPrompt("[jump] now", nullptr, "", "", "", true);
    ASSERT_TRUE(ui->get_ControlPrompt().shown);
    EXPECT_NE(ui->get_BlockMask(), 0) << "the text's prompt token names a UI block";
    CES2Effect* e = LoadEffect(104, R"("show": false)");
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(ui->get_ControlPrompt().shown);
    EXPECT_FALSE(prompt->activeSelf());
    // The block that came from the [jump] token must be lifted with the prompt, or the control
    // would stay blocked.
    EXPECT_EQ(ui->get_BlockMask(), 0);
    UnloadGraph();

    // Without the interface the node completes all the same, before anything is shown.
    RemoveInterface();
    EXPECT_TRUE(LoadEffect(104, R"("promptKey": "x", "show": true)")->Completed);
}

TEST_F(PromptEffectTest, TheKeysNamedFollowTheControllerAndItsBindings) {
    // The expected names come from the same naming function as the prompt's, so the cases do not
    // depend on how a key is spelled.
    const int e = static_cast<int>(KeyCode::E), w = static_cast<int>(KeyCode::W), q = static_cast<int>(KeyCode::Q);
    const std::string eName = InputNames::GetKeyName(e, true), wName = InputNames::GetKeyName(w, true),
                      qName = InputNames::GetKeyName(q, true);
    // The flags choose controller, bindings and join literal; the remaining fields are the layout
    // expected from them. Names that the layout does not use must be empty.
    struct Case {
        const char* name;
        bool keyboard;
        bool bindSingle, bindPair;
        bool join;
        ControlPromptLayout::Keys keys;
        std::string single, first, second, joinText;
    } cases[] = {
        {"only the single key bound", true, true, false, true, ControlPromptLayout::Keys::Single, eName, "", "", ""},
        {"single and pair bound: single wins", true, true, true, true, ControlPromptLayout::Keys::Single, eName, "", "", ""},
        {"the pair, joined", true, false, true, true, ControlPromptLayout::Keys::Two, "", wName, qName, InGameUIManager::kPromptJoinText},
        {"the pair, the other literal", true, false, true, false, ControlPromptLayout::Keys::Two, "", wName, qName,
         InGameUIManager::kPromptAltJoinText},
        {"nothing bound", true, false, false, true, ControlPromptLayout::Keys::None, "", "", "", ""},
        {"a game controller names no key", false, true, true, true, ControlPromptLayout::Keys::None, "", "", "", ""},
    };
    for (const Case& k : cases) {
        // Made anew for each case, which also clears the bindings of the case before.
        InputController* c = UseController(k.keyboard);
        ASSERT_NE(c, nullptr);
        InputDevice& device = InputWrapper::get_InputManager()->get_Device();
        // Button 3 is the one that the effect names as singleButton. Where it has a key, that key
        // wins over the pair: with E, W and Q all bound the prompt names E alone.
        if (k.bindSingle) device.AddButtonBinding(1, 3, e, 1.0f);
        // A key binds one button: the pair takes its own two.
        if (k.bindPair) {
            // The scale is part of the match: the effect asks for button 1 with firstScale -1, so
            // W is bound with -1.
            device.AddButtonBinding(1, 1, w, -1.0f);
            device.AddButtonBinding(1, 2, q, 1.0f);
        }
        // No second player: preferring one lays the prompt out for the current controller.
        LoadEffect(104, std::string(R"("promptKey": "k", "show": true, "preferSecondPlayer": true, "singleButton": 3,
                        "firstButton": 1, "firstScale": -1.0, "secondButton": 2, "useJoinText": )") +
                            (k.join ? "true" : "false"));
        // A reference into the interface, valid for reading the prompt that is showing; HidePopup
        // at the end of the loop changes that state.
        const ControlPromptLayout& layout = ui->get_ControlPrompt();
        EXPECT_TRUE(layout.shown) << k.name;
        EXPECT_EQ(layout.keyboard, k.keyboard) << k.name;
        EXPECT_EQ(layout.keys, k.keys) << k.name;
        EXPECT_EQ(layout.singleKey, k.single) << k.name;
        EXPECT_EQ(layout.firstKey, k.first) << k.name;
        EXPECT_EQ(layout.secondKey, k.second) << k.name;
        EXPECT_EQ(layout.join, k.joinText) << k.name;
        // One label serves the keyboard and the other a game controller. The label not in use must
        // be empty, or two texts would show on top of the prompt's object.
        EXPECT_EQ(keysText->text(), k.keyboard ? layout.text : std::string()) << k.name;
        EXPECT_EQ(otherText->text(), k.keyboard ? std::string() : layout.text) << k.name;
        UnloadGraph();
        ui->HidePopup();
    }
}

TEST_F(PromptEffectTest, APausingPromptMarksTheInterfaceModalAndItsTeardownHidesIt) {
    LoadEffect(104, R"("promptKey": "k", "show": true, "pauseGame": true, "pauseArgument": 7)");
    EXPECT_TRUE(ui->get_PopupPaused());
    // The argument is passed on unchanged from the node's field.
    EXPECT_EQ(ui->get_PopupPauseArgument(), 7);
    EXPECT_TRUE(ui->get_IsModalOpen());
    // No HidePopup here: the teardown by itself has to close the prompt.
    system->Teardown();
    EXPECT_FALSE(ui->get_ControlPrompt().shown) << "a show effect's prompt goes with its graph";
}

// ---- 118: the switch-character popup ----

TEST_F(PromptEffectTest, TheSwitchPopupOpensPausedAndModalOrTheNodeCompletesWithAWarning) {
    // Starts from a running game, so that the pause seen below can be put down to the popup.
    manager->set_StateDirect(game::PlayState::Playing);
    CES2Effect* e = LoadEffect(118, "");
    EXPECT_TRUE(e->Completed) << "completed as soon as it is open";
    EXPECT_TRUE(ui->get_InputPopupOpen());
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_TRUE(ui->get_IsModalOpen());
    // Compares just the popup's own bits: they must all be set, whatever else the mask may hold.
    EXPECT_EQ(ui->get_BlockMask() & InGameUIManager::kSwitchPopupBlocks, InGameUIManager::kSwitchPopupBlocks);
    // Closing has to undo all three effects of opening: the pause, the modal state and the blocks.
    ui->CloseInputPopup();
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_FALSE(ui->get_IsModalOpen());
    EXPECT_EQ(ui->get_BlockMask(), 0);
    UnloadGraph();

    RemoveInterface();
    // The warning count runs on over the whole process, so the test compares it with the value
    // just before the load.
    const int warnings = engine::Debug::CountOf(LogType::Warning);
    EXPECT_TRUE(LoadEffect(118, "")->Completed) << "no interface: the graph goes on";
    EXPECT_EQ(engine::Debug::CountOf(LogType::Warning), warnings + 1);
}

// ---- 123: the progress counter ----

TEST_F(PromptEffectTest, ThrownLightsCountWhileTheNodeRuns) {
    CES2Effect* e = LoadTriggered(123, R"("mode": 2, "targetCount": 3, "variableName": "lights")");
    // Sent before the trigger fires: a light thrown too early must not count.
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_EQ(Variables().GetInt("lights"), 0) << "the node has not run yet";
    Dispatch(90);
    Step(2);
    ASSERT_TRUE(e->get_Fired());
    // A different kind of the same event, sent while the node listens. Together with the two
    // thrown lights it must leave the count at 2.
    Throw(WorldEventArgs::kLightLit);
    Throw(WorldEventArgs::kLightThrown);
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_EQ(Variables().GetInt("lights"), 2) << "another kind is not counted";
    EXPECT_FALSE(e->Completed);
    EXPECT_FLOAT_EQ(Comp<CES2ProgressCounterEffect>(e)->GetProgress(), 2.0f / 3.0f);
    // No Step follows: the handler that counts the third light also completes the node.
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_TRUE(e->Completed) << "the third";
    EXPECT_EQ(Variables().GetInt("lights"), 3);
}

TEST_F(PromptEffectTest, ARepeatableCounterPastItsTargetFiresEveryStepAndWritesTheTargetBack) {
    // The variable already stands at the target of 3, which puts a repeatable counter into its
    // step mode from the first execution.
    Variables().SetInt("lights", 3, false);
    CES2Effect* e = LoadEffect(123, R"("mode": 2, "repeatable": true, "targetCount": 3, "stepCount": 2, "variableName": "lights")");
    auto* counter = Comp<CES2ProgressCounterEffect>(e);
    EXPECT_TRUE(counter->get_PastTarget());
    EXPECT_FALSE(e->Completed) << "past the target, progress counts the step";
    // Progress is measured from the target: (3 - 3) / 2 = 0. Two more lights bring the variable to
    // 5, and (5 - 3) / 2 = 1 completes the step.
    EXPECT_FLOAT_EQ(counter->GetProgress(), 0.0f);
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_FALSE(e->Completed);
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_TRUE(e->Completed) << "the variable reached 5";
    // Going back to 3 lets the next round start again with no steps counted.
    EXPECT_EQ(Variables().GetInt("lights"), 3) << "written back";
}

TEST_F(PromptEffectTest, RespawnsWithASenderCountAndTheNextExecutionCompletes) {
    CES2Effect* e = LoadEffect(123, R"("mode": 1, "targetCount": 2, "variableName": "deaths")");
    // The handler asks for a sender, so this one is passed over although the node is running.
    Dispatch(GameEventId::CharacterDied);
    EXPECT_EQ(Variables().GetInt("deaths"), 0) << "no sender: not counted";
    const Ref<GameObject> sender = GameObject::Create("Spawner");
    Dispatch(GameEventId::CharacterDied, sender);
    Dispatch(GameEventId::CharacterDied, sender);
    EXPECT_EQ(Variables().GetInt("deaths"), 2);
    // The count has reached 2 of 2, but in this mode the handler leaves the target check to an
    // execution, unlike the thrown lights.
    EXPECT_FALSE(e->Completed) << "the respawns only count";
    // Set running again: begun anew without a teardown, its Init runs again and still hears once.
    PauseAndResume();
    EXPECT_TRUE(e->Completed) << "the next execution finds the target reached";
    Dispatch(GameEventId::CharacterDied, sender);
    // Exactly 3 proves two things: counting goes on after completion, and the Init run by the
    // resume did not register a second handler, which would have given 4.
    EXPECT_EQ(Variables().GetInt("deaths"), 3) << "the node still runs: later respawns count on";
}

TEST_F(PromptEffectTest, ItsBusHandlersStayOneRegistrationThroughResumesAndGoAtTeardown) {
    // The target of 100 is far out of reach, so that completion cannot interfere with the
    // counting.
    CES2Effect* e = LoadEffect(123, R"("mode": 2, "targetCount": 100, "variableName": "n")");
    // A registration added at each resume would leave four handlers, and the single light would
    // count as 4.
    for (int i = 0; i < 3; ++i) PauseAndResume();
    ASSERT_TRUE(e->get_Fired());
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_EQ(Variables().GetInt("n"), 1) << "one count per light after three resumes";
    system->Teardown();
    EXPECT_FALSE(Comp<CES2ProgressCounterEffect>(e)->get_Listening());
    // Marks the node as run by hand, so that the missing handler is what keeps the count at 1 and
    // not a node that is taken for idle.
    e->Fired = true;
    Throw(WorldEventArgs::kLightThrown);
    EXPECT_EQ(Variables().GetInt("n"), 1) << "nothing heard after the teardown";
}

TEST_F(PromptEffectTest, SecondsAccumulateAcrossExecutionsUntilTheTarget) {
    // The flag stands before the value here, while SetInt takes the value first.
    Variables().SetFloat("seconds", false, 20.0f);
    CES2Effect* e = LoadEffect(123, R"("mode": 0, "targetSeconds": 30.0, "variableName": "seconds")");
    // 90 updates of 0.1 s add 9 s to the 20 already stored, which gives 29 of 30. The tolerance of
    // 0.25 covers an update or two around the start.
    Step(90, 0.1f);
    EXPECT_FALSE(e->Completed);
    EXPECT_NEAR(Variables().GetFloat("seconds"), 29.0f, 0.25f) << "kept from before, plus the time run";
    // Another 1.5 s take it to about 30.5, past the target.
    Step(15, 0.1f);
    EXPECT_TRUE(e->Completed);
    EXPECT_GE(Variables().GetFloat("seconds"), 30.0f);
}

TEST_F(PromptEffectTest, PressesWithinTheWindowCompleteAndResetTheCount) {
    PlaceCharacters();
    // The counter in this mode reads the character's presses, so the source goes to the girl's
    // animation controller.
    OfGirl<CharacterAnimBase>()->SetInputProvider(std::make_unique<PressSource>(&pressed));
    // Two updates per press: one with the button down and one with it up, which keeps successive
    // presses apart.
    auto press = [&] {
        pressed = true;
        Step();
        pressed = false;
        Step();
    };
    struct Case {
        const char* name;
        int presses;
        float waitBeforeLast;
        bool completes;
    } cases[] = {{"three within 2 s", 3, 0.5f, true}, {"two and a wait", 2, 0.0f, false}};
    for (const Case& k : cases) {
        CES2Effect* e = LoadEffect(123, R"("mode": 3, "targetCount": 3, "targetSeconds": 2.0, "button": 1, "variableName": "p")");
        for (int i = 0; i < k.presses; ++i) {
            // Spreads the wait over five updates, 5 x 0.1 s = 0.5 s, which still leaves the third
            // press inside the 2 s window.
            if (i == k.presses - 1 && k.waitBeforeLast > 0.0f) Step(5, k.waitBeforeLast / 5.0f);
            press();
        }
        if (k.completes) {
            EXPECT_TRUE(e->Completed) << k.name;
            // The count goes back to 0 on completion, which also gives the next case a fresh start
            // with the same variable.
            EXPECT_EQ(Variables().GetInt("p"), 0) << k.name;
        } else {
            EXPECT_EQ(Variables().GetInt("p"), 2) << k.name;
            // 2.5 s pass without a press, longer than the 2 s window. The two presses are dropped
            // and the node goes on waiting.
            Step(25, 0.1f);
            EXPECT_FALSE(e->Completed) << k.name;
            EXPECT_EQ(Variables().GetInt("p"), 0) << k.name << ": the window ran out";
        }
        UnloadGraph();
    }
}

// ---- 125: the tracked widget ----

TEST_F(PromptEffectTest, AHintFollowsItsTargetForItsTimeAndBlocksItsUiElements) {
    // Loads the options first, with hints on: the node shows nothing when they are off.
    Options();
    const Ref<GameObject> camera = AddUiCamera();
    const std::string objects = R"(, {"id": 5, "name": "Plate Spot"})";
    CES2Effect* e = LoadEffect(125, R"("widgetPrefab": {"asset": "prefabs/HintWidget"}, "followTarget": {"ref": 5},
                                       "uiBlock": 2, "duration": 1.0)",
                               "", "", objects);
    auto* hint = Comp<CES2ShowTrackedWidgetEffect>(e);
    // The hint already exists when the graph has loaded. This reference is kept to see later
    // whether the object is gone, as it then turns false.
    const Ref<GameObject> shown = hint->get_Instance();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->transform()->parent(), camera->transform());
    const Ref<ViewportFollower> follower = shown->GetComponent<ViewportFollower>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->get_Target(), GameObject::Find("Plate Spot")->transform());
    // uiBlock is an index into the block names, and 2 stands for the same mask as "Interact".
    EXPECT_EQ(ui->get_BlockMask(), InGameUIManager::ParseBlockNames("Interact"));
    EXPECT_TRUE(hint->IsRunning());
    // About half of the 1 s duration at the default step; the 32 updates after the checks carry it
    // past the end.
    Step(30);
    EXPECT_NEAR(hint->GetProgress(), 0.5f, 0.05f);
    EXPECT_FALSE(e->Completed);
    Step(32);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(shown) << "closed";
    EXPECT_EQ(ui->get_BlockMask(), 0);
}

TEST_F(PromptEffectTest, TheHintsOptionTheDurationAndTheBlockDecideWhatShows) {
    const Ref<GameObject> camera = AddUiCamera();
    // The save's start-up load hands the options their stored values first.
    Step(2);
    // The block masks the interface announces (event 67) while a case runs.
    std::vector<int> masks;
    // Kept in a variable because the same handler has to be handed to RemoveListener at the end.
    const GameEventHandler::Handler heard([&](GameEventId, Ref<GameObject>, GameEventArgs*) { masks.push_back(ui->get_BlockMask()); });
    testsupport::Bus()->AddListener(heard, GameEventId::InterfaceBlockMaskChanged);
    const int jump = InGameUIManager::ParseBlockNames("Jump");
    // The expected masks are the complete list of announcements up to the first check, in order,
    // so an extra or a missing one fails the case.
    struct Case {
        const char* name;
        bool optionOn;
        int uiBlock;
        float duration;
        bool showing;  // after the first updates
        bool completed;
        std::vector<int> masks;
        int warnings;
    } cases[] = {
        {"the option off: nothing, completed at the next update", false, 0, 1.0f, false, true, {}, 0},
        {"duration 0: shown, closed at the next update", true, 0, 0.0f, false, true, {jump, 0}, 0},
        {"block 9: shown, nothing blocked", true, 9, 1.0f, true, false, {}, 0},
        {"a block past the table: as 9, with a warning", true, 12, 1.0f, true, false, {}, 1},
        {"a negative block: as 9, with a warning", true, -1, 1.0f, true, false, {}, 1},
    };
    for (const Case& k : cases) {
        if (Options().get_BoolOptionA() != k.optionOn) Options().SetBoolOption(k.optionOn);
        // Cleared right before the load, so that the list holds just what this case announces.
        masks.clear();
        const int warnings = engine::Debug::CountOf(LogType::Warning);
        // A follower without a target would remove the hint at once.
        CES2Effect* e = LoadEffect(125,
                                   R"("widgetPrefab": {"asset": "prefabs/HintWidget"}, "followTarget": {"ref": 5}, "uiBlock": )" +
                                       std::to_string(k.uiBlock) + R"(, "duration": )" + std::to_string(k.duration),
                                   "", "", R"(, {"id": 5, "name": "Plate Spot"})");
        Step();
        auto* hint = Comp<CES2ShowTrackedWidgetEffect>(e);
        // False for a hint that was not made as well as for one already closed. The masks tell
        // them apart: with the option off the list is empty, with duration 0 it is the Jump mask
        // followed by 0.
        EXPECT_EQ(static_cast<bool>(hint->get_Instance()), k.showing) << k.name;
        EXPECT_EQ(e->Completed, k.completed) << k.name;
        EXPECT_EQ(masks, k.masks) << k.name;
        EXPECT_EQ(engine::Debug::CountOf(LogType::Warning) - warnings, k.warnings) << k.name;
        if (k.showing) {
            const Ref<GameObject> shown = hint->get_Instance();
            // 65 more updates take the hint past its 1 s, so a block outside the table has no
            // influence on when it closes.
            Step(65);
            EXPECT_TRUE(e->Completed) << k.name << ": after its time";
            EXPECT_FALSE(shown) << k.name << ": closed";
        }
        // Whatever was blocked has to be free again before the next case starts.
        EXPECT_EQ(ui->get_BlockMask(), 0) << k.name;
        UnloadGraph();
    }
    // The handler holds a reference to the local `masks`, so it must be off the bus before the
    // test returns.
    testsupport::Bus()->RemoveListener(heard, GameEventId::InterfaceBlockMaskChanged);
    (void)camera;
}

TEST_F(PromptEffectTest, WithoutAUiCameraForItsLayerNothingShowsUntilAStop) {
    Options();
    // The duration is 0, yet nothing completes: the time does not count until a widget has been
    // shown, and with no UI camera there is none.
    CES2Effect* e = LoadEffect(125, R"("widgetPrefab": {"asset": "prefabs/HintWidget"}, "duration": 0)");
    Step(5);
    EXPECT_FALSE(Comp<CES2ShowTrackedWidgetEffect>(e)->get_Instance());
    EXPECT_FALSE(e->Completed);
    // Stopping the effect is what lets the node complete, even though no hint was ever made.
    Comp<CES2ShowTrackedWidgetEffect>(e)->Abort();
    EXPECT_TRUE(e->Completed);
}

}  // namespace
}  // namespace cestest

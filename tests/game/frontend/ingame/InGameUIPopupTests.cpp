// The in-game interface's popups, prompts, notices and HUD: what the player sees of them (read
// from the widget kit's draw list), the buttons they block for the touch controls (events 66
// and 67) and how they hold the game.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/ConsoleVariable.h"
#include "game/state/Insight.h"
#include "game/input/InputBindings.h"
#include "game/input/VirtualInputState.h"
#include "game/ui/InterfaceTestSupport.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UIGrid.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"
#include "support/RootServices.h"

using namespace game;
using kits::widgets::UILabel;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;
using uitest::PadStub;

namespace {

// The two colours differ in their red part, so the painted red value tells which label drew a
// text: 1 for the message label, 0 for the plain one.
const Color kMessageColour(1, 0, 0, 1);
const Color kPlainColour(0, 1, 0, 1);

// Turns a button number into its mask bit as an int, so that expected masks can be joined with |
// and compared with BlockMask.
int Bit(int button) { return int(InputButtonMask::BitFor(button)); }

// The interface's popup, input popup, notice, hint card, indicator and loading screen under a
// widget root, each fading through a short tween as in the game's prefab. Player 1 plays on a
// pad the test holds the buttons of; events 66 and 67 are counted.
class PopupTest : public uitest::InterfaceTest {
protected:
    // The base fixture brings the interface up first, and the widgets are then hung on its public
    // fields. A test that needs a further part, such as the indicator or the pause page, sets that
    // field itself before using it.
    void SetUp() override {
        InterfaceTest::SetUp();
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(ui);
        widgets = AddWidgetRoot("UI Root");
        // The popup.
        const Ref<GameObject> popupObject = Group("Popup", widgets, true);
        ui->popup = popupObject->GetComponent<kits::widgets::UITweener>();
        ui->popupMessageLabel = Label(popupObject, "Message", kMessageColour);
        ui->popupPlainLabel = Label(popupObject, "Plain", kPlainColour);
        ui->popupKeyLabel = Label(popupObject, "Key", Color::white);
        ui->popupFirstKeyLabel = Label(popupObject, "First Key", Color::white);
        ui->popupSecondKeyLabel = Label(popupObject, "Second Key", Color::white);
        ui->popupSingleKeyIcon = Icon(popupObject, "Single Icon");
        ui->popupFirstKeyIcon = Icon(popupObject, "First Icon");
        ui->popupSecondKeyIcon = Icon(popupObject, "Second Icon");
        // The input popup.
        const Ref<GameObject> input = Group("Input Popup", widgets, true);
        ui->inputPopup = input->GetComponent<kits::widgets::UITweener>();
        // No pointer to this label is kept, because the tests look for its text in the draw list
        // instead of reading the label.
        Label(input, "Input Title", Color::white)->set_text("Switch now");
        ui->inputPopupKeyLabel = Label(input, "Input Key", Color::white);
        ui->inputPopupKeyIcon = Icon(input, "Input Icon");
        // The insight notice: its title and the part that comes with the time stop.
        const Ref<GameObject> notice = Group("Notice", widgets, true);
        ui->noticeRoot = notice;
        Label(notice, "Notice Title", Color::white);
        ui->noticeKeyLabel = Label(notice, "Notice Key", Color::white);
        // This part sits inside the notice but has a tween of its own, so the title can show while
        // the hint stays at alpha 0. The notice without a time stop relies on that.
        const Ref<GameObject> held = Group("Notice Held", notice, true);
        ui->noticeTween = held->GetComponent<kits::widgets::UITweener>();
        Label(held, "Notice Hint", Color::white)->set_text("Time stands still");
        // The loading screen.
        const Ref<GameObject> loading = Group("Loading", widgets, false);
        ui->loadingScreen = loading->GetComponent<kits::widgets::UIWidget>();
        ui->loadingScreen->set_alpha(1.0f);
        Label(loading, "Loading Text", Color::white)->set_text("Loading");
        pad = UsePad(41, 0);
        // The else branch counts whatever is not the modal event, which is right only as long as
        // the listener is registered for just these two events. The handler is kept as a member
        // and used for both registrations.
        listener = GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) {
            if (id == GameEventId::InterfaceModalChanged) ++modalEvents;
            else ++maskEvents;
        });
        testsupport::Bus()->AddListener(listener, GameEventId::InterfaceModalChanged);
        testsupport::Bus()->AddListener(listener, GameEventId::InterfaceBlockMaskChanged);
        InputManager* inputs = InputWrapper::get_InputManager();
        // This controller is created but not added to the input manager. It serves as the argument
        // that gives popups a controller with key bindings, while the presses of play come from
        // the pad.
        keyboard = InputController::Create<KeyboardMouseController>("Keys", 90, &inputs->get_Device());
        Step();
    }
    void TearDown() override {
        // Several tests stop time, and the scale is global. Setting it back here covers a test
        // that ends early on a failed assertion.
        Time::set_timeScale(1.0f);
        InterfaceTest::TearDown();
    }

    // An object with a widget and a short alpha tween (at 0 until shown).
    static Ref<GameObject> Group(const std::string& name, const Ref<GameObject>& parent, bool tween) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(uitest::kUiLayer);
        go->transform()->SetParent(parent->transform(), false);
        const Ref<kits::widgets::UIWidget> widget = go->AddComponent<kits::widgets::UIWidget>();
        // Without a tween the widget keeps its starting alpha, so such a group is visible at once.
        // Callers that need it hidden have to hide it or deactivate it themselves.
        if (!tween) return go;
        widget->set_alpha(0.0f);
        const Ref<kits::widgets::TweenAlpha> fade = go->AddComponent<kits::widgets::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        // At 60 frames a second this takes 6 frames, well inside the 12 that Settle runs.
        fade->duration = 0.1f;
        // The tween waits disabled so that the group stays at alpha 0 until the interface plays
        // it.
        fade->set_enabled(false);
        return go;
    }
    static Ref<UILabel> Label(const Ref<GameObject>& parent, const std::string& name, const Color& colour) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(uitest::kUiLayer);
        go->transform()->SetParent(parent->transform(), false);
        const Ref<UILabel> label = go->AddComponent<UILabel>();
        label->set_color(colour);
        label->set_width(400);
        label->set_height(30);
        return label;
    }
    static Ref<GameObject> Icon(const Ref<GameObject>& parent, const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(uitest::kUiLayer);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<kits::widgets::UISprite>();
        return go;
    }
    // The painted text, after the frames a tween takes.
    const WidgetDrawCommand* Shown(const std::string& text) {
        // The list is rebuilt before each lookup so that the answer reflects the widgets as they
        // are now. Use the returned pointer before the next call, which rebuilds the list again.
        WidgetDrawList::Rebuild();
        return Painted(text);
    }
    // Twelve frames are 0.2 seconds, twice the length of the test tweens, so a fade in or out has
    // ended when this returns.
    void Settle() { Step(12); }
    // Counts run on from SetUp and from earlier cases, so a test that expects absolute numbers
    // calls this first.
    void ResetCounts() { modalEvents = maskEvents = 0; }

    Ref<InGameUIManager> ui;
    Ref<GameObject> widgets;
    PadStub* pad = nullptr;
    std::unique_ptr<InputController> keyboard;
    GameEventHandler listener;
    int modalEvents = 0, maskEvents = 0;
};

// ---- The popup ----

TEST_F(PopupTest, ThePopupLaysItsKeysOutForTheControllerAndShowsOnlyThoseLabels) {
    // The rows fix the order of choice. A single key wins over a pair, a pair is joined by one of
    // two words according to the join flag, and a controller without key bindings gets the plain
    // label and no keys at all, even when three are passed.
    struct Case {
        const char* name;
        bool keys;  // a controller with key bindings (else a pad)
        const char *single, *first, *second;
        bool join;
        bool message;  // the message label (else the plain one)
        std::vector<std::string> painted, notPainted;
    } cases[] = {
        {"one key", true, "E", "", "", true, true, {"E"}, {"A", "B"}},
        {"two keys joined", true, "", "A", "B", true, true, {"A", "B", InGameUIManager::kPromptJoinText}, {"E"}},
        {"two keys, the other word", true, "", "A", "B", false, true, {"A", "B", InGameUIManager::kPromptAltJoinText},
         {InGameUIManager::kPromptJoinText}},
        {"no keys", true, "", "", "", true, true, {}, {"A", "B", "E", InGameUIManager::kPromptJoinText}},
        {"no game controller", false, "E", "A", "B", true, false, {}, {"A", "B", "E", InGameUIManager::kPromptJoinText}},
    };
    for (const Case& c : cases) {
        // The case name makes each message unique, so a text left over from the row before cannot
        // satisfy the check.
        const std::string message = std::string("Message: ") + c.name;
        // The cast gives both branches of the conditional the common base type; without it the two
        // pointer types would not match.
        ui->ShowPopup(message, c.keys ? keyboard.get() : static_cast<InputController*>(pad), c.single, c.first, c.second, c.join);
        Settle();
        const WidgetDrawCommand* painted = Shown(message);
        ASSERT_NE(painted, nullptr) << c.name;
        EXPECT_EQ(PaintedCount(message), 1) << c.name << ": one label shows it";
        // For the row "no game controller" the expected red is 0, the colour of the plain label;
        // the other rows expect 1.
        EXPECT_EQ(painted->color.r, c.message ? 1.0f : 0.0f) << c.name << ": the message label, not the plain one";
        for (const std::string& text : c.painted) EXPECT_NE(Shown(text), nullptr) << c.name << ": " << text;
        for (const std::string& text : c.notPainted) EXPECT_EQ(Shown(text), nullptr) << c.name << ": " << text;
        EXPECT_EQ(ui->popupSingleKeyIcon->activeSelf(), c.keys && *c.single != '\0') << c.name;
        // The pair's icon needs an empty single key. With "A" and "B" and no single key it is
        // active; when "E" is given the single icon is used and this one stays off.
        EXPECT_EQ(ui->popupFirstKeyIcon->activeSelf(), c.keys && *c.single == '\0' && *c.first != '\0') << c.name;
        ui->HidePopup();
        Settle();
        EXPECT_EQ(Shown(message), nullptr) << c.name << ": hidden";
    }
}

// Counts events as well as masks: listeners should hear once for each real change, however many
// buttons it covers, and nothing when the value stays the same.
TEST_F(PopupTest, APopupBlocksTheButtonsItNamesAndHidingClearsThemWithOneEvent) {
    ResetCounts();
    ui->ShowPopup("Press [use] or [call]", keyboard.get(), "", "", "", true);
    // The token [use] gives button 2 and [call] gives button 3. Both bits arrive in one change,
    // hence the single event counted next.
    EXPECT_EQ(ui->BlockMask(), Bit(2) | Bit(3)) << "exactly the two buttons";
    EXPECT_EQ(maskEvents, 1);
    ui->HidePopup();
    EXPECT_EQ(ui->BlockMask(), 0);
    EXPECT_EQ(maskEvents, 2) << "one event for the clear";
    ui->HidePopup();
    EXPECT_EQ(maskEvents, 2) << "nothing left to clear";

    // An equal mask or modal flag sends nothing.
    ui->SetBlockMask(Bit(5));
    ui->SetBlockMask(Bit(5));
    ui->AddBlock(5);
    ui->RemoveBlock(1);
    // Only the first of the four calls changed anything, taking the count from 2 to 3. The mask
    // was then already equal, button 5 already blocked and button 1 not blocked.
    EXPECT_EQ(maskEvents, 3);
    ui->RemoveBlock(5);
    EXPECT_EQ(maskEvents, 4);
    ui->SetModal(true);
    ui->SetModal(true);
    EXPECT_EQ(modalEvents, 1);
    ui->SetModal(false);
    EXPECT_EQ(modalEvents, 2);
    // The callers' block names count as well; an empty text clears.
    ui->SetBlocks("Jump Interact", true);
    // Names passed straight to SetBlocks count as plain words: Jump is button 1 and Interact is
    // button 3. In a popup's message the same words block nothing.
    EXPECT_EQ(ui->BlockMask(), Bit(1) | Bit(3));
    ui->SetBlocksFromText("");
    EXPECT_EQ(ui->BlockMask(), 0);
}

TEST_F(PopupTest, OnlyTheMessagesPromptTokensBlockButtonsNotItsPlainWords) {
    // In the first row the word Jump would add bit 1 if plain words counted, so a mask of exactly
    // bit 2 shows that just the bracketed token was read.
    struct Case {
        const char* message;
        int mask;
    } cases[] = {
        {"Jump with [use]", Bit(2)},
        {"Interact with the lantern", 0},
        {"Jump Action Interact Special", 0},
        {"[call] the fox, then Jump", Bit(3)},
    };
    for (const Case& c : cases) {
        ui->ShowPopup(c.message, keyboard.get(), "", "", "", true);
        EXPECT_EQ(ui->BlockMask(), c.mask) << c.message;
        // Hiding clears the mask, so the next row starts from 0 and cannot inherit a bit.
        ui->HidePopup();
    }
}

TEST_F(PopupTest, APopupPauseEndsOnItsButtonAsThatButtonAsks) {
    // Each row names the button that should end the pause and how it does so. Button 10 ends it
    // while merely held, button 1 needs a new press after the pause began, and button 7 is not
    // answered by input, so code has to end that pause.
    struct Case {
        int button;
        bool heldBefore;  // the button is held when the pause begins
        bool endsAtOnce;  // the first frame ends it
        bool endsOnPress;
    } cases[] = {
        {10, true, true, true},   // held counts
        {1, true, false, true},   // only a press
        {7, false, false, false}, // never by input
    };
    for (const Case& c : cases) {
        pad->held.clear();
        if (c.heldBefore) pad->held = {c.button};
        // The interface reads the pads as the frame before left them: two frames make it held.
        Step(2);
        ui->ShowPopup("Wait", pad, "", "", "", true);
        ui->SetPopupPause(true, c.button);
        EXPECT_TRUE(Paused()) << c.button;
        EXPECT_TRUE(ui->IsModal()) << c.button;
        Step();
        EXPECT_EQ(!ui->get_PopupPaused(), c.endsAtOnce) << c.button;
        if (!c.endsAtOnce) {
            // The button is released for a frame first, so that the tap below is a new press and
            // not the hold from before the pause.
            pad->held.clear();
            Step();
            Tap(pad, c.button);
            EXPECT_EQ(!ui->get_PopupPaused(), c.endsOnPress) << c.button;
        }
        // The game's pause and the modal flag must both follow the popup's own pause. A difference
        // here would mean that one of them stayed behind when the pause ended.
        EXPECT_EQ(Paused(), ui->get_PopupPaused()) << c.button;
        EXPECT_EQ(ui->IsModal(), ui->get_PopupPaused()) << c.button;
        // The row for button 7 is still paused at this point and would carry its pause into
        // whatever runs next.
        if (ui->get_PopupPaused()) ui->SetPopupPause(false, 0);
        ui->HidePopup();
    }
}

// The popup is shown once and not shown again after the resume, so its return proves that the
// interface kept it and merely hid it while the menu was open.
TEST_F(PopupTest, ThePopupHidesUnderThePauseMenuUntilItCloses) {
    const Ref<GameObject> page = GameObject::Create("Pause Page");
    page->SetActive(false);
    page->AddComponent<StackScreen>();
    ui->pauseMenuPrefab = page;
    ui->panelStack = GameObject::Create("Pages")->AddComponent<MenuPanelStack>();
    ui->set_PauseMenuOnPause(true);
    ui->ShowPopup("Climb the rope", keyboard.get(), "", "", "", true);
    Settle();
    ASSERT_NE(Shown("Climb the rope"), nullptr);
    // The pause goes through the game manager, not the interface. The menu opens in answer because
    // PauseMenuOnPause was set above.
    GameManager::get_ExistingInstance()->SetPaused(true, true);
    Settle();
    ASSERT_TRUE(ui->IsMenuOpen());
    EXPECT_EQ(Shown("Climb the rope"), nullptr) << "under the menu";
    ui->ResumeGame();
    Settle();
    EXPECT_FALSE(ui->IsMenuOpen());
    EXPECT_NE(Shown("Climb the rope"), nullptr) << "back once the menu closed";
}

// ---- The input popup ----

TEST_F(PopupTest, TheInputPopupHoldsTheGameAndBlocksItsButtonUntilAnAnswer) {
    // A second player joins at index 1, because the popup takes different answers from the two
    // players.
    PadStub* second = UsePad(42, 1);
    // The second player closes the popup with buttons 1, 2, 3 or 5 but not 4. For the first player
    // button 1 does nothing and button 5 closes it.
    struct Case {
        PadStub* who;
        int button;
        bool closes;
    } cases[] = {{second, 1, true}, {second, 2, true}, {second, 3, true}, {second, 5, true},
                 {second, 4, false}, {pad, 1, false}, {pad, 5, true}};
    for (const Case& c : cases) {
        const std::string name = std::string(c.who == pad ? "first " : "second ") + std::to_string(c.button);
        ResetCounts();
        ui->ShowInputPopup();
        Settle();
        EXPECT_TRUE(Paused()) << name;
        EXPECT_TRUE(ui->IsModal()) << name;
        // Button 5, which either player can close the popup with, is the one blocked while it is
        // open.
        EXPECT_EQ(ui->BlockMask(), Bit(5)) << name;
        EXPECT_EQ(maskEvents, 1) << name;
        EXPECT_NE(Shown("Switch now"), nullptr) << name;
        EXPECT_NE(Shown(InGameUIManager::kSwitchPromptText), nullptr) << name << ": a pad names no key";
        EXPECT_FALSE(ui->inputPopupKeyIcon->activeSelf()) << name;
        Tap(c.who, c.button);
        EXPECT_EQ(!ui->get_InputPopupOpen(), c.closes) << name;
        // The rows that should not close it leave the popup open. It is hidden by hand here, so
        // the checks below hold for each row and the next one starts unpaused.
        if (ui->get_InputPopupOpen()) ui->HideInputPopup();
        Settle();
        EXPECT_FALSE(Paused()) << name;
        EXPECT_FALSE(ui->IsModal()) << name;
        EXPECT_EQ(ui->BlockMask(), 0) << name;
        EXPECT_EQ(Shown("Switch now"), nullptr) << name << ": gone";
    }
}

// ---- The insight notice ----

class NoticeTest : public PopupTest {
protected:
    // Takes the first record of the catalogue as a sample, so the tests depend on no particular
    // insight. The check comes first because front on an empty list is undefined.
    void SetUp() override {
        PopupTest::SetUp();
        ASSERT_FALSE(Insight::GetCatalogue().empty());
        insight = Insight::GetCatalogue().front();
    }
    // Held by value, so it is a copy of the catalogue's record.
    InsightRecord insight;
};

// Three buttons end the stop: the notice's own skip action, 1 and 19. The loop shows the notice
// anew for each, so every round must leave time running for the next.
TEST_F(NoticeTest, TheNoticeStopsTimeUntilItsSkipButtonOneOrNineteen) {
    for (const int button : {ActionId(InGameUIManager::kNoticeSkipButton), 1, 19}) {
        ui->ShowInsightNotice(insight.Id, true);
        Settle();
        EXPECT_EQ(Time::timeScale(), 0.0f) << button;
        EXPECT_TRUE(ui->get_NoticeHoldsTime()) << button;
        // Shown and holding time are separate states. The first ends with the tween, while the
        // second lasts until the skip.
        EXPECT_FALSE(ui->get_NoticeShown()) << button << ": its tween has run";
        EXPECT_NE(Shown("Time stands still"), nullptr) << button;
        // Button 3 is the counter-check: without it, a notice that ended on any press would pass
        // as well.
        Tap(pad, 3);
        EXPECT_EQ(Time::timeScale(), 0.0f) << button << ": another button does not skip";
        Tap(pad, button);
        EXPECT_FALSE(ui->get_NoticeHoldsTime()) << button;
        // The pause binding also pauses the game; resumed, play runs.
        if (Paused()) ui->ResumeGame();
        Settle();
        EXPECT_EQ(Time::timeScale(), 1.0f) << button;
        EXPECT_EQ(Shown("Time stands still"), nullptr) << button;
    }
}

// With the time stop off, the title still appears and its shown state still ends with the tween,
// but time and the held part are left alone.
TEST_F(NoticeTest, TheNoticeNamesTheInsightAndWithoutTheTimeStopLeavesPlayRunning) {
    ui->ShowInsightNotice(insight.Id, false);
    EXPECT_TRUE(ui->get_NoticeShown()) << "until its tween has run";
    Settle();
    EXPECT_FALSE(ui->get_NoticeShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->get_NoticeHoldsTime());
    // The true argument includes inactive objects in the search. The title label was the first one
    // added under the notice, so it is the one found, and not the key label or the hint.
    const std::string title = ui->noticeRoot->GetComponentInChildren<UILabel>(true)->text();
    EXPECT_NE(title.find(InGameUIManager::kNoticeSeparator), std::string::npos) << title;
    EXPECT_NE(Shown(title), nullptr);
    EXPECT_EQ(Shown("Time stands still"), nullptr) << "the held part comes only with the time stop";
    EXPECT_NE(Shown(InGameUIManager::kNoticeKeyText), nullptr) << "a pad: the fixed key text";

    // An id the catalogue does not hold announces nothing and stops nothing.
    ui->ShowInsightNotice("no such insight", true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The time stop was asked for, yet an unknown id must be turned away before time is touched;
    // otherwise there would be no notice to skip.
    EXPECT_FALSE(ui->get_NoticeHoldsTime());
}

TEST_F(NoticeTest, ASkipUnderThePauseMenuWaitsSoThatPlayRunsAfterTheResume) {
    // In a level (not the title's), where the pause keeps the time scale it found.
    const auto onDefaultLevel = GameManager::links().isOnDefaultLevel;
    // The link is shared by the whole program and is put back in the last line. Keep fatal
    // assertions out of this body, since an early return would skip that.
    GameManager::links().isOnDefaultLevel = [] { return false; };
    ui->ShowInsightNotice(insight.Id, true);
    Settle();
    GameManager::get_ExistingInstance()->SetPaused(true, true);
    // This press falls in the pause and must be lost. If it ended the notice now, the time scale
    // would go to 1 behind the menu, and the resume would then bring back the 0 saved at the pause
    // with nothing left to clear it.
    Tap(pad, 1);
    EXPECT_TRUE(ui->get_NoticeHoldsTime()) << "not read while paused";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "no play behind the menu";
    GameManager::get_ExistingInstance()->SetPaused(false, true);
    // The pause found a scale of 0 and gives 0 back. Only the next tap, read in play, raises it to
    // 1.
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the resume gives the notice's stop back";
    Tap(pad, 1);
    EXPECT_FALSE(ui->get_NoticeHoldsTime());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "play runs";
    GameManager::links().isOnDefaultLevel = onDefaultLevel;
}

TEST_F(PopupTest, AnInsightOverTheLoadingScreenHidesItAndItsCloseShowsItOnlyMidTransition) {
    // The order matters: the round without a transition comes first, because nothing in the loop
    // ends the transition that the second round starts.
    for (const bool transition : {false, true}) {
        if (transition) ui->ShowLoadingScreen(true, 0);
        // The first round leaves the screen hidden, so it is made visible again before each check.
        ui->loadingScreen->set_alpha(1.0f);
        ASSERT_NE(Shown("Loading"), nullptr);
        ui->OnInsightShown();
        EXPECT_TRUE(ui->IsInsightOpen());
        EXPECT_EQ(Shown("Loading"), nullptr) << transition;
        ui->OnInsightClosed();
        EXPECT_FALSE(ui->IsInsightOpen());
        // Closing the insight brings the loading screen back in the second round alone; outside a
        // transition it would cover play.
        EXPECT_EQ(Shown("Loading") != nullptr, transition) << transition;
    }
}

TEST_F(PopupTest, TheFixedLoadingContentShowsTheInsightLayoutAndItsTexts) {
    const Ref<GameObject> loading = ui->loadingScreen->gameObject();
    const Ref<GameObject> insightLayout = Group("Insight Layout", loading, true);
    // Made without a tween, this layout starts visible, so its absence later shows that the
    // interface hid it. The insight layout starts at alpha 0 and has to be faded in.
    const Ref<GameObject> plainLayout = Group("Plain Layout", loading, false);
    ui->loadingInsightLayout = insightLayout->GetComponent<kits::widgets::UIWidget>();
    ui->loadingPlainLayout = plainLayout->GetComponent<kits::widgets::UIWidget>();
    ui->loadingInsightTitle = Label(insightLayout, "Insight Title", Color::white);
    Label(plainLayout, "Plain Title", Color::white)->set_text("Plain loading");
    ui->ShowFixedLoadingContent();
    Settle();
    EXPECT_NE(Shown(ui->loadingInsightTitle->text()), nullptr);
    // The test gives the title no text, so whatever it holds here was written by the interface.
    EXPECT_FALSE(ui->loadingInsightTitle->text().empty());
    EXPECT_EQ(Shown("Plain loading"), nullptr);
    // Plays the layout's tween out, so the text is gone only after the frames of Settle.
    ui->HideLoadingInsightLayout();
    Settle();
    EXPECT_EQ(Shown(ui->loadingInsightTitle->text()), nullptr) << "played out";
}

// ---- The suppression variable, the indicator, the HUD and the hint timer ----

TEST_F(PopupTest, TheSuppressionVariableSilencesPopupsIndicatorAndNotice) {
    // The indicator gets a texture on the same object as its tween. The tween starts disabled, and
    // that is how the test can tell whether the indicator was played.
    const Ref<GameObject> indicator = Group("Indicator", widgets, true);
    ui->checkpointIndicator = indicator->AddComponent<kits::widgets::UITexture>();
    // The name is taken by its position in the switch table, so moving entries in that table
    // changes which variable this test sets.
    ConsoleVariable suppress(GameManager::DevSwitchNames()[14]);
    suppress.SetInt(1);
    ui->ShowPopup("Hidden message", keyboard.get(), "", "", "", true);
    ui->ShowCheckpointIndicator(true);
    ASSERT_FALSE(Insight::GetCatalogue().empty());
    ui->ShowInsightNotice(Insight::GetCatalogue().front().Id, true);
    Settle();
    EXPECT_EQ(Shown("Hidden message"), nullptr);
    EXPECT_FALSE(ui->get_PopupShown());
    EXPECT_FALSE(indicator->GetComponent<kits::widgets::UITweener>()->enabled()) << "the indicator did not play";
    // The notice was asked to stop time. A scale of 1 shows that it was dropped as a whole, not
    // merely left unpainted.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->get_NoticeShown());
}

TEST_F(PopupTest, TheIndicatorTakesItsImageAndLoopsItsHalfTurn) {
    // As in the game's prefab: a texture that its alpha tween fades in.
    const Ref<GameObject> indicator = GameObject::Create("Indicator");
    indicator->set_layer(uitest::kUiLayer);
    indicator->transform()->SetParent(widgets->transform(), false);
    const Ref<kits::widgets::UITexture> texture = indicator->AddComponent<kits::widgets::UITexture>();
    texture->set_alpha(0.0f);
    const Ref<kits::widgets::TweenAlpha> fade = indicator->AddComponent<kits::widgets::TweenAlpha>();
    fade->duration = 0.1f;
    fade->set_enabled(false);
    const Ref<kits::widgets::TweenRotation> spin = indicator->AddComponent<kits::widgets::TweenRotation>();
    // Style and end angles are left unset here, so the loop and the turn from 0 to 180 degrees
    // checked below come from the interface.
    spin->set_enabled(false);
    ui->checkpointIndicator = texture;
    ui->checkpointImageA = Object::CreateObject<Texture2D>(1, 1);
    ui->checkpointImageB = Object::CreateObject<Texture2D>(1, 1);
    // Shows image B first and then A on the same texture widget, so the second round also proves
    // that a new call replaces the image of the one before.
    for (const bool useB : {true, false}) {
        ui->ShowCheckpointIndicator(useB);
        // Six frames cover the 0.1 second fade. The search below asks for an alpha above 0.1, so
        // it does not depend on the fade having reached its very end.
        Step(6);
        const Ref<Texture> expected = useB ? ui->checkpointImageB : ui->checkpointImageA;
        WidgetDrawList::Rebuild();
        bool painted = false;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Texture && c.texture == expected && c.color.a > 0.1f) painted = true;
        EXPECT_TRUE(painted) << useB;
        EXPECT_EQ(spin->style, kits::widgets::TweenStyle::Loop);
        EXPECT_EQ(spin->from, Vector3(0, 0, 0));
        EXPECT_EQ(spin->to, Vector3(0, 0, 180));
        EXPECT_TRUE(spin->enabled());
    }
}

TEST_F(PopupTest, TheHudShowsForItsSecondsAndNotUnderAMenu) {
    // The element fades through its canvas group, interactable only while it shows.
    const Ref<GameObject> hud = GameObject::Create("HUD");
    // The group starts transparent, so the alpha of 1 checked later must come from the transition.
    hud->AddComponent<CanvasGroup>()->set_alpha(0.0f);
    hud->AddComponent<CanvasGroupTransition>()->duration = 0.1f;
    ui->set_HudElement(hud->AddComponent<Button>());
    const Ref<CanvasGroup> group = hud->GetComponent<CanvasGroup>();
    ui->ShowHudElement();
    Step(12);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(ui->IsHudShowing());
    ui->set_MenuDisabled(true);
    EXPECT_FALSE(ui->IsHudShowing()) << "under a menu";
    // The menu flag only masks the answer of IsHudShowing and does not end the timer, so the
    // element counts as showing again once the flag is cleared.
    ui->set_MenuDisabled(false);
    Step(60);
    EXPECT_TRUE(ui->IsHudShowing());
    EXPECT_GT(ui->HudTimerElapsed(), 0.9f);
    // With hudSeconds at 2.5 this is 60 * 1.5 + 3 = 93 frames. Added to the 12 and 60 before, that
    // makes 165 frames or 2.75 seconds, just past the limit.
    Step(int(60 * (ui->hudSeconds - 1.0f)) + 3);
    EXPECT_FALSE(ui->IsHudShowing()) << "after 2.5 s";
    EXPECT_EQ(ui->HudTimerElapsed(), 0.0f);
    // The timer's end only starts the fade, so alpha and interactability are checked after another
    // 12 frames.
    Step(12);
    EXPECT_EQ(group->alpha(), 0.0f) << "faded out";
    EXPECT_FALSE(group->interactable());
}

TEST_F(PopupTest, TheHintTimerUnderTheDeveloperSwitchOrAnOpenPanelOnlyAllowsThePauseMenu) {
    // Each row says whether the card's timer should run and whether pausing may open the menu.
    // With the developer switch on or a panel open, no timer starts and the menu is allowed at
    // once; in play the timer starts and the menu stays off.
    struct Case {
        const char* name;
        bool developerSwitch, panelOpen;
        bool timerRuns, pauseMenu;
    } cases[] = {
        {"developer switch", true, false, false, true},
        {"a panel open", false, true, false, true},
        {"in play", false, false, true, false},
    };
    for (const Case& c : cases) {
        // Starts each row with the menu disallowed, so that a true value afterwards can only come
        // from the card call.
        ui->set_PauseMenuOnPause(false);
        // Held in an optional, so the variable exists just for the row that needs it and can be
        // ended before the row does.
        std::optional<ConsoleVariable> developer;
        if (c.developerSwitch) developer.emplace(FeatureQuery::kDevelopmentSwitchName, 1);
        const Ref<MenuPanel> panel = c.panelOpen ? GameObject::Create("Panel")->AddComponent<MenuPanel>() : Ref<MenuPanel>();
        MenuPanel::currentPanel = panel;
        // The input's no-controller card reaches the interface through its hook.
        InputHooks::Get().showControllerCard(true, 1.0f);
        EXPECT_EQ(ui->get_CardTimerRunning(), c.timerRuns) << c.name;
        EXPECT_EQ(ui->get_PauseMenuOnPause(), c.pauseMenu) << c.name;
        // The current panel is shared state. It is cleared before the object is destroyed, so that
        // it does not go on naming a panel that is gone.
        MenuPanel::currentPanel = {};
        if (panel) Object::Destroy(panel->gameObject());
        // The console keeps a variable's value after it goes: the switch is turned off first.
        if (developer) developer->SetInt(0);
        developer.reset();
        if (c.timerRuns) {
            // The card was asked for 1 second, which is 60 frames; three more carry it past the
            // end.
            Step(63);
            EXPECT_FALSE(ui->get_CardTimerRunning()) << c.name << ": stopped after its seconds";
            InputHooks::Get().showControllerCard(true, 1.0f);
            InputHooks::Get().showControllerCard(false, 0.0f);
            // The timer was started again and hidden within its second, so this checks that a hide
            // stops it early.
            EXPECT_FALSE(ui->get_CardTimerRunning()) << c.name;
            EXPECT_TRUE(ui->get_PauseMenuOnPause()) << c.name << ": a hide allows the pause menu";
        }
    }
}

TEST_F(NoticeTest, AnInterfaceDestroyedWhileItsNoticeHoldsTimeGivesTheTimeBack) {
    ui->ShowInsightNotice(insight.Id, true);
    Settle();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Nothing is left to take the skip: the stop must not outlive the interface.
    Object::Destroy(ui->gameObject());
    Step();
    // After the frame the reference tests false, which confirms that the interface is really gone
    // when the time scale is read.
    EXPECT_FALSE(ui);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PopupTest, ThePopupMenuOpensOnceAnchoredAndItsCloseDestroysIt) {
    // A popup menu prefab: a panel whose widget fades through its tween, with one entry.
    const Ref<GameObject> prefab = Group("Popup Menu", widgets, true);
    // Group returns an active object, so the template is switched off before the panel is added
    // and does not open by itself.
    prefab->SetActive(false);
    prefab->AddComponent<MenuPanel>();
    const Ref<GameObject> grid = GameObject::Create("Entries");
    grid->transform()->SetParent(prefab->transform(), false);
    grid->AddComponent<kits::widgets::UIGrid>();
    const Ref<UILabel> entry = Label(grid, "Entry", Color::white);
    entry->set_text("Popup entry");
    // This component is what makes the label an entry; the panel is later expected to have
    // collected exactly one item.
    entry->gameObject()->AddComponent<ThumbnailWidget>();
    const Ref<GameObject> parent = Group("Popup Menu Parent", widgets, false);
    // The two fields are set by name through reflection, without a compile-time check. A renamed
    // field would simply stay empty and show up at the assertion after OpenPopupMenu, and the
    // casts are valid only while the fields keep exactly these types.
    for (const FieldInfo& f : Reflection::Fields(*ui)) {
        if (f.name == "popupMenuPrefab") *static_cast<Ref<GameObject>*>(f.ptr) = prefab;
        if (f.name == "popupMenuParent") *static_cast<Ref<Transform>*>(f.ptr) = parent->transform();
    }
    const Ref<MenuPanel> panel = ui->OpenPopupMenu();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(ui->OpenPopupMenu()) << "one at a time";
    EXPECT_TRUE(ui->IsPopupMenuOpen());
    EXPECT_TRUE(panel->transform()->parent() == parent->transform()) << "added under its parent";
    EXPECT_TRUE(panel->IsCurrentPanel()) << "set up and revealed";
    EXPECT_TRUE(panel->activeWhenUnpaused) << "opened in play";
    EXPECT_EQ(panel->items.size(), 1u);
    const Ref<kits::widgets::UIWidget> widget = panel->GetComponent<kits::widgets::UIWidget>();
    EXPECT_TRUE(widget->leftAnchor.target == parent->transform() && widget->rightAnchor.relative == 1.0f &&
                widget->topAnchor.relative == 1.0f && widget->bottomAnchor.relative == 0.0f)
        << "anchored to its parent";
    Settle();
    // The same tween serves for opening and closing, so its end must be read by direction: the end
    // of the forward run must not destroy the panel.
    EXPECT_TRUE(panel) << "its show tween's end leaves it open";
    EXPECT_NE(Shown("Popup entry"), nullptr);
    // The close tween (the tween played back) destroys it and the next one may open.
    panel->GetComponent<kits::widgets::UITweener>()->PlayReverse();
    Settle();
    // The reference turns false because the panel was destroyed, not just hidden. That also frees
    // the single place, so AddMenuWidget below can open another.
    EXPECT_FALSE(panel);
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_EQ(Shown("Popup entry"), nullptr);
    EXPECT_TRUE(ui->AddMenuWidget()) << "the old name opens it too";
}

TEST_F(NoticeTest, TheInsightWidgetComesUnderTheMenuRootAnchoredWithItsTransition) {
    // The prefab field is still empty here, and the call must return nothing instead of failing.
    EXPECT_FALSE(ui->ShowInsightWidget({})) << "nothing without its prefab";
    const Ref<GameObject> prefab = Group("Insight Widget", widgets, false);
    prefab->SetActive(false);
    prefab->AddComponent<NguiScreenTransition>();
    ui->insightWidgetPrefab = prefab;
    // The widget must end up under this transform and be anchored to it. The prefab itself hangs
    // under the widget root, so a copy left beside its prefab would fail the parent check.
    ui->menuRoot = Group("Menu Root", widgets, false)->transform();
    const Ref<GameObject> made = ui->ShowInsightWidget({});
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->transform()->parent() == ui->menuRoot);
    // The interface keeps a reference to the new widget, and it must be the same object that the
    // call returned.
    EXPECT_TRUE(ui->insightWidget && ui->insightWidget->gameObject() == made);
    EXPECT_TRUE(made->GetComponent<kits::widgets::UIWidget>()->leftAnchor.target == ui->menuRoot);
}

}  // namespace

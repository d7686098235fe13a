/*
 * Plays a player's answers to a confirmation dialog, through a scripted controller and by direct
 * calls, and checks who hears them and what stays on the stack. The fixture pushes a title page
 * and the dialog over it, and its listeners log each answer with the stack's count at that moment.
 * Confirming leaves the dialog in place but deaf, while cancelling pops it and lets it fade out
 * before it is destroyed. A popup pushed on top shows that only the top page reacts.
 */
#include "game/ui/stack/ConfirmDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace screentest {
namespace {

// A title page with a dialog (or a popup) pushed over it, as an opener does.
class DialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        title = MakeScreen<MenuScreenBase>("title");
        stack->Push(title.get(), PanelAnimation::None);
        dialog = MakeScreen<ConfirmDialog>("quit dialog", 0.25f);
        // The count fixes the order of events: 2 means that the dialog was still on the stack when
        // the listener ran, 1 that it had already been popped.
        dialog->get_Confirmed().AddListener([this] { answers.push_back("confirmed " + std::to_string(stack->Count())); });
        dialog->get_Cancelled().AddListener([this] { answers.push_back("cancelled " + std::to_string(stack->Count())); });
        stack->Push(dialog.get(), PanelAnimation::Both);
        Step();
    }
    // Rebuilds the draw list first, so a text changed in the same frame is seen without a Step.
    static bool TextPainted(const std::string& text) {
        CanvasDrawList::Build();
        const std::vector<std::string> texts = CanvasDrawList::DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    Ref<MenuScreenBase> title;
    Ref<ConfirmDialog> dialog;
    std::vector<std::string> answers;
};

TEST_F(DialogTest, ButtonOneTwiceConfirmsOnceAndTheDialogStays) {
    ScriptedPad* pad = UseController();
    Tap(pad, {1});
    Tap(pad, {1});
    // Goes past the controller, so the answer-once rule must hold in the dialog itself and not
    // just in its button reading.
    dialog->Confirm();
    EXPECT_EQ(answers, std::vector<std::string>{"confirmed 2"});
    EXPECT_FALSE(dialog->enabled());
    EXPECT_FALSE(dialog->canvasGroup->interactable());
    EXPECT_EQ(stack->Count(), 2) << "closing after a confirmation is the listeners' business";
    Step(30);
    // Still fully painted after 30 more frames, so confirming has not started a fade out.
    EXPECT_FLOAT_EQ(Painted("quit dialog picture"), 1.0f);
}

TEST_F(DialogTest, BothButtonsInOneFrameOnlyConfirm) {
    ScriptedPad* pad = UseController();
    // Confirm wins over cancel. Had both been handled, a second answer would be logged and the
    // count would be 1.
    Tap(pad, {1, 2});
    EXPECT_EQ(answers, std::vector<std::string>{"confirmed 2"});
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(DialogTest, CancelIsHeardBeforeTheDialogFadesOffTheStack) {
    ScriptedPad* pad = UseController();
    Tap(pad, {2});
    EXPECT_EQ(answers, std::vector<std::string>{"cancelled 2"});
    // The page leaves the stack at once, but its object lives on until the fade out has ended.
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_GT(Painted("quit dialog picture"), 0.0f) << "fading out";
    Step(40);
    // The reference reads as false once the object is destroyed, even though the fixture still
    // holds it.
    EXPECT_FALSE(dialog);
    EXPECT_FLOAT_EQ(Painted("title picture"), 1.0f);
    dialog = Ref<ConfirmDialog>();
}

TEST_F(DialogTest, ACoveredDialogIgnoresAnswers) {
    ScriptedPad* pad = UseController();
    stack->Push(MakeScreen<MenuScreenBase>("help").get(), PanelAnimation::None);
    Step();
    Tap(pad, {1});
    // The direct call must be ignored as well, so being covered blocks the answer itself and not
    // only the buttons.
    dialog->Cancel();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(stack->Count(), 3);
}

TEST_F(DialogTest, UnderTheTouchScreenOnlyThePopupReadsButtons) {
    ScriptedTouch* touch = UseController<ScriptedTouch>();
    Tap(touch, {1});
    Tap(touch, {2});
    // With this controller the dialog takes neither button 1 nor button 2, while the popup below
    // does close on button 1.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(stack->Count(), 2);

    const Ref<MessagePopup> popup = MakeScreen<MessagePopup>("failed popup", 0.25f);
    stack->Push(popup.get(), PanelAnimation::Both);
    Step(20);
    EXPECT_FLOAT_EQ(Painted("failed popup picture"), 1.0f);
    Tap(touch, {1});
    // Down from 3 to 2 right after the tap. The popup object goes only after its fade, hence the
    // further frames before it is checked.
    EXPECT_EQ(stack->Count(), 2);
    Step(20);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(Shows("failed popup picture"));
    EXPECT_TRUE(Shows("quit dialog picture"));
    EXPECT_TRUE(answers.empty()) << "the popup's close is no answer of the dialog";
}

TEST_F(DialogTest, APopupClosesOnceAndOnlyAsTheTopPage) {
    ScriptedPad* pad = UseController();
    const Ref<MessagePopup> popup = MakeScreen<MessagePopup>("failed popup");
    stack->Push(popup.get(), PanelAnimation::Both);
    Step();
    // No frame runs between the two calls, so the second one has to notice by itself that the
    // popup is no longer on top.
    popup->Close();
    popup->Close();
    EXPECT_EQ(stack->Count(), 2) << "a second close would have taken the dialog";
    Tap(pad, {5});
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(DialogTest, TheQuestionShowsItsKeysText) {
    const Ref<GameObject> label = Box(dialog->gameObject(), "question")->gameObject();
    const Ref<Text> text = label->AddComponent<Text>();
    // A known old text makes it visible that setting the key replaces what the label shows.
    text->set_text("old question");
    dialog->messageLabel = label->AddComponent<LocalizedUiText>();
    dialog->SetMessageKey("menu_quit_question");
    EXPECT_EQ(dialog->messageLabel->get_Key(), "menu_quit_question");
    EXPECT_FALSE(TextPainted("old question"));
    // Compares with the label's own text instead of a fixed string, so the test does not depend on
    // the wording behind the key.
    EXPECT_TRUE(TextPainted(text->text())) << text->text();
    dialog->messageLabel = Ref<LocalizedUiText>();
    dialog->SetMessageKey("other");  // no label: nothing
}

}  // namespace
}  // namespace screentest

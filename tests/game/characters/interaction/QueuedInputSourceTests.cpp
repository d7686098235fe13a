// The queued input source: it answers from the requests queued on the controller, each press
// read once, and leaves a character without requests alone.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/input/InputWrapper.h"

using namespace interacttest;

namespace {

// Checks a QueuedInputSource both by calling its queries directly and by letting it drive a
// character as the controller's input provider. Tests put requests on the controller, and the
// source reads them back from there. The probe replaces the activation, so an interaction that
// starts stays active for the checks.
class QueuedInputSourceTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        a = MakeActor<chartest::TestCharacter>(0.0f, true, [](const Ref<GameObject>& go) {
            Object::DestroyImmediate(go->GetComponent<ActivateBehavior>());
            go->AddComponent<ProbeBehavior>()->set_enabled(false);
        });
        auto source = std::make_unique<QueuedInputSource>(a.controller);
        // Taken before the move, which empties the unique_ptr. The pointer stays usable as long as
        // the controller keeps this provider, so a test must not install another one and then use
        // it.
        queued = source.get();
        a.controller->SetInputProvider(std::move(source));
    }
    Actor a;
    QueuedInputSource* queued = nullptr;
};

// The read itself clears the flag on the controller, so one queued press cannot start two
// interactions.
TEST_F(QueuedInputSourceTest, AQueuedPressIsReadOnce) {
    a.controller->set_queuedInteractPress(true);
    EXPECT_TRUE(queued->WasInteractPressed());
    EXPECT_FALSE(queued->WasInteractPressed());
    EXPECT_FALSE(a.controller->get_queuedInteractPress());
}

// The argument says whether to consume. Two reads with false leave the release queued, the first
// with true still reports it and then clears it, and the next finds nothing.
TEST_F(QueuedInputSourceTest, AReleaseIsUsedUpOnlyWhenConsumed) {
    a.controller->get_queuedInteractRelease() = true;
    EXPECT_TRUE(queued->WasInteractReleased(false));
    EXPECT_TRUE(queued->WasInteractReleased(false));
    EXPECT_TRUE(queued->WasInteractReleased(true));
    EXPECT_FALSE(queued->WasInteractReleased(true));
}

// Slot 4 is offered throughout but becomes the top action only once slot 0 is withdrawn.
TEST_F(QueuedInputSourceTest, TheTopActionIsTheLowestOfferedSlot) {
    a.controller->SetActionSlot(0, true);
    a.controller->SetActionSlot(4, true);
    EXPECT_FALSE(queued->IsTopAction(4));
    EXPECT_TRUE(queued->IsTopAction(0));
    a.controller->SetActionSlot(0, false);
    EXPECT_TRUE(queued->IsTopAction(4));
}

TEST_F(QueuedInputSourceTest, EveryOtherQueryAnswersNothingInTheInterfacesOrder) {
    // Queued so that the jump queries answer false although a jump is waiting, not because there
    // is none.
    a.controller->get_queuedJump() = true;
    IPlayableCharacter& s = *queued;
    EXPECT_EQ(s.GetMoveX(), 0.0f);
    EXPECT_EQ(s.GetMoveY(), 0.0f);
    EXPECT_FALSE(s.WasJumpPressed());
    EXPECT_FALSE(s.IsJumpHeld());
    EXPECT_FALSE(s.WasJumpReleased());
    EXPECT_FALSE(s.IsInteractHeld());
    EXPECT_FALSE(s.WasButton2Pressed());
    EXPECT_FALSE(s.WasButton2Released());
    EXPECT_FALSE(s.IsButton2Held());
    EXPECT_FALSE(s.WasButton5Pressed());
    EXPECT_FALSE(s.IsAIControlled());
    EXPECT_TRUE(s.SuppressesDirectionEvents());
    // Compared with the global input block instead of a fixed value, since this answer follows it.
    EXPECT_EQ(s.AcceptsStickInteract(), InputWrapper::IsInputBlocked());
    EXPECT_EQ(s.GetLookX(), 0.0f);
    EXPECT_EQ(s.GetLookY(), 0.0f);
    EXPECT_TRUE(a.controller->get_queuedJump());  // not this source's to read
}

TEST_F(QueuedInputSourceTest, ACharacterUnderItInteractsOnlyWhenAPressIsQueued) {
    Interactable lever = MakeInteractable("Lever", Vector3(0.9f, 1, 0), 0);
    // Half a second beside the lever shows that being in reach lists it as a candidate but starts
    // nothing.
    Step(30);
    EXPECT_EQ(a.sensor->get_CandidateCount(), 1);
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
    a.controller->set_queuedInteractPress(true);
    Step(2);
    EXPECT_TRUE(a.sensor->HasActiveBehaviour());
    EXPECT_EQ(a.sensor->get_CurrentTarget(), lever.go);
}

// With an empty controller reference each query must answer false instead of reading through it.
TEST_F(QueuedInputSourceTest, ASourceWhoseControllerIsGoneQueuesNothing) {
    QueuedInputSource orphan{Ref<CharacterAnimBase>()};
    EXPECT_FALSE(orphan.WasInteractPressed());
    EXPECT_FALSE(orphan.WasInteractReleased(true));
    EXPECT_FALSE(orphan.IsTopAction(4));
}

}  // namespace

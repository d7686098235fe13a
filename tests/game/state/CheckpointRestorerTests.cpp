// The developer's checkpoint jump: the list of jump points, the controller's steps forward and
// back through it, and what a jump does to the systems, the characters and the companions.
#include "game/state/CheckpointRestorer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RestartTestSupport.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ces/CES2Trigger.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/level/wind/WindManager.h"

namespace {

using namespace game;
using restarttest::RestartLevelTest;

// Holds the hold axis and presses one button for one frame when asked.
class JumpPad : public InputController {
public:
    using InputController::InputController;
    // Reports a connection at all times, so the input manager can use the pad without a device
    // being plugged in.
    bool IsConnected() const override { return true; }
    void BuildState() override {
        // The base builds its state first and the presses are added on top; the other way round
        // the base could wipe them.
        InputController::BuildState();
        current_.Press(CheckpointRestorer::kHoldAxis, axis);
        if (button != InputAction::None) current_.Press(button, 1.0f);
        // The press lasts for one build only. The hold axis is pressed on every build, but a
        // button left down could count as a further step in the next frame.
        button = InputAction::None;
    }
    float axis = 0.9f;
    InputAction button = InputAction::None;
};

class RestorerTest : public RestartLevelTest {
protected:
    Ref<CheckpointRestorer> MakeRestorer() {
        // The list is built when the restorer starts, so a test has to make its checkpoints before
        // it calls this.
        const Ref<CheckpointRestorer> restorer = Under("Restorer", Vector3())->AddComponent<CheckpointRestorer>();
        Frames(1);  // its start builds the list
        return restorer;
    }
    JumpPad* JoinPad() {
        InputManager* input = InputWrapper::get_InputManager();
        EXPECT_NE(input, nullptr);
        auto pad = InputController::Create<JumpPad>("Pad", 41, &input->get_Device());
        // The plain pointer is taken before ownership moves to the input manager. It is good only
        // for as long as the manager keeps the pad.
        JumpPad* raw = pad.get();
        input->AddController(std::move(pad));
        return raw;
    }
};

TEST_F(RestorerTest, TheListHoldsTheCheckpointsAboveZeroByOrderIndex) {
    // Made out of order on purpose, as 3, 0, 1, 2, so the expected order can only come from
    // sorting.
    const Ref<Checkpoint> third = MakeCheckpoint(3, Vector3(30, 0, 0));
    const Ref<Checkpoint> start = MakeCheckpoint(0, Vector3(0, 0, 0));
    const Ref<Checkpoint> first = MakeCheckpoint(1, Vector3(10, 0, 0));
    const Ref<Checkpoint> placed = MakeCheckpoint(2, Vector3(20, 0, 0));
    placed->gameObject()->AddComponent<CheckpointJumpPoint>()->orderIndex = 9;  // its own index holds
    const Ref<CheckpointRestorer> restorer = MakeRestorer();
    const std::vector<Ref<CheckpointJumpPoint>>& list = restorer->get_CheckpointList();
    // Index 0 is left out, and the checkpoint with index 2 counts as 9 because of its jump point.
    // The sorted list is therefore 1, 3, 9.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0]->gameObject() == first->gameObject());
    EXPECT_TRUE(list[1]->gameObject() == third->gameObject());
    EXPECT_TRUE(list[2]->gameObject() == placed->gameObject());
    EXPECT_TRUE(start->GetComponent<CheckpointJumpPoint>()) << "it gets a jump point, but is no target";
    EXPECT_EQ(third->GetComponent<CheckpointJumpPoint>()->orderIndex, 3);

    // Hand-placed jump points stand in when the checkpoints are not used; a list that holds
    // points already stays.
    const Ref<CheckpointRestorer> byHand = Under("By hand", Vector3())->AddComponent<CheckpointRestorer>();
    byHand->useCheckpoints = false;
    byHand->BuildCheckpointList();
    // Every jump point counts here, with no limit above zero: 0, 1, 3 and 9 make four, including
    // the one the first restorer added to the start.
    EXPECT_EQ(byHand->get_CheckpointList().size(), 4u);
    Object::DestroyImmediate(first->gameObject());
    byHand->BuildCheckpointList();
    EXPECT_EQ(byHand->get_CheckpointList().size(), 3u) << "a point that is gone leaves the list";
    // A refresh builds the list anew from the checkpoints. With the first one destroyed, 3 and 9
    // are left.
    restorer->RefreshCheckpointList();
    EXPECT_EQ(restorer->get_CheckpointList().size(), 2u);
}

TEST_F(RestorerTest, FromNoJumpYetTheFirstStepForwardGoesToTheFirstAndBackToTheLast) {
    struct Case {
        const char* what;
        InputAction button;
        float axis;
        int index;
    };
    // With three checkpoints the indices run from 0 to 2, and -1 stands for no jump yet. A step
    // forward from -1 gives 0, and a step back wraps to 2. The axis has to be above 0.7, so
    // exactly 0.7 does nothing and the index stays at -1.
    for (const Case& c : {Case{"forward", CheckpointRestorer::kNextButton, 0.9f, 0},
                          Case{"back", CheckpointRestorer::kPreviousButton, 0.9f, 2},
                          Case{"forward with the axis not held past 0.7", CheckpointRestorer::kNextButton, 0.7f, -1}}) {
        SCOPED_TRACE(c.what);
        for (int i = 1; i <= 3; ++i) MakeCheckpoint(i, Vector3(10.0f * i, 0, 0));
        const Ref<CheckpointRestorer> restorer = MakeRestorer();
        ASSERT_EQ(restorer->get_CurrentIndex(), -1);
        JumpPad* pad = JoinPad();
        pad->axis = c.axis;
        pad->button = c.button;
        Frames(2);  // the pad's state is built in one of them, whichever runs first
        EXPECT_EQ(restorer->get_CurrentIndex(), c.index);
        EXPECT_EQ(saves->snapshotTaken, c.index != -1) << "a jump to a checkpoint takes its snapshot";
        // The next level of cases starts from nothing.
        InputWrapper::get_InputManager()->RemoveAllControllers();
        for (const Ref<Checkpoint>& checkpoint : Object::FindObjectsOfType<Checkpoint>()) Object::Destroy(checkpoint->gameObject());
        Object::Destroy(restorer->gameObject());
        // Cleared by hand, or the round that expects no jump would still see the snapshot of the
        // round before.
        saves->snapshotTaken = false;
        // Destroy works at the end of the frame. This frame removes the old checkpoints before the
        // next round's list is built.
        Frames(1);
    }
}

TEST_F(RestorerTest, AJumpPausesTheHaltedSystemsBeforeStoppingThem) {
    const Ref<CauseAndEffectSystem> halted = Under("Halted", Vector3())->AddComponent<CauseAndEffectSystem>();
    CES2Trigger* trigger = halted->AddTrigger(std::make_unique<CES2Trigger>("t", halted));
    halted->SetRunning(true);
    ASSERT_TRUE(trigger->Fired);
    const Ref<CheckpointJumpPoint> point = Under("Point", Vector3())->AddComponent<CheckpointJumpPoint>();
    // The empty second entry must be passed over without upsetting the jump.
    point->haltedSystems = {halted, Ref<CauseAndEffectSystem>()};
    const Ref<CheckpointRestorer> restorer = MakeRestorer();
    restorer->RestoreNow(point);
    EXPECT_TRUE(halted->IsStopped());
    EXPECT_FALSE(halted->IsRunning());
    // Starting the system fired the trigger, which was checked above, so a false here is the work
    // of the jump.
    EXPECT_FALSE(trigger->Fired) << "paused first, so its nodes were unfired";
}

TEST_F(RestorerTest, AJumpRecreatesTheCharactersAndTheCompanionsTakeUpTheirLeadersNextFrame) {
    SpawnBoth();
    // The AI is added to the templates after the first spawn, so the present girl and fox do not
    // have it. The characters made by the jump do.
    girlSpawn->characterTemplate->AddComponent<CompanionAI>();
    foxSpawn->characterTemplate->AddComponent<CompanionAI>();
    const Ref<CauseAndEffectSystem> running = Under("Running", Vector3())->AddComponent<CauseAndEffectSystem>();
    CES2Trigger* trigger = running->AddTrigger(std::make_unique<CES2Trigger>("t", running));
    running->SetRunning(true);
    // Put back to false although the system runs, so that a fired trigger after the jump proves a
    // fresh start.
    trigger->set_Fired(false);
    const Ref<SpiritObject> spirit = Under("Spirit", Vector3())->AddComponent<SpiritObject>();
    // The freed spirit, the wind, the held object and the overlay are all left over from play, and
    // the jump has to undo each of them.
    spirit->set_ForceFree(true);
    WindManager::SetWind(0.4f);
    const Ref<GameObject> oldGirl = Girl();
    const Ref<GameObject> oldFox = Fox();
    const Ref<GameObject> held = Under("Held lamp", Vector3());
    oldGirl->GetComponent<CharacterAnimBase>()->set_HeldObject(held);
    manager->set_OverlayShown(true);
    // The fox follows as the girl's companion.
    ASSERT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);

    struct Case {
        const char* what;
        bool alternate;
    };
    for (const Case& c : {Case{"a plain point", false}, Case{"a point of the alternate start", true}}) {
        SCOPED_TRACE(c.what);
        const Ref<CheckpointJumpPoint> point = Under("Point", Vector3(5, 0, 0))->AddComponent<CheckpointJumpPoint>();
        if (c.alternate) point->alternateStartReference = Under("Ledge", Vector3(5, 2, 0));
        const Ref<CheckpointRestorer> restorer = MakeRestorer();
        // Taken anew in each round. In the second round it is the girl made by the first jump,
        // which must be replaced in turn.
        const Ref<GameObject> before = Girl();
        restorer->RestoreNow(point);
        // The characters are new at once, but the companions' share is still outstanding. It is
        // settled in the next frame, when both new characters are there to be each other's leader.
        EXPECT_TRUE(restorer->get_RestorePending());
        EXPECT_EQ(girlSpawn->alternateStart, c.alternate);
        EXPECT_EQ(foxSpawn->alternateStart, c.alternate);
        EXPECT_FALSE(Girl() == before) << "spawned again at once";
        EXPECT_TRUE(trigger->Fired) << "the zone's system began again";
        EXPECT_FLOAT_EQ(WindManager::get_GlobalWindScalar(), 0.0f);
        EXPECT_FALSE(spirit->get_ForceFree());
        EXPECT_FALSE(manager->get_OverlayShown());
        Frames(1);
        EXPECT_FALSE(before);
        EXPECT_FALSE(restorer->get_RestorePending());
        const Ref<CompanionAI> foxAI = Fox()->GetComponent<CompanionAI>();
        const Ref<CompanionAI> girlAI = Girl()->GetComponent<CompanionAI>();
        EXPECT_TRUE(foxAI->get_LeaderObject() == Girl());
        EXPECT_TRUE(girlAI->get_LeaderObject() == Fox());
        Object::Destroy(restorer->gameObject());
        // The jump cleared these, so they are set again to give the next round something to undo.
        spirit->set_ForceFree(true);
        manager->set_OverlayShown(true);
        trigger->set_Fired(false);
    }
    EXPECT_FALSE(oldFox);
    EXPECT_FALSE(held) << "what the girl held went with her";
}

TEST_F(RestorerTest, AJumpKeepsTheCompanionAsActiveAsItWas) {
    SpawnBoth();
    foxSpawn->characterTemplate->AddComponent<CompanionAI>();
    // The present fox was made before its template had an AI. It has to be gone, which takes a
    // frame, before the containers are rebuilt.
    Object::Destroy(Fox());
    Frames(1);
    manager->RebuildContainers();  // the level start makes the fox again, now with its AI
    Frames(2);
    ASSERT_TRUE(Fox() && Fox()->GetComponent<CompanionAI>());
    // Both values are tried, since a jump that always set the same one would pass with one of
    // them.
    for (const bool active : {false, true}) {
        Fox()->GetComponent<CompanionAI>()->set_IsActive(active);
        const Ref<CheckpointRestorer> restorer = MakeRestorer();
        // An empty jump point is accepted: the jump must run without one and still carry the
        // companion's state across.
        restorer->RestoreNow(Ref<CheckpointJumpPoint>());
        Frames(1);
        EXPECT_EQ(Fox()->GetComponent<CompanionAI>()->get_IsActive(), active);
        Object::Destroy(restorer->gameObject());
    }
}

}  // namespace

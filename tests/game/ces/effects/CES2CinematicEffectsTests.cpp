/*
 * Checks the effects that drive a cinematic: playing, seeking and stopping a timeline, holding
 * characters on an anchor, resetting them to a point and moving them by their motor. There are two
 * fixtures, a light one with a timeline and camera hook, and one with the real girl and fox. In
 * both, the effect waits for bus event 90, so a test loads the graph, prepares the scene and then
 * calls Go to start it. In the second fixture event 91 stops the effect early, and stepping frames
 * lets timed holds run out.
 */
#include "game/ces/effects/CES2CinematicEffects.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/object/Debug.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/ces/CESSceneSupport.h"
#include "game/ces/conditions/CharacterConditionSupport.h"
#include "game/ces/effects/CES2MovementEffects.h"
#include "game/ces/effects/EffectRunSupport.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// One effect node started by bus event 90, on a level with a timeline (object 20) and a camera
// hook (object 21); the timeline's linked system (object 22) starts paused.
class CinematicEffectTest : public SceneGraphTest {
protected:
    // The fields may refer to object 20, the timeline, and object 21, the camera hook, which are
    // added to the scene next to the graph. The returned effect belongs to the graph and is gone
    // after UnloadGraph.
    CES2Effect* LoadEffect(int type, const std::string& fields) {
        LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}],
                     "effects": [{"Id": 3, "Name": "e", "EffectType": )" +
                      std::to_string(type) + R"(, "InputIds": [1], "Component": {"fields": {)" + fields + "}}}]",
                  R"(, {"id": 20, "name": "Timeline", "components": [{"type": "CinematicTimelineObject", "fields": {"LinkedSystem": {"ref": 22}}}]},
                     {"id": 21, "name": "Hook", "components": [{"type": "CameraHook", "fields": {}}]},
                     {"id": 22, "name": "Linked", "components": [{"type": "CauseAndEffectSystem", "fields": {"startWithoutCharacters": true}}]})");
        effect = FirstEffect();
        return effect;
    }
    // The event reaches the trigger, and the step lets the graph pass it on to the effect, so an
    // effect that acts at once is complete on return.
    void Go() {
        Dispatch(90);
        Step();
    }
    // Looked up on each call because every LoadEffect builds new scene objects.
    static Ref<CinematicTimelineObject> Timeline() { return GameObject::Find("Timeline")->GetComponent<CinematicTimelineObject>(); }
    static Ref<CauseAndEffectSystem> Linked() { return GameObject::Find("Linked")->GetComponent<CauseAndEffectSystem>(); }

    CES2Effect* effect = nullptr;
};

// An effect that needs a target stays open when the target is missing; it does not complete as a
// no-op. Type 93 is given no target and completes all the same.
TEST_F(CinematicEffectTest, TargetedEffectsCompleteOnlyWithTheirTarget) {
    struct Case {
        int type;
        const char* fields;
        bool completes;
    } cases[] = {
        {10, R"("cameraHook": {"ref": 21})", true}, {10, "", false},  {63, R"("timeline": {"ref": 20})", true},
        {63, "", false},                          {74, "", false}, {103, R"("timeline": {"ref": 20})", true},
        {103, "", false},                         {93, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.fields);
        LoadEffect(c.type, c.fields);
        Go();
        EXPECT_EQ(effect->Completed, c.completes);
        UnloadGraph();
    }
}

TEST_F(CinematicEffectTest, PlaySetsAPausedLinkedSystemRunningAndCompletesAtOnce) {
    LoadEffect(74, R"("timeline": {"ref": 20})");
    // The linked system has to be stopped at this point, or finding it running afterwards would
    // prove nothing.
    ASSERT_FALSE(Linked()->IsRunning());
    Go();
    EXPECT_TRUE(effect->Completed) << "it does not wait for the timeline";
    EXPECT_TRUE(Timeline()->get_IsPlaying());
    EXPECT_TRUE(Linked()->IsRunning());
}

TEST_F(CinematicEffectTest, StopOnATimelineNotPlayingStillCompletes) {
    // The timeline was never started. Stopping it must neither leave the effect open nor move the
    // elapsed time from zero.
    LoadEffect(103, R"("timeline": {"ref": 20})");
    Go();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(Timeline()->get_IsPlaying());
    EXPECT_FLOAT_EQ(Timeline()->get_Elapsed(), 0.0f);
}

TEST_F(CinematicEffectTest, SeekStartsEveryTrackOfTheNameAtTheSameTime) {
    // The entry name is matched against the names of the tracks, not of the key entries inside
    // them, so tracks 0 and 2 are meant and track 1 is not.
    LoadEffect(63, R"("timeline": {"ref": 20}, "entryName": "cue")");
    const Ref<CinematicTimelineObject> timeline = Timeline();
    for (const char* name : {"cue", "other", "cue"}) {
        // The reference is used only within this round, since the next emplace_back may move the
        // tracks.
        game::CinematicTimelineTrack& track = timeline->Tracks.emplace_back();
        track.Name = name;
        track.AddEntry(game::CinematicTimelineKeyEntry("hit", 0.25f));
    }
    timeline->Play();
    // Half a second of play makes the current time clearly different from 0, so a start time taken
    // from now can be told from one never set.
    Step(30);
    Go();
    EXPECT_TRUE(effect->Completed);
    const float now = timeline->get_Elapsed();
    EXPECT_TRUE(timeline->Tracks[0].Triggered);
    EXPECT_TRUE(timeline->Tracks[2].Triggered);
    EXPECT_FLOAT_EQ(timeline->Tracks[0].StartTime, timeline->Tracks[2].StartTime);
    EXPECT_NEAR(timeline->Tracks[0].StartTime, now, 0.05f);
    EXPECT_FALSE(timeline->Tracks[1].Triggered);
    EXPECT_FLOAT_EQ(timeline->Tracks[1].StartTime, 0.0f);
    // An entry at 0.25 counts from its track's start: a track triggered at about 0.5 s would fire
    // it at about 0.75 s. Track 1 has not fired either, although 0.25 s has passed, because it was
    // never triggered.
    for (const game::CinematicTimelineTrack& track : timeline->Tracks)
        EXPECT_FALSE(track.Entries[0].HasFired) << "timed from the trigger, not fired by it";
}

}  // namespace
}  // namespace cestest

namespace cinematictest {
namespace {

using namespace condtest;

// The real girl and fox, each with slot 18 (1.2 above her feet, 0.2 ahead) and a companion AI;
// the graph: an effect started by bus event 90, stopped (stop mode 2) by event 91, an anchor
// (object 10) at (-2, 0.5, 0) and a point (object 11) at (3, 2, 0).
class CharacterCinematicTest : public ConditionGraphTest {
protected:
    void SetUp() override {
        ConditionGraphTest::SetUp();
        manager->set_SharedControl(true);
    }
    // Slot 18 needs a list of at least 19 entries. The slot is parented without keeping its world
    // position, and its local position then sets it 1.2 up and 0.2 ahead of the character.
    void AddBoth(bool withFox = true) {
        AddGirl(0.0f);
        if (withFox) AddFox(3.0f);
        for (Actor* a : {&girl, &fox}) {
            // Without the fox its Actor is empty and has nothing to attach to.
            if (!a->go) continue;
            const Ref<AttachmentSlots> slots = a->Get<AttachmentSlots>();
            slots->Slots.resize(19);
            const Ref<GameObject> slot = GameObject::Create("Slot 18");
            slot->transform()->SetParent(a->go->transform(), false);
            slot->transform()->set_localPosition(Vector3(0, 1.2f, 0.2f));
            slots->Slots[18] = slot->transform();
            a->go->AddComponent<CompanionAI>();
        }
    }
    // Input 1 starts the effect and input 2, of kind 1, stops it. `node` and `objects` are spliced
    // into the text as they stand, so each must be empty or start with a comma.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& objects = "") {
        const std::string text = R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
            "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2,
            "triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                         {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
            "effects": [{"Id": 3, "Name": "e", "EffectType": )" +
                                 std::to_string(type) + R"(, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2)" + node +
                                 R"(, "Component": {"fields": {)" + fields + R"(}}}]}}]},
            {"id": 10, "name": "Anchor", "transform": {"position": [-2, 0.5, 0]}},
            {"id": 11, "name": "Point", "transform": {"position": [3, 2, 0]}})" + objects + "]}";
        built = SceneFile::Load(text, "cinematics.scene.json");
        system = GameObject::Find("Logic")->GetComponent<CauseAndEffectSystem>();
        // The system starts by itself; the two steps let that happen before a test sends its first
        // event.
        Step(2);
        effect = system->GetEffects().front().get();
        return effect;
    }
    void Go(int id = 90) {
        testsupport::Bus()->Dispatch(GameEventId(id), Ref<GameObject>(), nullptr);
        Step();
    }
    static Vector3 Anchor() { return GameObject::Find("Anchor")->transform()->position(); }
    // The hold puts the slot on the anchor, not the character's own origin, so the distance is
    // measured from the slot. For an unturned character and the anchor at (-2, 0.5, 0), the origin
    // ends up at (-2, -0.7, -0.2).
    static float SlotOffAnchor(const Actor& a) {
        return Vector3::Distance(a.Get<AttachmentSlots>()->GetSlot(18)->position(), Anchor());
    }
    // Callers take a result above 0 as completed within the limit.
    int FramesUntilCompleted(int limit) {
        return effecttest::FramesUntilCompleted(effect, [this] { Step(); }, limit);
    }

    CES2Effect* effect = nullptr;
};

// ---- 85 ----

TEST_F(CharacterCinematicTest, HoldingTheGirlWithHerMotorOff) {
    // The ways a hold can end: its time runs out, it completes at once but goes on holding
    // (duration 0), or the stop input cuts it short.
    enum Ending { kTimer, kHeldOn, kStopped };
    struct Case {
        const char* duration;
        Ending ending;
    } cases[] = {{"2.0", kTimer}, {"0", kHeldOn}, {"2.0", kStopped}};
    AddBoth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // Set by hand in each round because the duration 0 case leaves her held, and the next case
        // must start from a free motor.
        girl.motor->SetActiveMode(false);
        girl.motor->set_GravityActive(true);
        LoadEffect(85, std::string(R"("anchor": {"ref": 10}, "includeGirl": true, "disableMotor": true, "duration": )") + c.duration);
        Go();
        // Active mode on together with gravity off is how a held motor looks; the release below
        // has to turn both back.
        EXPECT_TRUE(girl.motor->get_IsActiveMode());
        EXPECT_FALSE(girl.motor->get_GravityActive());
        EXPECT_LT(SlotOffAnchor(girl), 1e-4f) << "slot 18 on the anchor";
        if (c.ending == kHeldOn) {
            EXPECT_TRUE(effect->Completed) << "completed in its Execute";
            Step(30);
            EXPECT_TRUE(girl.motor->get_IsActiveMode()) << "still held after completing";
            EXPECT_FALSE(girl.motor->get_GravityActive());
        } else {
            Step(30);
            EXPECT_LT(SlotOffAnchor(girl), 1e-4f) << "placed again on every update";
            EXPECT_TRUE(effect->GetBehaviour().As<CES2HoldCharactersAtAnchorEffect>()->IsRunning());
            if (c.ending == kStopped) {
                // 1 + 30 + 29 steps make 1.0 s, half of the duration, so a completion after event
                // 91 cannot come from the timer.
                Step(29);
                Go(91);
                EXPECT_TRUE(effect->Completed);
            } else {
                // 2.0 s are 120 steps. Go took 1 and the wait above 30, which leaves 89.
                const int frames = FramesUntilCompleted(200);
                EXPECT_NEAR(frames, 89, 2) << "after 2.0 s";
            }
            EXPECT_FALSE(girl.motor->get_IsActiveMode()) << "released";
            EXPECT_TRUE(girl.motor->get_GravityActive());
        }
        built.Discard();
        Step();
    }
}

TEST_F(CharacterCinematicTest, HoldWithoutAnchorMovesNobodyButStillCompletes) {
    AddBoth();
    const Vector3 before = girl.Position();
    // Without an anchor the timer still runs: 0.5 s is 30 steps, within the limit of 40.
    LoadEffect(85, R"("includeGirl": true, "duration": 0.5)");
    Go();
    ASSERT_GT(FramesUntilCompleted(40), 0);
    EXPECT_LT(Vector3::Distance(girl.Position(), before), 0.05f);
}

TEST_F(CharacterCinematicTest, OthersAreHeldTooAndAnEndlessHoldIsNotReportedRunning) {
    AddBoth();
    LoadEffect(85, R"("anchor": {"ref": 10}, "others": [{"ref": 12}], "duration": 1)", "",
               R"(, {"id": 12, "name": "Prop", "transform": {"position": [5, 0, 0]}, "components": [{"type": "AttachmentSlots", "fields": {}}]})");
    const Ref<GameObject> prop = GameObject::Find("Prop");
    // The prop has only an empty slot component, so its slot 18 is built by hand. It sits 0.5 to
    // the side, which lets the check tell slot from origin.
    const Ref<AttachmentSlots> slots = prop->GetComponent<AttachmentSlots>();
    slots->Slots.resize(19);
    const Ref<GameObject> slot = GameObject::Create("Prop Slot 18");
    slot->transform()->SetParent(prop->transform(), false);
    slot->transform()->set_localPosition(Vector3(0.5f, 0, 0));
    slots->Slots[18] = slot->transform();
    auto* hold = effect->GetBehaviour().As<CES2HoldCharactersAtAnchorEffect>().get();
    // JSON has no infinity, so the value is set on the loaded behaviour, and before Go, which
    // starts the hold.
    hold->duration = std::numeric_limits<float>::infinity();
    const Vector3 girlBefore = girl.Position();
    Go();
    // Two seconds, well past the 1 s written in the fields, shows that the infinite value is the
    // one in use.
    Step(120);
    EXPECT_LT(Vector3::Distance(slot->transform()->position(), Anchor()), 1e-4f) << "an entry of others on the anchor";
    EXPECT_LT(Vector3::Distance(girl.Position(), girlBefore), 0.05f) << "the girl is not included";
    EXPECT_FALSE(effect->Completed) << "held until stopped";
    // IsRunning is false although the prop is still being held, so it cannot be used to ask
    // whether an endless hold is in force.
    EXPECT_FALSE(hold->IsRunning());
    Go(91);
    EXPECT_TRUE(effect->Completed);
}

// Releasing a suspended companion hands the player control back only to a character whose AI
// was not driving it when the hold began.
TEST_F(CharacterCinematicTest, SuspendedAIOnReleaseHandsControlOnlyToThePlayersCharacter) {
    struct Case {
        const char* include;
        bool aiActive;
        bool handedToPlayer;
    } cases[] = {{"includeGirl", false, true}, {"includeFox", true, false}};
    AddBoth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        Actor& held = std::string(c.include) == "includeGirl" ? girl : fox;
        const Ref<CompanionAI> ai = held.Get<CompanionAI>();
        ai->set_IsActive(c.aiActive);
        // The input source from before the hold is kept so that the provider found after the
        // release can be compared with it.
        IPlayableCharacter* source = &held.In();
        int suspensions = 0;
        // The handler counts into a local variable of this round, so it must be taken off the bus
        // before the round ends.
        GameEventHandler heard([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++suspensions; });
        testsupport::Bus()->AddListener(heard, GameEventId::CompanionControlChanged);
        LoadEffect(85, std::string(R"("anchor": {"ref": 10}, ")") + c.include + R"(": true, "suspendAI": true, "duration": 0.5)");
        Go();
        EXPECT_EQ(suspensions, 1);
        // This suspension is noted only for an AI that was driving the character when the hold
        // began.
        EXPECT_EQ(ai->get_SuspendedB(), c.aiActive);
        ASSERT_GT(FramesUntilCompleted(40), 0);
        EXPECT_EQ(ai->CurrentStateId(), CompanionAI::kFreeState) << "resumed";
        // The hold hands the character to its AI; releasing gives the player back only a
        // character the player had.
        IPlayableCharacter* after = held.controller->get_InputProvider();
        // The girl ends up with a player provider that is a new object, not the one she had
        // before; the fox stays under AI control.
        EXPECT_EQ(after != source && dynamic_cast<PlayerInputProvider*>(after) != nullptr, c.handedToPlayer);
        EXPECT_EQ(after->IsAIControlled(), !c.handedToPlayer);
        testsupport::Bus()->RemoveListener(heard, GameEventId::CompanionControlChanged);
        built.Discard();
        Step();
    }
}

TEST_F(CharacterCinematicTest, TeardownReleasesOnlyAHoldInProgress) {
    AddBoth();
    LoadEffect(85, R"("anchor": {"ref": 10}, "includeGirl": true, "disableMotor": true, "suspendAI": true, "duration": 5)");
    girl.motor->SetActiveMode(true);  // held by something else, say a ledge
    IPlayableCharacter* source = &girl.In();
    // Go is never called, so the effect has no hold of its own when the graph is torn down.
    // Releasing anyway would switch off a motor mode that something else had set.
    system->PauseAndStop();
    system->Teardown();
    EXPECT_TRUE(girl.motor->get_IsActiveMode()) << "never held by this node: left alone";
    EXPECT_EQ(girl.controller->get_InputProvider(), source);
    girl.motor->SetActiveMode(false);
}

// ---- 102 ----

TEST_F(CharacterCinematicTest, ResetStandsBothAtThePointOrWarnsOncePerMissingCharacter) {
    for (const bool withFox : {true, false}) {
        SCOPED_TRACE(withFox);
        AddBoth(withFox);
        // The girl is put into the state a hold leaves, and given a falling speed, so the reset
        // has something to undo in each of the values checked below.
        girl.motor->SetActiveMode(true);
        girl.motor->set_GravityActive(false);
        girl.motor->set_VerticalSpeed(-3.0f);
        // The log is shared with whatever ran earlier, so it is emptied to count only this
        // effect's warnings.
        engine::Debug::ClearEntries();
        LoadEffect(102, R"("spawnPoint": {"ref": 11})");
        Go();
        EXPECT_TRUE(effect->Completed);
        for (Actor* a : {&girl, &fox}) {
            if (!withFox && a == &fox) continue;
            // The point is at (3, 2, 0) and the characters are stood 0.1 above it. Both get the
            // same position.
            EXPECT_LT(Vector3::Distance(a->Position(), Vector3(3, 2.1f, 0)), 1e-4f);
            EXPECT_FLOAT_EQ(a->motor->get_VerticalSpeed(), 0.0f);
            EXPECT_FALSE(a->motor->get_IsActiveMode());
            EXPECT_TRUE(a->motor->get_GravityActive());
        }
        // A search with rfind from position 0 matches only at the start of the message, so this
        // counts warnings with that prefix. A missing fox gives exactly one, and the girl is still
        // reset.
        int warnings = 0;
        for (const engine::LogEntry& entry : engine::Debug::Entries())
            if (entry.type == engine::LogType::Warning && entry.message.rfind("Reset characters", 0) == 0) ++warnings;
        EXPECT_EQ(warnings, withFox ? 0 : 1);
        EXPECT_EQ(engine::Debug::Contains(CES2ResetCharactersEffect::kNoFoxWarning), !withFox);
        built.Discard();
        for (Actor* a : {&girl, &fox})
            if (a->go) Object::DestroyImmediate(a->go);
        // The characters are destroyed here, so the actors and the manager's two entries are
        // emptied as well before AddBoth makes new ones in the next round.
        girl = fox = Actor();
        manager->SetCharacter(game::CharacterId::Girl, Ref<GameObject>());
        manager->SetCharacter(game::CharacterId::Fox, Ref<GameObject>());
        Step();
    }
}

// ---- 7 on a character ----

TEST_F(CharacterCinematicTest, MovingACharacterGoesThroughItsMotorOnly) {
    AddBoth();
    LoadEffect(7, R"("destination": {"ref": 11}, "duration": 1.0)", R"(, "CharacterId": 1)");
    // Taken before the effect starts. After two steps she must still be exactly here, because the
    // effect only hands a move to the motor and does not write the position itself.
    const Vector3 before = girl.Position();
    Go();
    Step();
    EXPECT_TRUE(girl.Position() == before) << "the effect wrote no position";
    EXPECT_GT(girl.motor->get_PendingMove().x, 0.0f) << "it handed the motor a move";
    // The motor uses the pending move in this step, one frame after it was handed over.
    Step();
    EXPECT_GT(girl.Position().x, before.x) << "the motor moved her in its next step";
    // With the three steps before, this makes 73, past the 60 of the 1.0 s move.
    Step(70);
    EXPECT_TRUE(effect->Completed);
    // Only a lower bound is checked, since the motor and not the effect decides where she really
    // ends up.
    EXPECT_GT(girl.Position().x, before.x + 1.0f);
}

}  // namespace
}  // namespace cinematictest

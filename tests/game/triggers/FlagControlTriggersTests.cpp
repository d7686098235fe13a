// The flag volumes (set while staying, cleared on leaving, only for accepted objects), the
// stay-only volume, the system-stopping volume and the occupancy group of linked volumes.
#include "game/triggers/FlagControlTriggers.h"

#include <gtest/gtest.h>

#include "CompanionVolumeFixture.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/triggers/CharacterTrigger.h"

namespace {

using namespace companionvolumetest;

// Sends trigger messages by hand to flag, stay, system-stopping and linked occupancy volumes, then
// checks the state they leave on characters, AIs and systems. This component records the stays an
// AI is told of, which makes that hand-over visible. The occupancy tests add a fixture with two
// volumes linked to each other and a helper that plays a physics step in engine order. Their
// outcome is read from both companions together: waiting under a lock, or free.
class StayRecordingAI : public BaseAI {
    ENGINE_COMPONENT(StayRecordingAI, BaseAI)
public:
    void OnVolumeStay(const Ref<Component>& volume) override { stays.push_back(volume); }
    std::vector<Ref<Component>> stays;
};

class FlagControlTest : public CompanionVolumeTest {};

TEST_F(FlagControlTest, FlagVolumesSetTheFlagWhileStayingAndClearItOnLeavingAcceptedObjectsOnly) {
    const Ref<GameObject> npcObject = GameObject::Create("Npc");
    npcObject->AddComponent<BoxCollider>();
    const Ref<HumanoidNpcAIBase> npc = npcObject->AddComponent<HumanoidNpcAIBase>();
    // Each row builds its volume through a function taking the options, so the same row yields an
    // open and a fox-only volume. The flag is also a function, because it must be read anew after
    // each message.
    struct Case {
        const char* name;
        std::function<Ref<TriggerBase>(int)> make;
        Ref<Collider> who;
        std::function<bool()> flag;
    };
    const Case cases[] = {
        {"the AI's triggered flag", [](int o) { return Ref<TriggerBase>(MakeVolume<InteractionAITrigger>("AI", o)); },
         ColliderOf(npcObject), [&] { return npc->get_Triggered(); }},
        {"the character's suppress flag",
         [](int o) { return Ref<TriggerBase>(MakeVolume<CharacterFlagTrigger>("Flag", o)); }, ColliderOf(girl.go),
         [&] { return girl.controller->get_SuppressFlag(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<TriggerBase> open = c.make(TriggerBase::kExcludeLayer);
        open->OnTriggerStay(c.who);
        EXPECT_TRUE(c.flag());
        // A second stay must leave the flag set; a volume that toggled it would fail here.
        open->OnTriggerStay(c.who);
        EXPECT_TRUE(c.flag());
        open->OnTriggerExit(c.who);
        EXPECT_FALSE(c.flag());
        // A volume that refuses the object leaves its flag alone.
        const Ref<TriggerBase> foxOnly = c.make(TriggerBase::kAcceptFox);
        // The exit above left the flag clear and neither row's object is the fox, so a volume that
        // ignored its filter would set the flag again.
        foxOnly->OnTriggerStay(c.who);
        EXPECT_FALSE(c.flag());
    }
    // An object without the component: nothing happens.
    const Ref<TriggerBase> foxFlag = MakeVolume<FoxFlagTrigger>("Fox flag");
    foxFlag->OnTriggerStay(ColliderOf(npcObject));
    foxFlag->OnTriggerExit(ColliderOf(npcObject));
}

TEST_F(FlagControlTest, TheStayOnlyVolumeHandsItselfToTheAIOnEveryStay) {
    const Ref<GameObject> go = GameObject::Create("Walker");
    go->AddComponent<BoxCollider>();
    const Ref<StayRecordingAI> ai = go->AddComponent<StayRecordingAI>();
    const Ref<StayOnlyTrigger> volume = MakeVolume<StayOnlyTrigger>("Stay");
    EXPECT_EQ(volume->stayValue, 1);
    volume->OnTriggerStay(ColliderOf(go));
    volume->OnTriggerStay(ColliderOf(go));
    // Two messages give two records, so the volume does not hold back repeated stays of the same
    // object.
    ASSERT_EQ(ai->stays.size(), 2u);
    EXPECT_TRUE(ai->stays[0].SameHandle(volume));
}

TEST_F(FlagControlTest, TheSystemVolumeStopsEverySystemAndOnlyTheGirlResumesTheFox) {
    // A girl with her own controller (asleep: only her kind counts here).
    const Ref<GameObject> realGirl = gametest::MakeGirlObject("Girl B");
    // Switched off before the collider and controller are added, so neither starts running on her.
    realGirl->SetActive(false);
    realGirl->AddComponent<CapsuleCollider>();
    realGirl->AddComponent<GirlAnimController>();
    // The lookup must return this girl and not the fixture's, or the volume would not recognise
    // the one that enters; the assert below guards that.
    manager->SetCharacter(game::CharacterId::Girl, realGirl);
    ASSERT_EQ(CharacterLookup::GetCharacterObject(game::CharacterId::Girl), realGirl);
    // The crate pass comes first and each pass makes its own systems and volume, so a stopped
    // system from the first pass cannot satisfy the second.
    for (const bool byGirl : {false, true}) {
        SCOPED_TRACE(byGirl ? "the girl enters" : "a crate enters");
        std::vector<Ref<CauseAndEffectSystem>> systems;
        for (const char* name : {"Logic A", "Logic B"}) {
            systems.push_back(GameObject::Create(name)->AddComponent<CauseAndEffectSystem>());
            systems.back()->SetRunning(true);
        }
        // Puts the fox under a state lock. A crate must leave him locked in kAnimatedWaitState;
        // the girl must bring him back to kFreeState, unlocked.
        foxAI->ForceState(3);
        ASSERT_TRUE(foxAI->IsStateLocked());
        const Ref<GameObject> crate = GameObject::Create("Crate");
        crate->AddComponent<BoxCollider>();
        const Ref<CauseAndEffectSystemEnterTrigger> volume = MakeVolume<CauseAndEffectSystemEnterTrigger>("Stop");
        volume->OnTriggerEnter(ColliderOf(byGirl ? realGirl : crate));
        for (const Ref<CauseAndEffectSystem>& s : systems) EXPECT_FALSE(s->IsRunning());
        EXPECT_EQ(foxAI->IsStateLocked(), !byGirl);
        EXPECT_EQ(foxAI->CurrentStateId(), byGirl ? CompanionAI::kFreeState : CompanionAI::kAnimatedWaitState);
        // The crate pass ends with the fox still locked, so he is released here before the next
        // pass forces him again.
        foxAI->ResumeDefaultState();
    }
}

// The engine's order in a physics step: every fixed step first, then the trigger messages.
class OccupancyTest : public FlagControlTest {
protected:
    void SetUp() override {
        FlagControlTest::SetUp();
        a = MakeVolume<OccupancyGroupTrigger>("Plate A");
        b = MakeVolume<OccupancyGroupTrigger>("Plate B");
        // Occupants are kept track of just on volumes with this switch on, and these tests depend
        // on both plates counting.
        a->trackOccupants = b->trackOccupants = true;
        // Each plate holds its own list of partners, so the link is made in both directions; with
        // one direction, one plate would not know of the other's occupants.
        a->linkedVolumes.push_back(b);
        b->linkedVolumes.push_back(a);
    }
    // One physics step with the given characters staying on each plate.
    void PhysicsStep(std::initializer_list<Ref<GameObject>> onA, std::initializer_list<Ref<GameObject>> onB) {
        // Both plates take their fixed step before either hears a stay. Sending A's stays before
        // B's fixed step would test an order the engine does not produce. With empty lists this is
        // two bare fixed steps, which is how a test lets time pass without anyone staying.
        a->FixedUpdate();
        b->FixedUpdate();
        for (const Ref<GameObject>& go : onA) a->OnTriggerStay(ColliderOf(go));
        for (const Ref<GameObject>& go : onB) b->OnTriggerStay(ColliderOf(go));
    }
    // Both companions must be waiting; one alone counts as neither forced nor released.
    bool Forced() const {
        return girlAI->IsInState(CompanionAI::kAnimatedWaitState) && foxAI->IsInState(CompanionAI::kAnimatedWaitState);
    }
    // The free state is not enough: a companion still under a state lock would not act on its own,
    // so the locks must be gone too.
    bool Released() const {
        return girlAI->IsInState(CompanionAI::kFreeState) && foxAI->IsInState(CompanionAI::kFreeState) &&
               !girlAI->IsStateLocked() && !foxAI->IsStateLocked();
    }
    Ref<OccupancyGroupTrigger> a;
    Ref<OccupancyGroupTrigger> b;
};

TEST_F(OccupancyTest, SplitAcrossThePlatesBothStayForcedAndJoiningReleasesThem) {
    a->OnTriggerEnter(ColliderOf(girl.go));
    b->OnTriggerEnter(ColliderOf(fox.go));
    ASSERT_TRUE(Forced());
    for (int step = 0; step < 3; ++step) {
        PhysicsStep({girl.go}, {fox.go});
        EXPECT_TRUE(Forced()) << "step " << step << ": whichever plate steps first, the other still counts";
    }
    // The fox changes plates with an exit and an enter but no fixed step between them, so both
    // remain forced until the next step finds them together on A.
    b->OnTriggerExit(ColliderOf(fox.go));
    a->OnTriggerEnter(ColliderOf(fox.go));
    EXPECT_TRUE(Forced());
    PhysicsStep({girl.go, fox.go}, {});
    EXPECT_TRUE(Released());
}

TEST_F(OccupancyTest, AloneOnAPlateWithTheOtherOutsideTheGroupReleasesAtOnce) {
    // A single entry forces both companions, including the fox, who touches no plate.
    a->OnTriggerEnter(ColliderOf(girl.go));
    ASSERT_TRUE(Forced());
    PhysicsStep({girl.go}, {});
    EXPECT_TRUE(Released());
}

TEST_F(OccupancyTest, TheFirstFrameWithTheGroupEmptyResumesTheWaitingCompanions) {
    a->OnTriggerEnter(ColliderOf(girl.go));
    b->OnTriggerEnter(ColliderOf(fox.go));
    PhysicsStep({girl.go}, {fox.go});
    // Update with someone still counted must change nothing; the same call after both exits is the
    // one that releases.
    a->Update();
    EXPECT_TRUE(Forced()) << "nothing while anyone is counted";
    a->OnTriggerExit(ColliderOf(girl.go));
    b->OnTriggerExit(ColliderOf(fox.go));
    // Just A is updated, and that is enough to free both companions, although the fox had been
    // standing on B.
    a->Update();
    EXPECT_TRUE(Released());
    EXPECT_FALSE(a->get_GroupEntered());
    // Characters that left without a stay are forgotten after the next step.
    b->OnTriggerEnter(ColliderOf(fox.go));
    // No exit message is sent for the fox. The first bare step after the entry still counts him,
    // the second drops him.
    PhysicsStep({}, {});
    EXPECT_TRUE(b->Contains(fox.go)) << "the step after the entry still counts it";
    PhysicsStep({}, {});
    EXPECT_FALSE(b->Contains(fox.go));
}

}  // namespace

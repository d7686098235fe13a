// The volumes that hand entries to the level logic: the checkpoint volume (its two arrivals, the
// repeat of the volume that fired last), the system volume, the event relay (characters and zone
// leavers), the enter-only volume and the camera-hook volume.
#include "game/triggers/LevelLogicTriggers.h"

#include <gtest/gtest.h>

#include "../state/CheckpointFixture.h"
#include "engine/object/Debug.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/props/EventReactiveProp.h"
#include "game/presentation/camera/CameraHook.h"
#include "game/triggers/ActivationHook.h"

namespace {

using namespace game;
using checkpointtest::CheckpointLevelTest;

// Stands in for a linked target: it implements the hook interface as a component and counts its
// activations, so a test can tell one call from two.
class CountingHook : public MonoBehaviour, public IActivationHook {
    ENGINE_COMPONENT(CountingHook, MonoBehaviour)
public:
    void ActivateHook() override { ++calls; }
    int calls = 0;
};

// Volumes are driven by calling their enter and exit handlers with a collider. The frame is
// stepped just where a test is about what a volume notices by itself.
class LevelLogicTriggerTest : public CheckpointLevelTest {
protected:
    // A plain box on no special layer (every kExcludeLayer volume lets it in).
    static Ref<GameObject> MakeBox(const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        // Boxes are parked far from the volumes, which stay at the origin, so physics adds no
        // entries to those the tests make by hand. The kinematic body keeps a box from falling.
        go->transform()->set_position(Vector3(-50, 0, 0));
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go;
    }
    template <class T>
    static Ref<T> MakeOpenVolume(const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        // The object is inactive while it is put together, so the volume wakes at SetActive(true),
        // with its trigger collider and options already in place. Values a test sets on the
        // returned volume come after that.
        go->SetActive(false);
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<T> volume = go->AddComponent<T>();
        volume->options = TriggerBase::kExcludeLayer;
        go->SetActive(true);
        return volume;
    }
};

TEST_F(LevelLogicTriggerTest, TheCheckpointIsActivatedWhenTheSecondRequiredCharacterArrives) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Bridge", 1);
    const Ref<CheckpointTrigger> volume = AddVolume(checkpoint);
    // The girl comes and goes before the fox arrives. Her recorded arrival has to outlast her
    // exit, because the fox's entry below completes the pair while she is no longer inside.
    volume->OnTriggerEnter(ColliderOf(girl.go));
    volume->OnTriggerExit(ColliderOf(girl.go));
    EXPECT_TRUE(volume->get_GirlEntered()) << "the arrival is not forgotten on leaving";
    EXPECT_FALSE(volume->get_Fired());
    EXPECT_TRUE(reached.empty());
    volume->OnTriggerEnter(ColliderOf(fox.go));
    EXPECT_TRUE(volume->get_Fired());
    EXPECT_TRUE(CheckpointTrigger::get_LastFired() == volume);
    // Comparing the whole list shows that the checkpoint was reached exactly once, which a check
    // for the name alone would not.
    EXPECT_EQ(reached, std::vector<std::string>{"Bridge"});
    EXPECT_TRUE(Checkpoint::GetCurrent() == checkpoint);
}

TEST_F(LevelLogicTriggerTest, WithoutRequirementsAnyAcceptedObjectActivatesAtOnce) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Plate", 1);
    const Ref<CheckpointTrigger> volume = AddVolume(checkpoint);
    volume->options = TriggerBase::kExcludeLayer;
    // The crate is neither the girl nor the fox, so with both requirements cleared its entry must
    // be enough by itself.
    volume->requireGirl = volume->requireFox = false;
    volume->OnTriggerEnter(ColliderOf(MakeBox("Crate")));
    EXPECT_EQ(reached, std::vector<std::string>{"Plate"});
}

TEST_F(LevelLogicTriggerTest, OnlyAnImmediateRepeatOfTheVolumeThatFiredLastIsSkipped) {
    const Ref<Checkpoint> a = MakeCheckpoint("A", 1);
    const Ref<Checkpoint> b = MakeCheckpoint("B", 2);
    const Ref<CheckpointTrigger> volumeA = AddVolume(a);
    const Ref<CheckpointTrigger> volumeB = AddVolume(b);
    // Dropping the fox requirement lets each entry of the girl complete a volume, so the sequence
    // below depends on the repeat rule alone.
    for (const Ref<CheckpointTrigger>& v : {volumeA, volumeB}) v->requireFox = false;
    // The entries run A, A, B, A, B, B. The second A and the last B follow their own firing
    // directly and are skipped, which leaves A, B, A, B. A fires again after B because just the
    // latest volume is remembered, not every one that has fired.
    for (const Ref<CheckpointTrigger>& v : {volumeA, volumeA, volumeB, volumeA, volumeB, volumeB})
        v->OnTriggerEnter(ColliderOf(girl.go));
    EXPECT_EQ(reached, (std::vector<std::string>{"A", "B", "A", "B"}));
    // Without ignoreRepeat every entry activates.
    volumeB->ignoreRepeat = false;
    // B was also the last to fire, so this entry would be skipped under the rule above. With
    // ignoreRepeat off it raises the count from 4 to 5.
    volumeB->OnTriggerEnter(ColliderOf(girl.go));
    EXPECT_EQ(reached.size(), 5u);
}

TEST_F(LevelLogicTriggerTest, AVolumeWithoutACheckpointOnlyRecordsThatItFired) {
    const Ref<CheckpointTrigger> volume = MakeOpenVolume<CheckpointTrigger>("Empty");
    volume->requireGirl = volume->requireFox = false;
    volume->OnTriggerEnter(ColliderOf(MakeBox("Crate")));
    EXPECT_TRUE(volume->get_Fired());
    // The last-fired volume is shared by all checkpoint volumes, and one without a checkpoint
    // takes that place as well, even though nothing is reached.
    EXPECT_TRUE(CheckpointTrigger::get_LastFired() == volume);
    EXPECT_TRUE(reached.empty());
}

TEST_F(LevelLogicTriggerTest, TheSystemVolumeStartsItsSystemAndStopsItOnExitWhenAsked) {
    const Ref<CauseAndEffectSystem> system = GameObject::Create("Logic")->AddComponent<CauseAndEffectSystem>();
    const Ref<CauseAndEffectSystemTrigger> volume = MakeOpenVolume<CauseAndEffectSystemTrigger>("Start");
    const Ref<Collider> crate = ColliderOf(MakeBox("Crate"));
    volume->OnTriggerEnter(crate);  // without a system: nothing
    volume->system = system;
    volume->OnTriggerEnter(crate);
    EXPECT_TRUE(system->IsRunning());
    volume->stopOnExit = false;
    volume->OnTriggerExit(crate);
    EXPECT_TRUE(system->IsRunning());
    volume->stopOnExit = true;
    volume->OnTriggerExit(crate);
    EXPECT_FALSE(system->IsRunning());
    // The recorded cause ties the stop to the volume's exit, so a system that had ended for
    // another reason would not pass.
    EXPECT_EQ(system->GetRunStateCause(), CauseAndEffectSystemTrigger::kExitControlCode);
}

TEST_F(LevelLogicTriggerTest, TheRelayReportsPropsButNoCharactersAndAZoneLeaverOnceOnTheNextFrame) {
    const Ref<TriggerEventRelay> relay = MakeOpenVolume<TriggerEventRelay>("Relay");
    // Occupant tracking must be on by default: the second half of this test relies on it to notice
    // a prop that goes away without an exit call.
    EXPECT_TRUE(relay->trackOccupants);
    std::vector<std::pair<std::string, int>> seen;
    // Each report is kept as a name and the Entered value, 1 for an entry and 0 for an exit. The
    // "?" covers a report that carries no object.
    relay->Triggered += [&](TriggerBase*, TriggerEventArgs* args) {
        seen.emplace_back(args->Other ? args->Other->name() : std::string("?"), args->Entered);
    };
    const Ref<GameObject> walker = MakeBox("Walker");
    walker->SetActive(false);  // a character that never wakes: only its kind counts here
    walker->AddComponent<CharacterAnimBase>();
    const Ref<GameObject> ignored = MakeBox("Ignored");
    relay->ignoredObjects.push_back(ignored->transform());
    const Ref<GameObject> prop = MakeBox("Prop");
    const Ref<GameObject> reactive = MakeBox("Reactive");
    reactive->AddComponent<EventReactiveProp>();
    // Four objects enter but two are reported: the walker is dropped for its character component
    // and Ignored for being on the list.
    for (const Ref<GameObject>& go : {walker, ignored, prop, reactive}) relay->OnTriggerEnter(ColliderOf(go));
    relay->OnTriggerExit(ColliderOf(reactive));  // it removes itself: no exit
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Prop", 1}, {"Reactive", 1}}));
    // Reactive is still counted beside Prop, so its exit call above was passed over entirely: no
    // report was made and the occupant was not removed.
    EXPECT_EQ(relay->OccupantCount(), 2);

    seen.clear();
    // No exit handler is called for the deactivated prop. The relay has to find out during the
    // step that its occupant is no longer active, and then report it with Entered 0.
    prop->SetActive(false);  // gone with its zone
    Step();
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Prop", 0}}));
    EXPECT_FALSE(relay->IsOccupant(prop));
    Step(3);
    EXPECT_EQ(seen.size(), 1u) << "once";
}

TEST_F(LevelLogicTriggerTest, TheRelaySurvivesDestroyedOccupantsAndListenersThatDestroyOthers) {
    const Ref<TriggerEventRelay> relay = MakeOpenVolume<TriggerEventRelay>("Relay");
    const Ref<GameObject> a = MakeBox("A");
    const Ref<GameObject> b = MakeBox("B");
    const Ref<GameObject> c = MakeBox("C");
    for (const Ref<GameObject>& go : {a, b, c}) relay->OnTriggerEnter(ColliderOf(go));
    int exits = 0;
    // The newest leaver is reported first; its listener destroys the other leaver meanwhile.
    relay->Triggered += [&](TriggerBase*, TriggerEventArgs* args) {
        if (args->Entered != 0) return;
        ++exits;
        // A is still active and inside when the first exit is reported, so destroying it takes
        // away an occupant while the relay is still working through the leavers. The check on a is
        // needed because the listener runs a second time, when A is already gone.
        if (a) Object::DestroyImmediate(Ref<Object>(a));  // gone without an exit of its own
    };
    b->SetActive(false);
    c->SetActive(false);
    Step();
    // The two reports belong to B and C. A disappears without one, yet the occupant count must
    // still come down to 0.
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(relay->OccupantCount(), 0);
    // An exception thrown inside a frame ends up in the log and need not reach the test, so the
    // log is what shows that the step went through.
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(LevelLogicTriggerTest, TheEnterOnlyVolumeCallsItsHookAndTheCameraVolumeOnlyOnce) {
    const Ref<EnterOnlyTrigger> enter = MakeOpenVolume<EnterOnlyTrigger>("Enter");
    const Ref<Collider> crate = ColliderOf(MakeBox("Crate"));
    enter->OnTriggerEnter(crate);  // nothing linked
    const Ref<CountingHook> hook = GameObject::Create("Hook")->AddComponent<CountingHook>();
    enter->linkedTarget = hook;
    enter->OnTriggerEnter(crate);
    enter->OnTriggerEnter(crate);
    // Two entries give two calls: this volume has no once-only rule, unlike the camera volume
    // below.
    EXPECT_EQ(hook->calls, 2);
    enter->linkedTarget = GameObject::Create("Plain")->AddComponent<CameraHook>();
    enter->OnTriggerEnter(crate);  // a camera hook is an activation hook too

    const Ref<CameraHookTrigger> camera = MakeOpenVolume<CameraHookTrigger>("Camera");
    camera->OnTriggerEnter(crate);
    // An entry without a hook must not use up the single firing, or the hook assigned next would
    // never be reached.
    EXPECT_FALSE(camera->get_Fired()) << "no hook: nothing fired";
    camera->hookTarget = GameObject::Create("Shot")->AddComponent<CameraHook>();
    int entries = 0;
    // Triggered is raised by the base handler, so this counter shows whether a later entry got as
    // far as that handler at all.
    camera->Triggered += [&](TriggerBase*, TriggerEventArgs*) { ++entries; };
    camera->OnTriggerEnter(crate);
    camera->OnTriggerEnter(crate);
    EXPECT_TRUE(camera->get_Fired());
    EXPECT_EQ(entries, 1) << "once fired, not even the base handler runs";
    camera->fireOnce = false;
    // The volume already counts as fired, but with fireOnce off that no longer blocks it, and the
    // counter goes from 1 to 2.
    camera->OnTriggerEnter(crate);
    EXPECT_EQ(entries, 2);
}

}  // namespace

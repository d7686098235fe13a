// The trigger volume base: the occupants it keeps while it tracks them, the character filter of
// its option bits, the hooks it hands its subclasses, the disable path, the bounds queries and
// the target kept by its unique id.
#include "game/triggers/TriggerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/CheckpointRestoreClone.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// Checks the shared trigger volume from its entry filter to its disable path, its bounds
// arithmetic and its target lookup. Volumes from MakeVolume are driven by moving small boxes in
// and out and stepping, so the physics messages pass through the base itself. Listeners and
// overridden hooks write to logs, and the tests compare the order of the lines. The fixtures that
// need the excluded layer give its name to this layer number and reset the names when they end,
// because layer names outlive a test's objects.
constexpr int kVolumeLayer = 12;

// A volume whose list a test fills directly.
class ListedVolume : public TriggerBase {
    ENGINE_COMPONENT(ListedVolume, TriggerBase)
public:
    // Bypasses the filter, the physics and any check for duplicates, so the linked-volume counts
    // depend on nothing but what the test put in.
    void Put(const Ref<GameObject>& o) { occupants.push_back(o); }
};

// A small kinematic box that the test moves.
Ref<GameObject> MakeBox(const std::string& name, const Vector3& at) {
    const Ref<GameObject> go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    // Trigger messages need a rigidbody on one side of the pair; kinematic, it neither falls nor
    // is pushed, and stays where the test puts it.
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
    return go;
}

// A box volume at the origin (2 x 2 x 2) with these options.
template <class T = TriggerBase>
Ref<T> MakeVolume(bool track, int options = TriggerBase::kExcludeLayer) {
    const Ref<GameObject> go = GameObject::Create("Volume");
    // Kept inactive until shape, options and tracking are set, because waking is when the volume
    // makes the collider of its shape. The size therefore has to wait until after SetActive(true):
    // before that get_Collider has no box to give.
    go->SetActive(false);
    const Ref<T> volume = go->AddComponent<T>();
    volume->shape = TriggerBase::kBox;
    volume->options = options;
    volume->trackOccupants = track;
    go->SetActive(true);
    volume->get_Collider().template As<BoxCollider>()->set_size(Vector3(2, 2, 2));
    return volume;
}

class TriggerOccupantsTest : public testsupport::EngineTest {};

TEST_F(TriggerOccupantsTest, ATrackingVolumeListsWhatIsInsideOnceInOrderOfArrival) {
    const Ref<TriggerBase> volume = MakeVolume(true);
    const Ref<GameObject> a = MakeBox("A", Vector3(5, 0, 0));
    const Ref<GameObject> b = MakeBox("B", Vector3(6, 0, 0));
    Step(2);
    EXPECT_FALSE(volume->IsOccupant(a));
    b->transform()->set_position(Vector3(0.1f, 0, 0));
    Step(2);
    a->transform()->set_position(Vector3(-0.1f, 0, 0));
    Step(5);  // staying adds nothing twice
    ASSERT_EQ(volume->OccupantCount(), 2);
    EXPECT_TRUE(volume->get_Occupants()[0].SameHandle(b));
    EXPECT_TRUE(volume->IsOccupant(a));
    EXPECT_TRUE(volume->Contains(b));

    b->transform()->set_position(Vector3(6, 0, 0));
    Step(2);
    EXPECT_FALSE(volume->IsOccupant(b));
    EXPECT_EQ(volume->OccupantCount(), 1);

    // A destroyed occupant leaves the list only when asked.
    Object::Destroy(a);
    Step();
    volume->RemoveDestroyedOccupants();
    EXPECT_EQ(volume->OccupantCount(), 0);
}

TEST_F(TriggerOccupantsTest, AVolumeThatDoesNotTrackHasNoOccupants) {
    const Ref<TriggerBase> volume = MakeVolume(false);
    int entries = 0;
    // Entered is 1 for an entry and 0 for an exit, so the sum counts entries alone.
    volume->Triggered += [&](TriggerBase*, TriggerEventArgs* args) { entries += args->Entered; };
    const Ref<GameObject> a = MakeBox("A", Vector3(5, 0, 0));
    Step(2);
    a->transform()->set_position(Vector3::zero);
    Step(2);
    EXPECT_EQ(entries, 1) << "the entry is still reported";
    EXPECT_FALSE(volume->IsOccupant(a));
    EXPECT_EQ(volume->OccupantCount(), 0);
}

// Linked volumes add their occupants while this one tracks; a missing one is skipped.
TEST_F(TriggerOccupantsTest, LinkedVolumesCountTogetherAndAMissingOneIsSkipped) {
    auto make = [](const char* name, bool track) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<ListedVolume> v = go->AddComponent<ListedVolume>();
        v->trackOccupants = track;
        return v;
    };
    const Ref<ListedVolume> main = make("Main", true);
    const Ref<ListedVolume> second = make("Second", false);
    const Ref<ListedVolume> gone = make("Gone", true);
    const Ref<ListedVolume> third = make("Third", true);
    const Ref<GameObject> a = GameObject::Create("a"), b = GameObject::Create("b"), c = GameObject::Create("c");
    main->Put(a);
    second->Put(b);
    second->Put(c);
    third->Put(c);
    main->linkedVolumes = {second, gone, Ref<TriggerBase>(), third};
    // Leaves a dead handle in the linked list, next to the entry that was null from the start, so
    // both ways of missing are covered.
    Object::DestroyImmediate(gone->gameObject());

    // Object c sits in the second and the third volume and is counted twice: the sum is of list
    // lengths, not of distinct objects.
    EXPECT_EQ(main->GetOccupantCountWithLinked(), 4) << "1 + 2 + 1; the counts do not ask the linked tracking";
    EXPECT_TRUE(main->ContainsWithLinked(a));
    EXPECT_TRUE(main->ContainsWithLinked(c)) << "in the third volume";
    EXPECT_FALSE(main->ContainsWithLinked(b)) << "the second volume does not track";
    // Turning tracking off does not empty the list: a is still in it and makes up the count of 1,
    // yet both membership queries answer false.
    main->trackOccupants = false;
    EXPECT_EQ(main->GetOccupantCountWithLinked(), 1) << "without tracking only its own list";
    EXPECT_FALSE(main->ContainsWithLinked(a));
    EXPECT_FALSE(main->Contains(a));
}

// A shift by 32 or more, or by a negative count, is undefined in C++, so the bit number has to be
// reduced to its low five bits first. Bit 35 becomes 3 and finds 0x8, bit 32 becomes 0, and bit -1
// becomes 31, the sign bit.
TEST(TriggerFlagsTest, HasFlagTestsTheBitModulo32) {
    struct Case {
        int mask, bit;
        bool set;
    };
    for (const Case& c : {Case{0x8, 3, true}, Case{0x8, 35, true}, Case{0x8, 4, false}, Case{0x1, 32, true},
                          Case{int(0x80000000u), 31, true}, Case{int(0x80000000u), -1, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.mask) + " bit " + std::to_string(c.bit));
        EXPECT_EQ(TriggerBase::HasFlag(c.mask, c.bit), c.set);
    }
}

// ---- the filter -----------------------------------------------------------------------------

// A root with the girl (5) and the fox (6, on the volumes' own layer) and one object of each
// kind the option bits look for.
class TriggerFilterTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The filter finds the excluded layer by this name, so it has to be set before a test
        // filters anything.
        Layers::SetName(kVolumeLayer, TriggerBase::kExcludedLayerName);
        MakeRoot();
        const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = gametest::MakeGirlObject("Girl");
        fox = GameObject::Create("Fox");
        fox->set_layer(kVolumeLayer);
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
        // Guards the table below: if the lookup did not know the characters, the rows that expect
        // a refusal would pass for the wrong reason.
        ASSERT_TRUE(CharacterLookup::GetCharacterObject(CharacterId::Fox) == fox);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        Layers::ResetForTests();
    }
    Ref<GameObject> With(const char* name, const std::function<void(const Ref<GameObject>&)>& add) {
        const Ref<GameObject> go = GameObject::Create(name);
        add(go);
        return go;
    }

    Ref<GameObject> girl, fox;
};

TEST_F(TriggerFilterTest, AnObjectPassesWhenOneSetOptionMatchesIt) {
    using O = TriggerOptions;
    const Ref<GameObject> plain = GameObject::Create("Plain");
    const Ref<GameObject> onVolumeLayer = With("On the volume layer", [](auto& go) { go->set_layer(kVolumeLayer); });
    // The lambda's parameter is auto, which makes go a dependent type; without the word template
    // the angle bracket would be read as less-than.
    const Ref<GameObject> animal = With("Animal", [](auto& go) { go->template AddComponent<AnimalAI>(); });
    const Ref<GameObject> seeker = With("Seeker", [](auto& go) { go->template AddComponent<NodeSeekerAI>(); });
    const Ref<GameObject> companion = With("Companion", [](auto& go) { go->template AddComponent<CompanionAI>(); });
    const Ref<GameObject> listener = With("Ears", [](auto& go) { go->template AddComponent<AudioListener>(); });
    const Ref<GameObject> mover = With("Mover", [](auto& go) { go->template AddComponent<VolumeDrivenMover>(); });
    const Ref<GameObject> dragged = With("Dragged", [](auto& go) { go->template AddComponent<HeightDragBody>(); });
    const Ref<GameObject> targetObject = GameObject::Create("Target");

    struct Case {
        const char* what;
        int options;
        Ref<GameObject> subject;
        bool passes;
    };
    // Acceptance bits add up, one match is enough, but ExcludeLayer overrules them: with it set,
    // plain passes beside AcceptGirl though it is not the girl, and the fox fails beside AcceptFox
    // because it stands on layer 12.
    const std::vector<Case> cases = {
        {"no bit lets nothing pass", 0, girl, false},
        {"no bit lets nothing pass", 0, plain, false},
        {"the girl", O::AcceptGirl, girl, true},
        {"the girl option refuses the fox", O::AcceptGirl, fox, false},
        {"the fox", O::AcceptFox, fox, true},
        {"the characters' bits refuse others", O::AcceptGirl | O::AcceptFox, plain, false},
        {"ExcludeLayer alone decides: off the layer", O::ExcludeLayer | O::AcceptGirl, plain, true},
        {"ExcludeLayer alone decides: the fox on the layer", O::ExcludeLayer | O::AcceptFox, fox, false},
        {"ExcludeLayer alone decides: anything on the layer", O::ExcludeLayer, onVolumeLayer, false},
        {"an AI of the kind", O::AcceptAnimalAI, animal, true},
        {"any AI passes the base bit", O::AcceptBaseAI, animal, true},
        {"an AI of another kind", O::AcceptNodeSeekerAI, animal, false},
        {"the node seeker", O::AcceptNodeSeekerAI, seeker, true},
        {"the companion", O::AcceptCompanionAI, companion, true},
        {"the audio listener", O::AcceptAudioListener, listener, true},
        {"a flow-volume listener", O::AcceptVolumeListener, mover, true},
        {"the drag body", O::AcceptDragBody, dragged, true},
        {"the drag bit refuses a mover", O::AcceptDragBody, mover, false},
        {"the unused bit 0x100", 0x100, plain, false},
        {"the target once taken", O::AcceptTarget, targetObject, true},
        {"the target bit refuses others", O::AcceptTarget, plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new volume for each row, because a volume keeps the target it has once taken. Tracking
        // is off, as FilterGameObject is asked directly and no object needs to enter.
        const Ref<TriggerBase> volume = MakeVolume(false, c.options);
        volume->target = targetObject->transform();
        Step();  // the volume's update takes the target
        EXPECT_EQ(volume->FilterGameObject(c.subject), c.passes);
        Object::DestroyImmediate(volume->gameObject());
    }
}

TEST_F(TriggerFilterTest, TheTargetIsTakenOnceWhileTheTargetBitIsSet) {
    const Ref<GameObject> first = GameObject::Create("First"), second = GameObject::Create("Second");
    const Ref<TriggerBase> volume = MakeVolume(false, 0);
    volume->target = first->transform();
    Step();
    EXPECT_FALSE(volume->get_CachedTarget()) << "not taken without the bit";
    // The update goes on looking for the target until it has one, so setting the bit late still
    // works; from then on the cached transform decides and the public field is no longer read.
    volume->options = TriggerOptions::AcceptTarget;
    Step();
    EXPECT_TRUE(volume->get_CachedTarget() == first->transform());
    volume->target = second->transform();
    Step();
    EXPECT_TRUE(volume->FilterGameObject(first)) << "a later change of the target is not seen";
    EXPECT_FALSE(volume->FilterGameObject(second));
    EXPECT_FALSE(volume->FilterGameObject(Ref<GameObject>()));
}

// A refused object is refused for good: the volume drops out of its physics traffic.
TEST_F(TriggerFilterTest, ARefusedObjectIsIgnoredFromThenOn) {
    const Ref<TriggerBase> volume = MakeVolume(true, 0);
    int reports = 0;
    volume->Triggered += [&](TriggerBase*, TriggerEventArgs*) { ++reports; };
    const Ref<GameObject> box = MakeBox("Box", Vector3(5, 0, 0));
    Step(2);
    box->transform()->set_position(Vector3::zero);
    Step(4);
    EXPECT_TRUE(volume->get_Rejected());
    EXPECT_EQ(volume->OccupantCount(), 0);
    // The ignored pair is what makes the refusal last: the engine sends no more messages for these
    // two colliders, so the filter is not asked again even after the options change.
    EXPECT_TRUE(Physics::GetIgnoreCollision(box->GetComponent<Collider>(), volume->get_Collider()));
    // Letting everything through later does not bring it back, out and in again.
    volume->options = TriggerOptions::ExcludeLayer;
    box->transform()->set_position(Vector3(5, 0, 0));
    Step(2);
    box->transform()->set_position(Vector3::zero);
    Step(2);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(volume->OccupantCount(), 0);

    // An object switched off in its zone is refused but not ignored.
    const Ref<GameObject> hidden = MakeBox("Hidden", Vector3(5, 0, 0));
    hidden->SetActive(false);
    volume->options = 0;
    // Called by hand, since an inactive object gets no trigger messages. With the pair left alone,
    // the object can still be considered once it is switched on again.
    volume->IgnoreRejected(hidden->GetComponent<Collider>());
    EXPECT_FALSE(Physics::GetIgnoreCollision(hidden->GetComponent<Collider>(), volume->get_Collider()));
}

// Accepted on entry, refused on exit (its layer changed meanwhile): it stays listed, its exit is
// not reported, and the pair is ignored from then on.
TEST_F(TriggerFilterTest, AnExitTheFilterRefusesKeepsTheObjectListed) {
    const Ref<TriggerBase> volume = MakeVolume(true, TriggerOptions::ExcludeLayer);
    std::vector<int> reports;
    volume->Triggered += [&](TriggerBase*, TriggerEventArgs* args) { reports.push_back(args->Entered); };
    const Ref<GameObject> box = MakeBox("Box", Vector3(5, 0, 0));
    Step(2);
    box->transform()->set_position(Vector3::zero);
    Step(2);
    ASSERT_TRUE(volume->Contains(box));
    // Entry and exit ask the filter, a stay of a listed object does not, so moving the box to the
    // excluded layer goes unnoticed until it leaves.
    box->set_layer(kVolumeLayer);
    Step(3);
    EXPECT_TRUE(volume->Contains(box)) << "staying, it is still accepted";
    EXPECT_FALSE(volume->get_Rejected());
    box->transform()->set_position(Vector3(5, 0, 0));
    Step(2);
    EXPECT_TRUE(volume->get_Rejected());
    // A listed object need not be inside: the box is at x 5 here, and the ignored pair means no
    // later exit will clear it.
    EXPECT_TRUE(volume->Contains(box)) << "the refused exit keeps it listed";
    EXPECT_EQ(reports, std::vector<int>{1}) << "no exit reported";
    EXPECT_TRUE(Physics::GetIgnoreCollision(box->GetComponent<Collider>(), volume->get_Collider()));
}

// ---- disabling ------------------------------------------------------------------------------

// A tracking volume that A, then B entered; disabling it logs the exits it reports. With
// `destroyFirst` the exit of B destroys A.
void DisableWithTwoOccupants(const std::function<void(int)>& step, bool destroyFirst, std::vector<std::string>& log) {
    const Ref<TriggerBase> volume = MakeVolume(true, TriggerOptions::ExcludeLayer);
    const Ref<GameObject> a = MakeBox("A", Vector3(5, 0, 0));
    const Ref<GameObject> b = MakeBox("B", Vector3(6, 0, 0));
    step(3);
    a->transform()->set_position(Vector3(0.2f, 0, 0));
    step(3);
    // B moves only after A has been taken in, which fixes the arrival order that the expected
    // exits reverse.
    b->transform()->set_position(Vector3(-0.2f, 0, 0));
    step(3);
    ASSERT_EQ(volume->OccupantCount(), 2);
    ASSERT_TRUE(volume->get_Occupants()[0] == a);
    // The handle a is captured by copy and tested before use, since A may be gone by the time a
    // later exit comes. Entries are skipped: only exits belong in the log.
    volume->Triggered += [&log, a, destroyFirst](TriggerBase*, TriggerEventArgs* args) {
        if (args->Entered != 0) return;
        log.push_back("exit " + args->Other->gameObject()->name());
        if (destroyFirst && a) Object::DestroyImmediate(a);
    };
    volume->set_enabled(false);
    // No step in between: the exits run inside set_enabled, and the list is empty when it returns.
    EXPECT_EQ(volume->OccupantCount(), 0);
    Object::DestroyImmediate(volume->gameObject());
    for (const Ref<GameObject>& g : {a, b})
        if (g) Object::DestroyImmediate(g);
}

// Disabling a volume with two occupants: event 46, then the two exits, the later arrival first,
// then an empty list; also when an exit handler destroys the other occupant.
TEST_F(TriggerFilterTest, DisablingMakesEveryOccupantLeaveTheLaterArrivalFirst) {
    std::vector<std::string> log;
    // The bus event goes into the same log as the exits, which is what lets the test see that it
    // comes before them. The listener stays on for both runs.
    testsupport::Bus()->AddListener(
        GameEventHandler([&](GameEventId e, Ref<GameObject> sender, GameEventArgs*) {
            log.push_back(std::to_string(int(e)) + " " + (sender ? sender->name() : std::string("-")));
        }),
        GameEventId::TriggerSender);
    const auto step = [this](int n) { Step(n); };
    DisableWithTwoOccupants(step, false, log);
    EXPECT_EQ(log, (std::vector<std::string>{"46 Volume", "exit B", "exit A"}));
    log.clear();
    // B leaves first and its handler destroys A while the disable path is still working through
    // the list; A then has no collider to report and gets no exit line.
    DisableWithTwoOccupants(step, true, log);
    EXPECT_EQ(log, (std::vector<std::string>{"46 Volume", "exit B"})) << "the destroyed occupant is skipped";
}

// This fixture sets up no event bus, so the log lacks the event line; the exits do not depend on
// it and keep their order.
TEST_F(TriggerOccupantsTest, WithoutTheEventBusTheOccupantsStillLeave) {
    std::vector<std::string> log;
    DisableWithTwoOccupants([this](int n) { Step(n); }, false, log);
    EXPECT_EQ(log, (std::vector<std::string>{"exit B", "exit A"}));
}

// ---- the subclass's hooks --------------------------------------------------------------------

// A volume that logs the hooks the base calls ("enter Box", "refused exit Box", ...; an accepted
// entry also says whether the base had listed the object already), and may act from inside one.
class HookedVolume : public TriggerBase {
    ENGINE_COMPONENT(HookedVolume, TriggerBase)
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& hook, HookedVolume& volume, const Ref<Collider>& collider)> act;

protected:
    void OnAcceptedEnter(const Ref<Collider>& c) override {
        // Asks the base while the hook is running, so the log shows that the object is listed
        // before the subclass hears of it, and not only afterwards.
        Note(Contains(c->gameObject()) ? "enter (listed)" : "enter", c);
    }
    void OnAcceptedStay(const Ref<Collider>& c) override { Note("stay", c); }
    void OnAcceptedExit(const Ref<Collider>& c) override { Note("exit", c); }
    void OnRefusedEnter(const Ref<Collider>& c) override { Note("refused enter", c); }
    void OnRefusedStay(const Ref<Collider>& c) override { Note("refused stay", c); }
    void OnRefusedExit(const Ref<Collider>& c) override { Note("refused exit", c); }

private:
    void Note(const std::string& hook, const Ref<Collider>& c) {
        // Logged before the action runs, because the action may destroy the volume: after it, no
        // member may be touched.
        if (log != nullptr) log->push_back(hook + " " + (c ? c->gameObject()->name() : std::string("-")));
        // A copy: the action may destroy this volume, and the function with it.
        const auto action = act;
        if (action) action(hook, *this, c);
    }
};

// Repeated stays logged once, so that a log does not depend on the number of physics steps.
std::vector<std::string> Collapsed(const std::vector<std::string>& log) {
    // Drops a line only when it equals the one just before it, so stay, stay, exit, stay becomes
    // stay, exit, stay and the order of different lines is kept.
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (out.empty() || out.back() != line) out.push_back(line);
    return out;
}

class TriggerHooksTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Layers::SetName(kVolumeLayer, TriggerBase::kExcludedLayerName);
        Build();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Layers::ResetForTests();
    }
    // A tracking volume (letting everything off the volume layer through) whose Triggered
    // reports go to the same log, and a box outside it that the tests move in and out.
    void Build() {
        volume = MakeVolume<HookedVolume>(true);
        volume->log = &log;
        volume->Triggered += [this](TriggerBase*, TriggerEventArgs* args) {
            log.push_back(std::string(args->Entered ? "reported in " : "reported out ") + args->Other->gameObject()->name());
        };
        box = MakeBox("Box", Vector3(5, 0, 0));
        Step(2);
    }
    void MoveIn(const Ref<GameObject>& go, int steps = 3) {
        go->transform()->set_position(Vector3::zero);
        Step(steps);
    }
    void MoveOut(const Ref<GameObject>& go, int steps = 3) {
        go->transform()->set_position(Vector3(5, 0, 0));
        Step(steps);
    }

public:
    // Open to the cases' set-up functions.
    std::vector<std::string> log;
    Ref<HookedVolume> volume;
    Ref<GameObject> box;
};

TEST_F(TriggerHooksTest, AnAcceptedObjectReachesEnterStayAndExitAfterTheBasesOwnWork) {
    MoveIn(box);
    MoveOut(box);
    // The base lists the object, raises Triggered and only then calls the enter hook; on the way
    // out the report again comes before the exit hook. A subclass can thus count on the base's
    // state being up to date.
    EXPECT_EQ(Collapsed(log), (std::vector<std::string>{"reported in Box", "enter (listed) Box", "stay Box",
                                                         "reported out Box", "exit Box"}));
    EXPECT_FALSE(volume->Contains(box));
    EXPECT_FALSE(volume->get_Rejected());
}

TEST_F(TriggerHooksTest, ARefusedObjectReachesNoAcceptedHook) {
    volume->options = 0;
    MoveIn(box);
    MoveOut(box);
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "refused enter Box");
    for (const std::string& line : log) EXPECT_EQ(line.rfind("refused ", 0), 0u) << line;
    EXPECT_EQ(volume->OccupantCount(), 0);

    // Accepted on entry, refused on the way out: the exit reaches only the refusal hook.
    log.clear();
    volume->options = TriggerOptions::ExcludeLayer;
    // A second box is needed: the first pair was refused and is ignored from then on, whatever the
    // options say now.
    const Ref<GameObject> other = MakeBox("Other", Vector3(5, 0, 0));
    Step(2);
    MoveIn(other);
    other->set_layer(kVolumeLayer);
    MoveOut(other);
    EXPECT_EQ(Collapsed(log), (std::vector<std::string>{"reported in Other", "enter (listed) Other", "stay Other",
                                                         "refused exit Other"}));
}

// What a hook (or a Triggered listener) does to its own volume or to the occupant, from inside
// the message: the engine's loop and the base go on, and nothing runs on a volume that is gone.
TEST_F(TriggerHooksTest, AHookThatDestroysOrDisablesItsVolumeOrTheOccupantIsSurvived) {
    struct Case {
        const char* what;
        std::function<void(TriggerHooksTest&)> arrange;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a Triggered listener destroys the volume: no hook follows",
         [](TriggerHooksTest& t) {
             // The enter hook would come right after this listener, so the base has to notice
             // after raising Triggered that it is gone, or it would call a hook on a destroyed
             // volume.
             t.volume->Triggered += [](TriggerBase* sender, TriggerEventArgs*) {
                 Object::DestroyImmediate(sender->gameObject());
             };
         },
         {"reported in Box"}},
        {"the enter hook destroys its volume",
         [](TriggerHooksTest& t) {
             t.volume->act = [](const std::string& hook, HookedVolume& v, const Ref<Collider>&) {
                 if (hook.rfind("enter", 0) == 0) Object::DestroyImmediate(v.gameObject());
             };
         },
         {"reported in Box", "enter (listed) Box"}},
        {"the enter hook disables its volume: the occupant leaves at once",
         [](TriggerHooksTest& t) {
             t.volume->act = [](const std::string& hook, HookedVolume& v, const Ref<Collider>&) {
                 // Disabling runs the exits at once, nested in the enter call, so the two exit
                 // lines come straight after the enter line with no stay between.
                 if (hook.rfind("enter", 0) == 0) v.set_enabled(false);
             };
         },
         {"reported in Box", "enter (listed) Box", "reported out Box", "exit Box"}},
        {"the enter hook destroys the occupant",
         [](TriggerHooksTest& t) {
             t.volume->act = [](const std::string& hook, HookedVolume&, const Ref<Collider>& c) {
                 if (hook.rfind("enter", 0) == 0) Object::DestroyImmediate(c->gameObject());
             };
         },
         {"reported in Box", "enter (listed) Box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both may be dead by now, depending on the row before. The volume handle is tested before
        // gameObject() is called on it, and the box before it is destroyed.
        for (const Ref<GameObject>& g : {Ref<GameObject>(box), volume ? volume->gameObject() : Ref<GameObject>()})
            if (g) Object::DestroyImmediate(g);
        log.clear();
        Build();
        c.arrange(*this);
        MoveIn(box);
        if (box) MoveOut(box);
        // A switched-off volume still hears the engine's messages: the case is the log's start.
        std::vector<std::string> seen = Collapsed(log);
        // Cuts only a log that is too long; one that is too short still fails the comparison.
        if (seen.size() > c.expected.size()) seen.resize(c.expected.size());
        EXPECT_EQ(seen, c.expected);
        // The volume, when it survived, still takes the next object in.
        if (!volume || !volume->isActiveAndEnabled()) continue;
        // Only the row that destroys the occupant gets this far: two rows destroy the volume and
        // one leaves it disabled. The action is removed, or it would destroy the next box as well.
        volume->act = nullptr;
        log.clear();
        const Ref<GameObject> next = MakeBox("Next", Vector3(5, 0, 0));
        Step(2);
        MoveIn(next);
        EXPECT_EQ(Collapsed(log), (std::vector<std::string>{"reported in Next", "enter (listed) Next", "stay Next"}));
        // The box destroyed by the hook can still be listed as a dead entry, which would make the
        // count 2.
        volume->RemoveDestroyedOccupants();
        EXPECT_EQ(volume->OccupantCount(), 1);
        Object::DestroyImmediate(next);
    }
}

// The disable path makes the occupants leave one by one; an exit hook that destroys the volume
// ends it there.
TEST_F(TriggerHooksTest, AnExitHookThatDestroysTheVolumeEndsTheDisablePath) {
    const Ref<GameObject> second = MakeBox("Second", Vector3(5, 0, 0));
    Step(2);
    MoveIn(box);
    // Second enters later and so leaves first; its exit hook then destroys the volume before Box
    // has had its turn, and no line for Box may follow.
    MoveIn(second);
    ASSERT_EQ(volume->OccupantCount(), 2);
    log.clear();
    volume->act = [](const std::string& hook, HookedVolume& v, const Ref<Collider>&) {
        if (hook == "exit") Object::DestroyImmediate(v.gameObject());
    };
    volume->set_enabled(false);
    EXPECT_FALSE(volume);
    EXPECT_EQ(log, (std::vector<std::string>{"reported out Second", "exit Second"}));
    Step(2);
}

// ---- bounds ---------------------------------------------------------------------------------

TEST_F(TriggerOccupantsTest, BoundsQueriesAnswerZeroForAFlatOrMissingCollider) {
    const Ref<TriggerBase> volume = MakeVolume(false);
    volume->transform()->set_position(Vector3(10, 0, 0));
    // Centred on x 10 with size 4 by 2, the box spans x 8 to 12 and y -1 to 1. So x 9 is 1/4 of
    // the way, y 0.5 is 1.5/2, and progress 0.75 gives 8 + 3 = 11.
    volume->get_Collider().As<BoxCollider>()->set_size(Vector3(4, 2, 1));
    EXPECT_FLOAT_EQ(volume->GetProgress(9.0f), 0.25f);
    EXPECT_FLOAT_EQ(volume->GetProgressY(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(volume->GetXAtProgress(0.75f), 11.0f);
    EXPECT_EQ(volume->GetSize2D(), Vector2(4, 2));
    EXPECT_EQ(volume->GetBoundsMax(), Vector3(12, 1, 0.5f));
    EXPECT_FLOAT_EQ(volume->GetOtherProgress(), 0.0f) << "nothing has passed yet";

    // With no width or height the progress would divide by zero; the answer has to be 0, not
    // infinite or NaN, even for points off the box.
    volume->get_Collider().As<BoxCollider>()->set_size(Vector3(0, 0, 1));
    for (float p : {volume->GetProgress(11.0f), volume->GetProgressY(3.0f), volume->GetOtherProgress()}) {
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_EQ(p, 0.0f);
    }
    // Activated at once without a shape, this volume gets no collider, and each query has to
    // answer zero or false instead of using it.
    const Ref<TriggerBase> bare = GameObject::Create("Bare")->AddComponent<TriggerBase>();
    ASSERT_FALSE(bare->get_Collider());
    EXPECT_EQ(bare->GetProgress(1.0f), 0.0f);
    EXPECT_EQ(bare->GetXAtProgress(1.0f), 0.0f);
    EXPECT_EQ(bare->GetSize2D(), Vector2::zero);
    EXPECT_EQ(bare->GetBoundsMin(), Vector3::zero);
    EXPECT_EQ(bare->GetBoundsMax(), Vector3::zero);
    EXPECT_FALSE(bare->ContainsPoint(Vector3::zero));
}

TEST_F(TriggerOccupantsTest, ContainsPointTestsTheShape) {
    // Each volume stands at (10, 0, 0), scaled 2 and turned 90 degrees about z: the box and
    // the sphere ignore both, the capsule lies along its turned axis.
    auto make = [](int shape, const std::function<void(const Ref<Collider>&)>& size) {
        const Ref<GameObject> go = GameObject::Create("Shape " + std::to_string(shape));
        go->transform()->set_position(Vector3(10, 0, 0));
        go->transform()->set_localScale(Vector3(2, 2, 2));
        go->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
        go->SetActive(false);
        const Ref<TriggerBase> volume = go->AddComponent<TriggerBase>();
        volume->shape = shape;
        go->SetActive(true);
        if (size) size(volume->get_Collider());
        return volume;
    };
    const Ref<TriggerBase> box = make(TriggerBase::kBox, [](const Ref<Collider>& c) {
        // The unscaled, unturned box spans x 9 to 11 and y 0 to 2. Its faces count as inside, as
        // the point (11, 0) shows, and x 11.5 would need the scale of 2 to be applied.
        c.As<BoxCollider>()->set_center(Vector3(0, 1, 0));
        c.As<BoxCollider>()->set_size(Vector3(2, 2, 2));
    });
    const Ref<TriggerBase> sphere = make(TriggerBase::kSphere, [](const Ref<Collider>& c) {
        // The centre is at x 11. The point (11.5, 0.5) is about 0.71 away and inside; (12, 0) is
        // exactly 1 away and outside, so unlike the box the sphere leaves out its boundary.
        c.As<SphereCollider>()->set_center(Vector3(1, 0, 0));
        c.As<SphereCollider>()->set_radius(1.0f);
    });
    const Ref<TriggerBase> capsule = make(TriggerBase::kCapsule, [](const Ref<Collider>& c) {
        // Direction 1 is the y axis, which the turn lays along x. Even unscaled, height 3 reaches
        // from x 8.5 to 11.5, so 11.4 and 8.55 lie in the round caps about x 11 and x 9, while 1.2
        // across is well beyond the radius.
        c.As<CapsuleCollider>()->set_radius(0.5f);
        c.As<CapsuleCollider>()->set_height(3.0f);
        c.As<CapsuleCollider>()->set_direction(1);
    });
    // Kind 0 picks no containment test, so even with a box collider added by hand and Awake run
    // again the point at its centre answers false.
    const Ref<TriggerBase> unshaped = make(0, nullptr);
    unshaped->gameObject()->AddComponent<BoxCollider>();
    unshaped->Awake();

    struct Case {
        const char* what;
        Ref<TriggerBase> volume;
        Vector3 point;
        bool inside;
    };
    for (const Case& c : {Case{"box: in the unscaled box", box, Vector3(10.9f, 1.9f, 0), true},
                          Case{"box: on its face", box, Vector3(11, 0, 0), true},
                          Case{"box: only the scaled box holds it", box, Vector3(11.5f, 1, 0), false},
                          Case{"sphere: within the radius", sphere, Vector3(11.5f, 0.5f, 0), true},
                          Case{"sphere: exactly at the radius", sphere, Vector3(12, 0, 0), false},
                          Case{"capsule: along the turned axis", capsule, Vector3(11.4f, 0, 0), true},
                          Case{"capsule: across the turned axis", capsule, Vector3(10, 1.2f, 0), false},
                          Case{"capsule: the cap's end", capsule, Vector3(8.55f, 0, 0), true},
                          Case{"no shape kind", unshaped, Vector3(10, 0, 0), false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.volume->ContainsPoint(c.point), c.inside);
    }
}

// ---- the target by its unique id --------------------------------------------------------------

class TriggerTargetTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The registry is static and outlives the objects, so it is emptied before they are taken
        // down; an entry left in it could answer another test's lookup.
        CheckpointRestoreClone::ClearRegistry();
        EngineTest::TearDown();
    }
    static Ref<GameObject> Registered(const char* name, const char* id) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<UniqueObjectId> uid = go->AddComponent<UniqueObjectId>();
        uid->set_Id(id);
        CheckpointRestoreClone::Register(uid);
        return go;
    }
};

TEST_F(TriggerTargetTest, TheTargetIsFoundAgainByItsUniqueId) {
    struct Case {
        const char* what;
        bool startWithOld;  // the volume's target is the old lamp
        const char* targetId;
        bool force;
        std::function<void(const Ref<GameObject>& fresh)> mark;
        const char* expected;  // name of the target afterwards, "" for none
    };
    const std::vector<Case> cases = {
        {"found again", false, "Lamp#1", false, nullptr, "Fresh lamp"},
        {"an unknown id", false, "Nobody#1", false, nullptr, ""},
        {"no id", false, "", true, nullptr, ""},
        {"refused while being replaced", false, "Lamp#1", false,
         [](const Ref<GameObject>& g) { g->GetComponent<UniqueObjectId>()->set_IsDiscarded(true); }, ""},
        {"refused as a template copy", false, "Lamp#1", false,
         [](const Ref<GameObject>& g) { g->GetComponent<UniqueObjectId>()->set_IsTemplateCopy(true); }, ""},
        {"a set target is kept unless forced", true, "Lamp#1", false, nullptr, "Old lamp"},
        {"forced, it follows the id", true, "Lamp#1", true, nullptr, "Fresh lamp"},
        {"forced, a refusal keeps the set target", true, "Lamp#1", true,
         [](const Ref<GameObject>& g) { g->GetComponent<UniqueObjectId>()->set_IsTemplateCopy(true); }, "Old lamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<GameObject> old = GameObject::Create("Old lamp");
        const Ref<GameObject> fresh = Registered("Fresh lamp", "Lamp#1");
        // Marked after registering, so a refusal comes from the lookup's own check and not from
        // the object missing in the registry.
        if (c.mark) c.mark(fresh);
        const Ref<TriggerBase> volume = GameObject::Create("Volume")->AddComponent<TriggerBase>();
        if (c.startWithOld) volume->target = old->transform();
        volume->targetId = c.targetId;
        // Force only lets the lookup replace a target that is set. It does not make it drop one:
        // when the id finds nothing usable, the old target stays.
        volume->ResolveTargetFromId(c.force);
        EXPECT_EQ(volume->target ? volume->target->gameObject()->name() : std::string(), c.expected);
        // Each row registers Lamp#1 again, so the earlier lamp and its registry entry have to go
        // first.
        for (const Ref<GameObject>& g : {old, fresh, volume->gameObject()}) Object::DestroyImmediate(g);
        CheckpointRestoreClone::ClearRegistry();
    }
}

TEST_F(TriggerTargetTest, ASetTargetWithoutAnIdGetsOne) {
    const Ref<GameObject> lamp = GameObject::Create("Lamp");
    const Ref<TriggerBase> volume = GameObject::Create("Volume")->AddComponent<TriggerBase>();
    volume->target = lamp->transform();
    // With a target but no id the direction is reversed: the lamp gets an id component with a new
    // id, which is written back to targetId, so that a later lookup has something to go by.
    volume->ResolveTargetFromId(false);
    const Ref<UniqueObjectId> uid = lamp->GetComponent<UniqueObjectId>();
    ASSERT_TRUE(uid) << "given an id component";
    EXPECT_FALSE(uid->get_Id().empty());
    EXPECT_EQ(volume->targetId, uid->get_Id());
    EXPECT_TRUE(volume->target == lamp->transform());
    // An existing id is kept.
    volume->targetId.clear();
    const std::string id = uid->get_Id();
    volume->StoreTargetId();
    EXPECT_EQ(volume->targetId, id);
}

}  // namespace

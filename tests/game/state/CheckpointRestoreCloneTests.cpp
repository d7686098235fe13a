/*
 * Exercises the checkpoint reset of level objects: a hidden template copy is made of an object,
 * and a reset replaces the live object with a new instance made from that template. A registry
 * shared by all clones maps an id to the object that is live under it, and the id passes to the
 * new instance during the reset, while the old one lasts until the end of the frame. The tests
 * therefore prepare the template first, then register or rebuild, then change the object, reset
 * it, and step a frame where the old instance has to be gone. The first fixture covers the
 * registry alone; the second adds a zone, whose children are what a rebuild collects.
 */
#include "game/state/CheckpointRestoreClone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/fx/UniqueObjectId.h"
#include "game/level/ropes/ProceduralRope.h"
#include "game/state/ZoneTrigger.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class RestoreRegistryTest : public testsupport::EngineTest {
protected:
    // Makes an object with a chosen id but leaves the registration to the test, which calls
    // Register where it wants an entry.
    Ref<UniqueObjectId> Identified(const std::string& name, const std::string& id) {
        Ref<UniqueObjectId> uid = GameObject::Create(name)->AddComponent<UniqueObjectId>();
        uid->set_Id(id);
        return uid;
    }
};

TEST_F(RestoreRegistryTest, RegisterAndFind) {
    Ref<UniqueObjectId> a = Identified("A", "a");
    CheckpointRestoreClone::Register(a);
    EXPECT_TRUE(CheckpointRestoreClone::FindById("a") == a->gameObject());
    // An empty id is a valid question with no answer, just like an id that nobody registered.
    EXPECT_FALSE(CheckpointRestoreClone::FindById("").IsSet());
    EXPECT_FALSE(CheckpointRestoreClone::FindById("b").IsSet());
    Ref<UniqueObjectId> replacement = Identified("A2", "a");
    CheckpointRestoreClone::Register(replacement);
    // A later registration under the same id takes the entry over, although the first object still
    // exists.
    EXPECT_TRUE(CheckpointRestoreClone::FindById("a") == replacement->gameObject());
    CheckpointRestoreClone::Register(Ref<UniqueObjectId>());  // reported, nothing else
    // Two registrations under "a" share one entry and the empty reference adds none, so the count
    // is 1.
    EXPECT_EQ(CheckpointRestoreClone::RegistryCount(), 1u);
}

// The mark is put on the parent while the child is the one asked about, so a refusal has to come
// from looking up through the ancestors. A part of a template or of an object on its way out must
// not claim an id that belongs to a live object.
TEST_F(RestoreRegistryTest, CopiesAndObjectsBeingReplacedAreNotRegistrable) {
    struct Case {
        const char* what;
        std::function<void(Ref<GameObject> parent)> mark;
    } cases[] = {
        {"template clone", [](Ref<GameObject> p) { p->AddComponent<CheckpointRestoreClone>()->isTemplateCopy = true; }},
        {"resetting clone", [](Ref<GameObject> p) { p->AddComponent<CheckpointRestoreClone>()->isResetting = true; }},
        {"discarded id", [](Ref<GameObject> p) { p->AddComponent<UniqueObjectId>()->set_IsDiscarded(true); }},
        {"template id", [](Ref<GameObject> p) { p->AddComponent<UniqueObjectId>()->set_IsTemplateCopy(true); }},
    };
    for (const Case& c : cases) {
        Ref<GameObject> parent = GameObject::Create("Parent");
        // Each case gets an id of its own, such as "child template id", so an entry from an
        // earlier round could not answer for this one.
        Ref<UniqueObjectId> child = Identified("Child", std::string("child ") + c.what);
        child->transform()->SetParent(parent->transform());
        // Asked once before the mark is set, which shows that the mark alone causes the refusal
        // that follows.
        EXPECT_TRUE(CheckpointRestoreClone::IsRegistrable(child->gameObject())) << c.what;
        c.mark(parent);
        EXPECT_FALSE(CheckpointRestoreClone::IsRegistrable(child->gameObject())) << c.what;
        // Register applies the same test itself: the call is harmless and leaves no entry.
        CheckpointRestoreClone::Register(child);
        EXPECT_FALSE(CheckpointRestoreClone::FindById(child->get_Id()).IsSet()) << c.what;
    }
}

// The object starts without an id component. The first call adds one and fills in its id, and the
// second call must return that same component, since a new one would change the object's identity.
TEST_F(RestoreRegistryTest, GetIdComponentAddsAndEnsures) {
    Ref<CheckpointRestoreClone> clone = GameObject::Create("Crate")->AddComponent<CheckpointRestoreClone>();
    Ref<UniqueObjectId> id = clone->GetIdComponent();
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->get_Id().empty());
    EXPECT_TRUE(clone->GetIdComponent() == id);
}

// ---- the template and the reset ----

// Tells what it heard; the first one to hear a template being made may destroy a sibling
// listener (game code destroys objects from inside such calls).
class CopyListener : public MonoBehaviour, public ICheckpointCloneListener {
    ENGINE_COMPONENT(CopyListener, MonoBehaviour)
public:
    void OnBeforeTemplateCopy() override {
        // The name is noted before the victim is destroyed, so the list shows who heard the call
        // first.
        heard.push_back(name() + " before");
        // Destroyed on the spot, while the clone is still going through its listeners. This is the
        // case the notification has to survive.
        if (victim) Object::DestroyImmediate(victim);
    }
    void OnAfterTemplateCopy() override { heard.push_back(name() + " after"); }
    // One list for all listeners, so it records the order across objects. Being static it outlives
    // a test, which is why the fixture's set-up clears it.
    static inline std::vector<std::string> heard;
    Ref<Component> victim;
};

class ResettableTest : public RestoreRegistryTest {
protected:
    void SetUp() override {
        RestoreRegistryTest::SetUp();
        // The zone is the parent of the resettable objects, and its ZoneTrigger is what a rebuild
        // of the registry goes by.
        zone = GameObject::Create("Zone");
        zone->AddComponent<ZoneTrigger>();
        CopyListener::heard.clear();
    }
    // A resettable object under the zone, at its own pose.
    Ref<CheckpointRestoreClone> Resettable(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(zone->transform(), false);
        // An offset from the zone's origin, so a template or a new instance that lost its local
        // pose would show up at zero.
        go->transform()->set_localPosition(Vector3(1, 2, 0));
        return go->AddComponent<CheckpointRestoreClone>();
    }
    // Takes any component of the object, so a bare transform will do. The object must already
    // carry an id component.
    static std::string IdOf(const Ref<Component>& c) { return c->GetComponent<UniqueObjectId>()->get_Id(); }
    // The live object registered under the object's id, whatever copy that is now.
    static Ref<GameObject> Live(const std::string& id) { return CheckpointRestoreClone::FindById(id); }

    Ref<GameObject> zone;
};

// The second call has to keep the first template. Another copy would add a child to the zone and
// could capture a state the object reached later.
TEST_F(ResettableTest, ATemplateIsMadeOnceAndNotOfACopy) {
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate");
    crate->PrepareTemplate();
    const Ref<GameObject> copy = crate->templateCopy;
    ASSERT_TRUE(copy);
    crate->PrepareTemplate();
    EXPECT_TRUE(crate->templateCopy == copy);
    EXPECT_EQ(zone->transform()->childCount(), 2);  // the crate and its one template
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(copy->transform()->parent() == zone->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(copy->name(), std::string("Crate") + CheckpointRestoreClone::kTemplateSuffix);
    EXPECT_EQ(crate->sourceName, "Crate");
    EXPECT_FALSE(IdOf(crate).empty());  // the object got its id first: the copy shares it
    EXPECT_EQ(IdOf(copy->transform()), IdOf(crate));

    const Ref<CheckpointRestoreClone> copied = copy->GetComponent<CheckpointRestoreClone>();
    ASSERT_TRUE(copied->isTemplateCopy);
    // A template carries a clone component of its own, so it can be asked for a template too. It
    // must decline, or copies would breed copies; the child count stays at 2.
    copied->PrepareTemplate();
    EXPECT_FALSE(copied->templateCopy);
    EXPECT_EQ(zone->transform()->childCount(), 2);
}

// The listener on the crate is told first and destroys the one on the child part. The part must
// then hear neither call, so exactly two entries are left, both from the crate. Holding on to a
// plain pointer to the second listener would mean calling a destroyed object.
TEST_F(ResettableTest, TheTemplateHearsItsListenersAroundTheCopyEvenWhenOneGoes) {
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate");
    const Ref<GameObject> part = GameObject::Create("Part");
    part->transform()->SetParent(crate->transform(), false);
    const Ref<CopyListener> first = crate->gameObject()->AddComponent<CopyListener>();
    const Ref<CopyListener> second = part->AddComponent<CopyListener>();
    first->victim = second;
    crate->PrepareTemplate();
    ASSERT_TRUE(crate->templateCopy);
    EXPECT_EQ(CopyListener::heard, (std::vector<std::string>{"Crate before", "Crate after"}));
}

TEST_F(ResettableTest, AResetHandsTheIdToTheNewInstanceAtOnce) {
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate");
    crate->PrepareTemplate();
    const std::string id = IdOf(crate);
    // Nothing has registered the crate by hand here. The rebuild enters it, so that the id leads
    // to the old instance before the reset.
    CheckpointRestoreClone::RebuildRegistry();
    const Ref<GameObject> old = crate->gameObject();
    ASSERT_TRUE(Live(id) == old);
    old->transform()->set_localPosition(Vector3(7, 0, 0));  // moved in play

    crate->ResetFromTemplate();
    const Ref<GameObject> fresh = Live(id);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh == old);
    EXPECT_TRUE(old) << "the old instance goes at the end of the frame";
    EXPECT_FALSE(old->activeSelf());
    // The old instance still exists at this point with the same id. It must be barred from
    // registering, or it could take the entry back from its replacement.
    EXPECT_FALSE(CheckpointRestoreClone::IsRegistrable(old));
    EXPECT_TRUE(fresh->activeInHierarchy());
    // The pose comes from the template, made at (1, 2, 0), and not from the old instance, which
    // was moved to (7, 0, 0).
    EXPECT_EQ(fresh->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(fresh->name(), std::string("Crate") + CheckpointRestoreClone::kInstanceSuffix);
    const Ref<CheckpointRestoreClone> freshClone = fresh->GetComponent<CheckpointRestoreClone>();
    // The template is passed on and not used up. The new instance must also have lost the template
    // and resetting marks it could have copied, or it could neither register nor be reset again.
    EXPECT_TRUE(freshClone->templateCopy == crate->templateCopy);
    EXPECT_FALSE(freshClone->isTemplateCopy);
    EXPECT_FALSE(freshClone->isResetting);
    // The frame's end removes the old instance, and its going must not take the entry of the new
    // one with it.
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(Live(id) == fresh);

    // The new instance resets as the old one did, from the same template.
    freshClone->ResetFromTemplate();
    EXPECT_FALSE(Live(id) == fresh);
    EXPECT_TRUE(Live(id));
}

// Each case changes one thing on a prepared object and then resets it. The last column of the
// table tells whether a new instance is expected.
TEST_F(ResettableTest, SettledRemovedAndStoppedObjectsKeepTheirInstance) {
    struct Case {
        const char* what;
        std::function<void(const Ref<CheckpointRestoreClone>&)> set;
        bool replaced;
    };
    // Adds a system to the object itself. The cases that need it capture it by reference, so it
    // has to be declared before the table and live as long.
    const auto system = [](const Ref<CheckpointRestoreClone>& c) { return c->gameObject()->AddComponent<CauseAndEffectSystem>(); };
    const Case cases[] = {
        {"untouched", [](const Ref<CheckpointRestoreClone>&) {}, true},
        {"settled by a checkpoint", [](const Ref<CheckpointRestoreClone>& c) { c->keepState = true; }, false},
        {"removed by a checkpoint", [](const Ref<CheckpointRestoreClone>& c) { c->GetIdComponent()->set_KeptByCheckpoint(true); }, false},
        {"its system stopped", [&](const Ref<CheckpointRestoreClone>& c) { system(c)->SetStopped(true); }, false},
        {"a system under it stopped",
         [](const Ref<CheckpointRestoreClone>& c) {
             const Ref<GameObject> child = GameObject::Create("Logic");
             child->transform()->SetParent(c->transform(), false);
             child->AddComponent<CauseAndEffectSystem>()->SetStopped(true);
         },
         false},
        {"its kept system stopped at the checkpoint, running now",
         [&](const Ref<CheckpointRestoreClone>& c) {
             // With keepStateAcrossRestore set, the state at the checkpoint decides and not the
             // present one. Stopped at the checkpoint means settled, so the object keeps its
             // instance.
             const Ref<CauseAndEffectSystem> s = system(c);
             s->keepStateAcrossRestore = true;
             s->SetStoppedAtCheckpoint(true);
         },
         false},
        {"its kept system stopped now, running at the checkpoint",
         [&](const Ref<CheckpointRestoreClone>& c) {
             // The reverse of the case before: the system is stopped now, but it was not stopped
             // at the checkpoint, so the object is replaced.
             const Ref<CauseAndEffectSystem> s = system(c);
             s->keepStateAcrossRestore = true;
             s->SetStopped(true);
         },
         true},
    };
    for (const Case& c : cases) {
        const Ref<CheckpointRestoreClone> crate = Resettable(c.what);
        // The template is made before the change in every case, so a missing template is never the
        // reason an object keeps its instance.
        crate->PrepareTemplate();
        c.set(crate);
        const std::string id = IdOf(crate);
        // There is no rebuild in this test, so the id is registered by hand. Without the entry a
        // kept object could not be found by its id afterwards.
        CheckpointRestoreClone::Register(crate->GetComponent<UniqueObjectId>());
        const Ref<GameObject> old = crate->gameObject();
        crate->ResetFromTemplate();
        Step();
        // The handle of a destroyed object tests false, so !old reads as replaced. The step before
        // it is needed, because the old instance lives until the frame ends.
        EXPECT_EQ(!old, c.replaced) << c.what;
        EXPECT_EQ(Live(id) == old, !c.replaced) << c.what;
        // Kept or replaced, the id must lead to some object after the reset.
        EXPECT_TRUE(Live(id)) << c.what;
    }
}

TEST_F(ResettableTest, ExtraObjectsComeBackFromTheirCopiesAndTheDoomedGo) {
    const Ref<CheckpointRestoreClone> door = Resettable("Door");
    const Ref<UniqueObjectId> hinge = GameObject::Create("Hinge")->AddComponent<UniqueObjectId>();
    hinge->transform()->SetParent(zone->transform(), false);
    hinge->transform()->set_localPosition(Vector3(3, 0, 0));
    const Ref<GameObject> bolt = GameObject::Create("Bolt");
    bolt->transform()->SetParent(hinge->transform(), false);
    const Ref<UniqueObjectId> boltId = bolt->AddComponent<UniqueObjectId>();
    // A fixed id, so the new bolt can be looked up by it after the old hinge and its child have
    // been replaced.
    boltId->set_Id("bolt");
    const Ref<UniqueObjectId> debris = GameObject::Create("Debris")->AddComponent<UniqueObjectId>();
    // The empty second slot is deliberate. It must yield an empty slot in extraCopies, so that an
    // object and its copy keep the same index.
    door->extraObjects = {hinge, Ref<UniqueObjectId>()};
    door->destroyOnReset = {debris};
    door->PrepareTemplate();
    ASSERT_EQ(door->extraCopies.size(), 2u);
    const Ref<UniqueObjectId> hingeCopy = door->extraCopies[0];
    ASSERT_TRUE(hingeCopy);
    EXPECT_FALSE(door->extraCopies[1].IsSet());
    EXPECT_TRUE(hingeCopy->get_IsTemplateCopy());
    EXPECT_FALSE(hingeCopy->gameObject()->activeSelf());
    EXPECT_EQ(hingeCopy->name(), std::string("Hinge") + CheckpointRestoreClone::kExtraCopyInfix + "Door" +
                                     CheckpointRestoreClone::kExtraCopyClose);
    EXPECT_FALSE(hinge->get_Id().empty());

    // A turn of the hinge after the zone start is in its copy only once the registry is rebuilt.
    hinge->transform()->set_localRotation(Quaternion::Euler(0, 0, 30));
    // Until the rebuild the copy still holds the rotation from the time the template was made,
    // which is none.
    EXPECT_EQ(hingeCopy->transform()->localRotation(), Quaternion::identity);
    CheckpointRestoreClone::RebuildRegistry();
    EXPECT_EQ(hingeCopy->transform()->localRotation(), Quaternion::Euler(0, 0, 30));
    hinge->transform()->set_localPosition(Vector3(9, 0, 0));  // moved in play, after the rebuild

    door->ResetFromTemplate();
    // The old door can still be asked for its id, since it is destroyed only at the next step. The
    // registry already answers with the new door.
    const Ref<CheckpointRestoreClone> fresh = Live(IdOf(door))->GetComponent<CheckpointRestoreClone>();
    ASSERT_EQ(fresh->extraObjects.size(), 2u);
    const Ref<UniqueObjectId> freshHinge = fresh->extraObjects[0];
    ASSERT_TRUE(freshHinge);
    EXPECT_FALSE(freshHinge == hinge);
    // The new door refers to the new hinge but to the same copy as before, so it is equipped for
    // another reset.
    EXPECT_TRUE(fresh->extraCopies[0] == hingeCopy);
    EXPECT_FALSE(freshHinge->get_IsTemplateCopy());
    EXPECT_TRUE(freshHinge->gameObject()->activeInHierarchy());
    // The position 3 comes from the copy. The 9 was set on the live hinge after the rebuild and is
    // lost with it.
    EXPECT_EQ(freshHinge->transform()->localPosition(), Vector3(3, 0, 0));
    // Both are marked discarded right away, which bars them from the registry during the rest of
    // the frame, and are gone after the step.
    EXPECT_TRUE(hinge->get_IsDiscarded());
    EXPECT_TRUE(debris->get_IsDiscarded());
    EXPECT_TRUE(Live(hinge->get_Id()) == freshHinge->gameObject());
    // The bolt is not listed as an extra object. It comes back as a child of the hinge, and its
    // own id must lead to the new bolt.
    const Ref<GameObject> freshBolt = Live("bolt");
    ASSERT_TRUE(freshBolt);
    EXPECT_TRUE(freshBolt->transform()->parent() == freshHinge->transform());
    Step();
    EXPECT_FALSE(hinge);
    EXPECT_FALSE(debris);
    EXPECT_FALSE(bolt);
}

TEST_F(ResettableTest, ACopyIsHeldByNoRopeJointAndHidesItsGraphsNodeObjects) {
    const Ref<CheckpointRestoreClone> bridge = Resettable("Bridge");
    const Ref<GameObject> rope = GameObject::Create("Rope");
    rope->transform()->SetParent(bridge->transform(), false);
    rope->AddComponent<ProceduralRope>();
    const Ref<GameObject> segment = GameObject::Create("Segment");
    segment->transform()->SetParent(rope->transform(), false);
    segment->AddComponent<Rigidbody>();
    segment->AddComponent<ConfigurableJoint>();
    const Ref<CauseAndEffectSystem> logic = bridge->gameObject()->AddComponent<CauseAndEffectSystem>();
    logic->CreateHolderObject()->set_hideFlags(HideFlags::None);  // shown while the level is edited
    bridge->PrepareTemplate();
    // A frame passes before the joints are counted, so a removal that waits for the frame's end
    // has been carried out as well.
    Step();
    const Ref<GameObject> copy = bridge->templateCopy;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(segment->GetComponent<ConfigurableJoint>()) << "the live rope keeps its joints";
    // The argument true includes inactive objects. The template is inactive, so without it the
    // count could be 0 even with the joint still there.
    EXPECT_EQ(copy->GetComponentsInChildren<ConfigurableJoint>(true).size(), 0u);
    const Ref<Transform> holder = copy->transform()->Find(CauseAndEffectSystem::kHolderName);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->gameObject()->hideFlags(), HideFlags::HideInHierarchy);
    // Hiding is done to the copy alone; the live object's holder keeps the flags it was given.
    EXPECT_EQ(bridge->transform()->Find(CauseAndEffectSystem::kHolderName)->gameObject()->hideFlags(), HideFlags::None);
}

// Systems can sit in three places: on the object, on a child, and on the copy of an extra object.
// The clear has to reach all three, or a system would take itself for already begun and skip its
// first-run work.
TEST_F(ResettableTest, ResetSystemsRunTheirFirstRunSetUpAgain) {
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate");
    const Ref<CauseAndEffectSystem> own = crate->gameObject()->AddComponent<CauseAndEffectSystem>();
    const Ref<GameObject> inner = GameObject::Create("Inner");
    inner->transform()->SetParent(crate->transform(), false);
    const Ref<CauseAndEffectSystem> under = inner->AddComponent<CauseAndEffectSystem>();
    const Ref<UniqueObjectId> extra = GameObject::Create("Extra")->AddComponent<UniqueObjectId>();
    crate->extraObjects = {extra};
    crate->PrepareTemplate();
    // Added to the copy after the template was made, so the live extra object has no such system
    // and only a walk over extraCopies can find it.
    const Ref<CauseAndEffectSystem> extraCopySystem = crate->extraCopies[0]->gameObject()->AddComponent<CauseAndEffectSystem>();
    crate->extraCopies[0]->gameObject()->SetActive(true);  // a copy that takes part in the zone
    for (const Ref<CauseAndEffectSystem>& s : {own, under, extraCopySystem}) s->SetRunning(true);
    // A guard: if a system had not begun, the checks after the clear would pass without proving
    // anything.
    ASSERT_TRUE(own->IsBegun() && under->IsBegun() && extraCopySystem->IsBegun());
    crate->ClearSystemStartFlags();
    EXPECT_FALSE(own->IsBegun());
    EXPECT_FALSE(under->IsBegun());
    EXPECT_FALSE(extraCopySystem->IsBegun());
}

TEST_F(ResettableTest, TheRegistryIsRebuiltFromTheLiveObjectsOfTheZone) {
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate");
    crate->PrepareTemplate();
    const Ref<UniqueObjectId> outside = Identified("Outside", "outside");
    const Ref<UniqueObjectId> unnamed = Identified("Unnamed", "");
    unnamed->transform()->SetParent(zone->transform(), false);
    // Registered before the rebuild, so the rebuild has to drop the entry: this object is not
    // under the zone.
    CheckpointRestoreClone::Register(outside);
    CheckpointRestoreClone::RebuildRegistry();
    EXPECT_EQ(CheckpointRestoreClone::RegistryCount(), 1u);  // the crate: not its template, not the unnamed
    EXPECT_TRUE(Live(IdOf(crate)) == crate->gameObject());
    EXPECT_FALSE(Live("outside").IsSet());

    zone->GetComponent<ZoneTrigger>()->gameObject()->SetActive(false);  // no zone volume in the scenes
    // The rebuild above removed this entry, so it is made again. With the zone switched off, the
    // next rebuild has no objects to go by and must not empty the registry.
    CheckpointRestoreClone::Register(outside);
    CheckpointRestoreClone::RebuildRegistry();
    EXPECT_TRUE(Live("outside") == outside->gameObject()) << "without a zone the registry stays as it was";
}

TEST_F(RestoreRegistryTest, RegistryIsForgottenWithThePlayer) {
    CheckpointRestoreClone::Register(Identified("A", "a"));
    // The registry is static and does not end with a test's objects. Ending the player has to
    // clear it, or ids would leak into the next session.
    player.reset();
    EXPECT_EQ(CheckpointRestoreClone::RegistryCount(), 0u);
    // A player is put back so that the fixture has one again when it is torn down.
    player = std::make_unique<engine::Player>();
}

}  // namespace

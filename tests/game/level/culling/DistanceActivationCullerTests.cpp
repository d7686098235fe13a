/*
 * Checks how a distance culler sorts a scene and then switches what it found by distance from a
 * view. A scan, done once per girl object, fills three lists: objects switched whole, rigid bodies
 * made kinematic, and characters whose components are switched one by one. CullAround then walks
 * the lists, taking the whole objects in slices over several passes. Most tests call EnsureScanned
 * and CullAround directly with a point view, so they control the passes exactly; the body test
 * lets frames drive the culler. The later tests have handlers destroy or re-enter things in the
 * middle of a pass.
 */
#include "game/level/culling/DistanceActivationCuller.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneFile.h"
#include "game/ai/BaseAI.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/level/UtilityComponents.h"
#include "game/core/VelocityTracker.h"
#include "game/tools/diagnostics/CullingTestSupport.h"

namespace cullingtest {
namespace {

// An AI whose disable message runs the test's reaction.
class ReactingAI : public BaseAI {
    ENGINE_COMPONENT(ReactingAI, BaseAI)
public:
    // A handler stays until a test clears it. Destroying an enabled component disables it as well,
    // so one left in place can still run during clean-up.
    std::function<void()> onDisable;

protected:
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

// A non-player character: an AI, a controller, a tracker, a sound and a renderer below it.
struct Npc {
    Ref<GameObject> go;
    Ref<ReactingAI> ai;
    Ref<BasicAnimation> controller;
    Ref<VelocityTracker> tracker;
    Ref<AudioSource> voice;
    Ref<Renderer> body;
};

class CullerTest : public CullingTest {
protected:
    static Npc MakeNpc(const std::string& name, const Vector3& position) {
        Npc npc;
        npc.go = Make(name, position);
        npc.ai = npc.go->AddComponent<ReactingAI>();
        npc.controller = npc.go->AddComponent<BasicAnimation>();
        npc.tracker = npc.go->AddComponent<VelocityTracker>();
        npc.voice = npc.go->AddComponent<AudioSource>();
        Ref<GameObject> mesh = GameObject::CreatePrimitive(PrimitiveType::Cube);
        // The cube is a child, so its renderer has to be searched for below the character. Passing
        // false keeps the cube's local placement, which puts it at the character's own position.
        mesh->transform()->SetParent(npc.go->transform(), false);
        npc.body = mesh->GetComponent<Renderer>();
        return npc;
    }
};

// Most objects here carry a marker that would make them whole objects, plus one thing that rules
// them out, so a missing rule shows up as an extra entry under that object's name. They are placed
// far away, but distance plays no part in a scan: it sorts by components, layers, names and
// parents, and then switches the whole objects off.
TEST_F(CullerTest, TheScanSortsObjectsIntoWholeObjectsBodiesAndCharacters) {
    Layers::SetName(20, DistanceActivationCuller::kLayerA);
    const Vector3 far(500.0f, 0.0f, 0.0f);
    auto marked = MakeWith<DistanceCullingMarker>("Marked", far);
    auto onLayer = Make("OnLayerA", far);
    onLayer->set_layer(20);
    auto particles = MakeWith<ParticleSystem>("Particles", far);
    auto animated = MakeWith<Animation>("Animated", far);
    // This one carries the same marker as the first and no other component, so it is the object's
    // name that keeps it out.
    auto vetoed = MakeWith<DistanceCullingMarker>("Sky", far);
    auto camera = MakeWith<DistanceCullingMarker>("Camera rig", far);
    camera->AddComponent<Camera>();
    auto jointed = MakeWith<DistanceCullingMarker>("Jointed", far);
    jointed->AddComponent<Rigidbody>();
    jointed->AddComponent<FixedJoint>();
    // The group is culled as one object. The marked child below it must not get an entry of its
    // own, or the two could be switched independently.
    auto group = MakeWith<DistanceCullingGroup>("Group", far);
    group->AddComponent<DistanceCullingMarker>();
    auto grouped = MakeWith<DistanceCullingMarker>("Grouped", far, group);
    auto fence = MakeWith<CullingExclusionMarker>("Fence", far);
    auto fenced = MakeWith<DistanceCullingMarker>("Fenced", far, fence);
    auto offParent = Make("Switched off", far);
    auto hidden = MakeWith<DistanceCullingMarker>("Hidden", far, offParent);
    // Hidden is still on by its own flag; the parent that is off is what keeps it out of the scan.
    // This matters for a repeated scan, which has to switch culled objects on again before it can
    // find them.
    offParent->SetActive(false);
    auto body = MakeWith<DistanceCullingBodyMarker>("Crate", far);
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    // A rigid body alone is not enough: without the body marker this crate stays out of the list
    // of bodies, which is why just one is expected below.
    auto plainBody = Make("Plain crate", far);
    plainBody->AddComponent<Rigidbody>();
    const Npc npc = MakeNpc("Villager", far);
    npc.go->AddComponent<DistanceCullingMarker>();  // a character is an entry first
    auto fox = MakeWith<BaseAI>("Fox", far);
    // The fox has an AI like the villager but is registered with the manager as a character of the
    // game, and so gets no entry. The villager's is the single one expected.
    Manager().SetCharacter(game::CharacterId::Fox, fox);
    // A marked object below the girl must stay on, since it moves with her. The components added
    // to her next resemble those of a managed body or character, yet she must not end up in a list
    // either.
    auto carried = MakeWith<DistanceCullingMarker>("Carried", far, girl);
    girl->AddComponent<CapsuleCollider>();
    girl->AddComponent<Rigidbody>();
    girl->AddComponent<VelocityTracker>();
    girl->AddComponent<CharacterMotor>();

    Ref<DistanceActivationCuller> culler = AddCuller();
    ASSERT_TRUE(culler->EnsureScanned());
    const auto& objects = culler->get_Objects();
    for (const auto& go : {marked, onLayer, particles, animated, group})
        EXPECT_TRUE(IsIn(objects, go)) << go->name() << " is culled whole";
    for (const auto& go : {vetoed, camera, jointed, grouped, fenced, hidden, body, npc.go, fox, carried})
        EXPECT_FALSE(IsIn(objects, go)) << go->name() << " is not culled whole";
    // The radii are kept in a list parallel to the objects, so whatever adds or removes an object
    // has to do the same there.
    EXPECT_EQ(objects.size(), culler->get_ObjectRadii().size());
    ASSERT_EQ(culler->get_Bodies().size(), 1u);
    EXPECT_EQ(culler->get_Bodies()[0]->gameObject().get(), body.get());
    ASSERT_EQ(culler->get_Entries().size(), 1u);
    const CullingEntry& entry = *culler->get_Entries()[0];
    EXPECT_EQ(entry.transform.get(), npc.go->transform().get());
    EXPECT_EQ(entry.ai.get(), npc.ai.get());
    EXPECT_EQ(entry.e.get(), npc.controller.get());
    EXPECT_EQ(entry.c.get(), npc.tracker.get());
    EXPECT_EQ(entry.f.get(), npc.voice.get());
    EXPECT_FALSE(entry.a.IsSet());  // no animator
    ASSERT_EQ(entry.renderers.size(), 1u);

    // Right after the scan every whole object is off; the others are as they were.
    for (const auto& go : {marked, onLayer, particles, animated, group}) EXPECT_FALSE(go->activeSelf()) << go->name();
    // The scan leaves characters on. They are switched by later passes, component by component,
    // while the object itself stays active.
    EXPECT_TRUE(vetoed->activeSelf());
    EXPECT_TRUE(npc.go->activeSelf());
    EXPECT_TRUE(culler->EnsureScanned());  // once per girl
}

// A quarter of ten, rounded up, is 3. The passes take indices 0 to 2, 3 to 5, 6 to 8 and then 9
// alone, after which the index goes back to 0. The last slice is short and does not run on into
// the start of the list, or the index would end at 2.
TEST_F(CullerTest, WholeObjectsArePassedOverInQuarterSlices) {
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(MakeWith<DistanceCullingMarker>("Near" + std::to_string(i), Vector3(float(i % 3), 0, 0)));
    Ref<DistanceActivationCuller> culler = AddCuller();
    ASSERT_TRUE(culler->EnsureScanned());
    ASSERT_EQ(culler->get_Objects().size(), 10u);
    auto activeCount = [&] {
        int n = 0;
        for (const auto& go : objects) n += go->activeSelf() ? 1 : 0;
        return n;
    };
    // The objects stand within 2 units of the origin and are off all the same, because the scan
    // switches them off without regard to distance. The passes bring the near ones back.
    EXPECT_EQ(activeCount(), 0);
    const int expectedNext[] = {3, 6, 9, 0};
    const int expectedActive[] = {3, 6, 9, 10};
    for (int pass = 0; pass < 4; ++pass) {
        culler->CullAround(PointView(0.0f));
        EXPECT_EQ(culler->get_NextIndex(), expectedNext[pass]) << "pass " << pass;
        EXPECT_EQ(activeCount(), expectedActive[pass]) << "pass " << pass;
    }
    // Far away now: the next four passes switch them off slice by slice.
    culler->CullAround(PointView(1000.0f));
    // The index is at 0 again, so this pass covers the first three and leaves 7 on; the next three
    // leave 4, 1 and 0.
    EXPECT_EQ(activeCount(), 7);
    for (int pass = 0; pass < 3; ++pass) culler->CullAround(PointView(1000.0f));
    EXPECT_EQ(activeCount(), 0);
    // Switching off step by step goes a tenth at a time.
    for (const auto& go : objects) go->SetActive(true);
    // A tenth of ten objects is one, so 9 stay on.
    culler->DeactivateStep();
    EXPECT_EQ(activeCount(), 9);
}

// An object is on while its planar distance less its radius is below the reach, here 10. At reach
// and Deep are both exactly 10 away, as 6 and 8 make 10, and so are off; their depth does not
// count. Inside is on at 9.99 in spite of lying 300 away in z. Big is centred at 11, but its
// radius of about 1.73 brings it to 9.27.
TEST_F(CullerTest, DistanceIsPlanarAndAnObjectExactlyAtReachIsOff) {
    auto atReach = MakeWith<DistanceCullingMarker>("At reach", Vector3(10.0f, 0.0f, 0.0f));
    auto deep = MakeWith<DistanceCullingMarker>("Deep", Vector3(6.0f, 8.0f, 300.0f));  // 10 in x-y, far in z
    auto inside = MakeWith<DistanceCullingMarker>("Inside", Vector3(0.0f, 9.99f, -300.0f));
    auto big = GameObject::CreatePrimitive(PrimitiveType::Cube);  // its size brings it in
    big->set_name("Big");
    big->AddComponent<DistanceCullingMarker>();
    big->transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    big->transform()->set_position(Vector3(11.0f, 0.0f, 0.0f));
    Ref<DistanceActivationCuller> culler = AddCuller("Culler", 10.0f);
    ASSERT_TRUE(culler->EnsureScanned());
    EXPECT_NEAR(DistanceActivationCuller::MeasureRadius(big->transform()), std::sqrt(3.0f), 1e-4f);
    EXPECT_FLOAT_EQ(DistanceActivationCuller::MeasureRadius(atReach->transform()), 0.0f);
    // Four objects make a slice of one, so it takes all four passes before the last has been
    // judged.
    for (int pass = 0; pass < 4; ++pass) culler->CullAround(PointView(0.0f));  // one a pass
    EXPECT_FALSE(atReach->activeSelf());
    EXPECT_FALSE(deep->activeSelf());
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_TRUE(big->activeSelf());
    // The reach adds half the view's diagonal to the margin.
    EXPECT_FLOAT_EQ(culler->ReachOf(Bounds(Vector3::zero, Vector3(8.0f, 6.0f, 1.0f))), 15.0f);
}

TEST_F(CullerTest, BodiesAreKinematicWhileFarAndDynamicWhileNear) {
    auto ground = GameObject::CreatePrimitive(PrimitiveType::Cube);
    ground->transform()->set_localScale(Vector3(200.0f, 1.0f, 4.0f));
    // The top of the ground is at y = 0 and it stretches from x = -100 to 100, so it lies under
    // both crates. It has no marker and so stays out of the culler's lists.
    ground->transform()->set_position(Vector3(0.0f, -0.5f, 0.0f));
    auto makeCrate = [&](const std::string& name, float x) {
        auto crate = GameObject::CreatePrimitive(PrimitiveType::Cube);
        crate->set_name(name);
        crate->transform()->set_position(Vector3(x, 3.0f, 0.0f));
        crate->AddComponent<DistanceCullingBodyMarker>();
        // Both crates start kinematic, so the near one can fall only if the culler makes it
        // dynamic.
        crate->AddComponent<Rigidbody>()->set_isKinematic(true);
        return crate->GetComponent<Rigidbody>();
    };
    Ref<Rigidbody> near = makeCrate("Near crate", 2.0f);
    Ref<Rigidbody> far = makeCrate("Far crate", 80.0f);
    MakeMainCamera();
    // The reach is about 23.8. The near crate is 2 units from the view and the far one 80; after
    // the move below they are about 78 and 0 away, so their roles swap. The culler runs from the
    // frame steps here, with the view taken from the camera.
    AddCuller("Culler", 12.0f);  // reach: 11.78 + 12 from the view at the girl's depth

    Step(30);
    EXPECT_FALSE(near->isKinematic());
    EXPECT_TRUE(far->isKinematic());
    EXPECT_LT(near->transform()->position().y, 2.0f) << "the near crate falls";
    EXPECT_FLOAT_EQ(far->transform()->position().y, 3.0f) << "the far one waits";

    girl->transform()->set_position(Vector3(80.0f, 0.0f, 0.0f));
    // The camera has to move together with the girl, because the view is the camera's box at her
    // depth.
    Camera::main()->transform()->set_position(Vector3(80.0f, 0.0f, -10.0f));
    Step(30);
    EXPECT_TRUE(near->isKinematic());
    EXPECT_FALSE(far->isKinematic());
    EXPECT_LT(far->transform()->position().y, 2.0f);
}

// A character stops in one of two ways. Normally its AI is disabled and its controller stays
// enabled; with the AI in the free state the controller is disabled and the AI stays enabled. The
// tracker, the voice and the renderers go off in both cases, unless CullingOptions says otherwise.
// On return the culler must undo what it did itself and leave alone what the game had switched
// off.
TEST_F(CullerTest, CharactersSwitchOffAndTheirAiComesBackWithThem) {
    const Npc busy = MakeNpc("Busy", Vector3(0.0f, 0.0f, 0.0f));      // AI not in state 5
    const Npc idle = MakeNpc("Idle", Vector3(1.0f, 0.0f, 0.0f));      // AI in state 5
    const Npc keptAi = MakeNpc("Kept", Vector3(2.0f, 0.0f, 0.0f));    // AI switched off by the game
    const Npc optioned = MakeNpc("Optioned", Vector3(3.0f, 0.0f, 0.0f));
    idle.ai->AddState(DistanceActivationCuller::kNpcFreeState,
                      std::make_unique<AIState>(DistanceActivationCuller::kNpcFreeState, idle.go));
    idle.ai->ChangeState(DistanceActivationCuller::kNpcFreeState);
    Ref<CullingOptions> options = optioned.go->AddComponent<CullingOptions>();
    options->TypeNames = {"VelocityTracker"};  // the tracker keeps running, renderers are left alone
    Ref<DistanceActivationCuller> culler = AddCuller();
    ASSERT_TRUE(culler->EnsureScanned());
    ASSERT_EQ(culler->get_Entries().size(), 4u);
    // This comes after the scan, so the culler cannot rely on what was enabled at that time. It
    // has to see at the moment of culling that this AI is already off.
    keptAi.ai->set_enabled(false);

    // One pass is enough for the characters checked here; they are not taken in quarter slices as
    // whole objects are.
    culler->CullAround(PointView(1000.0f));
    EXPECT_FALSE(busy.ai->enabled()) << "the AI stops instead of the controller";
    EXPECT_TRUE(busy.controller->enabled());
    EXPECT_FALSE(busy.tracker->enabled());
    EXPECT_FALSE(busy.voice->enabled());
    EXPECT_FALSE(busy.body->enabled());
    EXPECT_TRUE(idle.ai->enabled()) << "a free AI stops with its controller";
    EXPECT_FALSE(idle.controller->enabled());
    // The options name the tracker as a type to keep and leave renderer culling at its default, so
    // both stay enabled. The voice is not named and stops as usual.
    EXPECT_TRUE(optioned.tracker->enabled());
    EXPECT_TRUE(optioned.body->enabled());
    EXPECT_FALSE(optioned.voice->enabled());

    culler->CullAround(PointView(0.0f));
    for (const Npc* npc : {&busy, &idle, &optioned}) {
        EXPECT_TRUE(npc->ai->enabled()) << npc->go->name() << ": switched on again, the AI runs again";
        EXPECT_TRUE(npc->controller->enabled()) << npc->go->name();
        EXPECT_TRUE(npc->tracker->enabled()) << npc->go->name();
        EXPECT_TRUE(npc->voice->enabled()) << npc->go->name();
        EXPECT_TRUE(npc->body->enabled()) << npc->go->name();
    }
    EXPECT_FALSE(keptAi.ai->enabled()) << "an AI the game switched off stays off";

    // A second cull and return works as the first: the characters are not lost after one.
    culler->CullAround(PointView(1000.0f));
    culler->CullAround(PointView(0.0f));
    EXPECT_TRUE(busy.ai->enabled());
    EXPECT_TRUE(busy.voice->enabled());
}

TEST_F(CullerTest, ANewGirlObjectScansAgainAndWithoutOneNothingHappens) {
    auto first = MakeWith<DistanceCullingMarker>("First", Vector3(500.0f, 0.0f, 0.0f));
    Ref<DistanceActivationCuller> culler = AddCuller();
    // The girl goes before the first scan. EnsureScanned then reports false, and since nothing has
    // been collected the far object stays on.
    Object::DestroyImmediate(girl);
    EXPECT_FALSE(culler->EnsureScanned());
    culler->CullAround(PointView(0.0f));
    EXPECT_TRUE(first->activeSelf()) << "no girl: nothing is culled";

    auto newGirl = Make("Girl again", Vector3::zero);
    gametest::AddGirlComponents(newGirl);
    Manager().SetCharacter(game::CharacterId::Girl, newGirl);
    ASSERT_TRUE(culler->EnsureScanned());
    EXPECT_FALSE(first->activeSelf());
    // Made after the scan, so it is missing from the list until a new girl object causes the next
    // one.
    auto second = MakeWith<DistanceCullingMarker>("Second", Vector3(500.0f, 0.0f, 0.0f));
    EXPECT_FALSE(IsIn(culler->get_Objects(), second));

    // The girl replaced (a respawn): the culled objects come back for the collection, then go off.
    Object::DestroyImmediate(newGirl);
    auto respawned = Make("Respawned", Vector3::zero);
    gametest::AddGirlComponents(respawned);
    Manager().SetCharacter(game::CharacterId::Girl, respawned);
    // First is off from the earlier scan, and a scan passes over what is switched off. Without
    // being switched on again beforehand it would drop out of the list and stay off.
    ASSERT_TRUE(culler->EnsureScanned());
    EXPECT_TRUE(IsIn(culler->get_Objects(), first));
    EXPECT_TRUE(IsIn(culler->get_Objects(), second));
}

TEST_F(CullerTest, TheRangeVariableSetsTheMarginAndTheNameModeSortsByTypeNames) {
    struct Case {
        int range;
        float margin;
    };
    for (const Case c : {Case{0, 12.0f}, Case{30, 30.0f}}) {
        Ref<DistanceActivationCuller> culler = GameObject::Create("Culler")->AddComponent<DistanceActivationCuller>();
        // The variable is set after the component is added and before its first step, which is
        // when it is read. A value of 0 counts as not set and leaves the margin at 12; 30 replaces
        // it.
        SetVariable(DistanceActivationCuller::kRangeVariable, c.range);
        Step(1);
        EXPECT_FLOAT_EQ(culler->margin, c.margin) << "range " << c.range;
        Object::DestroyImmediate(culler->gameObject());
    }

    Layers::SetName(21, DistanceActivationCuller::kLayerB);
    const Vector3 far(500.0f, 0.0f, 0.0f);
    auto marked = MakeWith<DistanceCullingMarker>("Marked", far);
    auto backdrop = MakeWith<DistanceCullingMarker>("Backdrop marker", far);
    // The marker alone put the first object on the list. The same marker on this layer does not,
    // because the object has no renderer.
    backdrop->set_layer(21);  // on layer B a marker also needs a renderer
    auto named = Make(DistanceActivationCuller::kCulledName, far);
    auto sound = MakeWith<LineRenderer>("Line", far);
    auto npc = MakeWith<BaseAI>("Villager", far);
    auto crate = MakeWith<DistanceCullingBodyMarker>("Crate", far);
    crate->AddComponent<Rigidbody>();
    Ref<DistanceActivationCuller> culler = AddCuller();
    // The mode has to be set before EnsureScanned: a scan is not repeated for the same girl, so a
    // later change would have no effect on these lists.
    SetVariable(DistanceActivationCuller::kScanModeVariable, 1);
    ASSERT_TRUE(culler->EnsureScanned());
    for (const auto& go : {marked, named, sound}) EXPECT_TRUE(IsIn(culler->get_Objects(), go)) << go->name();
    EXPECT_FALSE(IsIn(culler->get_Objects(), backdrop));
    EXPECT_TRUE(culler->get_Entries().empty()) << "no characters in this mode";
    ASSERT_EQ(culler->get_Bodies().size(), 1u);
    // The villager gets no entry and is not taken as a whole object either, so it is left running.
    // Bodies are still collected in this mode.
    EXPECT_TRUE(npc->activeSelf());
}

// --- game code reacting from inside a pass ---

TEST_F(CullerTest, PassesSurviveWhatEnableAndDisableHandlersDo) {
    struct Case {
        const char* name;
        // Given the culler and the three managed objects, sets up the first object's reaction.
        std::function<void(const Ref<DistanceActivationCuller>&, const std::vector<Ref<GameObject>>&)> arrange;
    };
    const Case cases[] = {
        {"destroys the next object at once",
         [](const Ref<DistanceActivationCuller>&, const std::vector<Ref<GameObject>>& objects) {
             // The destroyed object is next in the list, so the loop meets an entry whose object
             // no longer exists.
             objects[0]->GetComponent<CullReaction>()->onDisable = [o = objects[1]] { Object::DestroyImmediate(o); };
         }},
        {"switches another object on",
         [](const Ref<DistanceActivationCuller>&, const std::vector<Ref<GameObject>>& objects) {
             objects[0]->GetComponent<CullReaction>()->onDisable = [o = objects[2]] { o->SetActive(true); };
         }},
        {"destroys the culler at once",
         [](const Ref<DistanceActivationCuller>& culler, const std::vector<Ref<GameObject>>& objects) {
             objects[0]->GetComponent<CullReaction>()->onDisable = [culler] { Object::DestroyImmediate(culler->gameObject()); };
         }},
        {"destroys the girl",
         [](const Ref<DistanceActivationCuller>& culler, const std::vector<Ref<GameObject>>& objects) {
             // The girl is looked up when the handler runs, not when it is set up, so it is the
             // girl the culler holds at that moment.
             objects[0]->GetComponent<CullReaction>()->onDisable = [culler] { Object::DestroyImmediate(culler->get_Girl()); };
         }},
        {"asks the culler for another pass",
         [](const Ref<DistanceActivationCuller>& culler, const std::vector<Ref<GameObject>>& objects) {
             // Each direction starts a pass inside a pass: being switched on asks for a cull from
             // far away, and being switched off asks for another step of switching off.
             objects[0]->GetComponent<CullReaction>()->onEnable = [culler] { culler->CullAround(PointView(1000.0f)); };
             objects[0]->GetComponent<CullReaction>()->onDisable = [culler] { culler->DeactivateStep(); };
         }},
        {"destroys itself",
         [](const Ref<DistanceActivationCuller>&, const std::vector<Ref<GameObject>>& objects) {
             // Destroy waits, unlike DestroyImmediate in the cases above, so the object is still
             // there for the rest of the current pass and goes during the later steps.
             objects[0]->GetComponent<CullReaction>()->onDisable = [o = objects[0]] { Object::Destroy(o); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<GameObject>> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(MakeWith<DistanceCullingMarker>(std::string(c.name) + std::to_string(i), Vector3(float(i), 0, 0)));
            objects.back()->AddComponent<CullReaction>();
        }
        Ref<DistanceActivationCuller> culler = AddCuller(std::string("Culler ") + c.name);
        // The reactions are set before the scan, because the scan is the first thing to switch
        // these objects off.
        c.arrange(culler, objects);
        culler->EnsureScanned();  // switches them off: the reactions run
        // The view is near for two passes and far for two, in turn. Three objects make a slice of
        // one, so undisturbed the first object is switched on in pass 0 and off in pass 3, which
        // runs both of its handlers. The loop also ends as soon as the culler has been destroyed.
        for (int pass = 0; pass < 8 && culler; ++pass) culler->CullAround(PointView(pass % 4 < 2 ? 0.0f : 1000.0f));
        Step(2);
        if (culler) {
            culler->DeactivateStep();
            culler->CullAround(PointView(0.0f));
        }
        // The handlers are cleared in a loop of their own, before anything is destroyed.
        // Destroying an active object disables it, which would otherwise run a reaction that
        // reaches for other objects or the culler during the clean-up.
        for (const auto& go : objects)
            if (go) go->GetComponent<CullReaction>()->onEnable = go->GetComponent<CullReaction>()->onDisable = nullptr;
        for (const auto& go : objects)
            if (go) Object::DestroyImmediate(go);
        if (culler) Object::DestroyImmediate(culler->gameObject());
        // One case destroys the girl. The next needs one registered, as no scan happens without
        // her.
        if (!Manager().GetCharacter(game::CharacterId::Girl)) {
            girl = Make("Girl", Vector3::zero);
            Manager().SetCharacter(game::CharacterId::Girl, girl);
        }
    }
}

// The first character's AI is not in the free state, so culling it disables the AI and runs the
// handler, which destroys the culler halfway through the entry. The entry has to outlive its
// culler until its remaining components are switched; after that the pass must stop before the
// second character.
TEST_F(CullerTest, CharacterPassesSurviveAnAiThatDestroysTheCuller) {
    const Npc first = MakeNpc("First", Vector3::zero);
    const Npc second = MakeNpc("Second", Vector3(1.0f, 0.0f, 0.0f));
    Ref<DistanceActivationCuller> culler = AddCuller();
    ASSERT_TRUE(culler->EnsureScanned());
    first.ai->onDisable = [culler] { Object::DestroyImmediate(culler->gameObject()); };
    culler->CullAround(PointView(1000.0f));
    // Cleared because the reference it holds has gone empty, so running it again would reach
    // through nothing.
    first.ai->onDisable = nullptr;
    EXPECT_FALSE(culler);
    EXPECT_FALSE(first.tracker->enabled()) << "the entry being switched is finished";
    EXPECT_TRUE(second.tracker->enabled()) << "the pass stopped with its culler";
}

// --- content ---

TEST_F(CullerTest, CullersAndMarkersLoadFromSceneFiles) {
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Culler", "components": [
        {"type": "DistanceActivationCuller", "fields": {"margin": 20, "verbose": true}}]},
      {"id": 2, "name": "Ruins", "components": [{"type": "HierarchyActivationCuller", "fields": {"margin": 5}}]},
      {"id": 3, "name": "Torch", "parent": 2, "transform": {"position": [400, 0, 0]},
       "components": [{"type": "DistanceCullingMarker"}]},
      {"id": 4, "name": "Boulders", "components": [{"type": "DistanceCullingGroup"}, {"type": "CullingExclusionMarker"}]},
      {"id": 5, "name": "Crate", "components": [{"type": "Rigidbody"}, {"type": "DistanceCullingBodyMarker"}]},
      {"id": 6, "name": "Villager", "components": [{"type": "BaseAI"},
        {"type": "CullingOptions", "fields": {"TypeNames": ["AudioSource"], "cullRenderers": true}}]}]})";
    BuiltContent built = SceneFile::Load(text, "culling.scene.json");
    Ref<DistanceActivationCuller> culler = built.roots[0]->GetComponent<DistanceActivationCuller>();
    ASSERT_TRUE(culler);
    EXPECT_FLOAT_EQ(culler->margin, 20.0f);
    EXPECT_TRUE(culler->verbose);
    // Torch has a parent and is no root, so the indices of the roots skip it: 0 is Culler, 1 Ruins
    // and 2 Boulders.
    Ref<HierarchyActivationCuller> ruins = built.roots[1]->GetComponent<HierarchyActivationCuller>();
    ASSERT_TRUE(ruins);
    // The outer culler scans first. If it took Torch, it would switch it off, and the scan for
    // Ruins would then pass over it and find nothing.
    ASSERT_TRUE(culler->EnsureScanned());
    ASSERT_TRUE(ruins->EnsureScanned());
    ASSERT_EQ(ruins->get_Objects().size(), 1u);
    EXPECT_EQ(ruins->get_Objects()[0]->gameObject()->name(), "Torch");
    EXPECT_FALSE(IsIn(culler->get_Objects(), ruins->get_Objects()[0]->gameObject()))
        << "the outer culler leaves another culler's subtree alone";
    EXPECT_TRUE(built.roots[2]->GetComponent<DistanceCullingGroup>());
    // The method is found by its text name, so renaming it would still compile and break this call
    // at run time.
    culler->SendMessage("DeactivateStep");  // callable by name, for tools
}

}  // namespace
}  // namespace cullingtest

// Effects of objects meeting surfaces: an impact per collision, one slide per touching collider
// that follows the contact and grows with speed, slides that end with their collider, and the
// slide under a kinematic body; read off the picture where it shows.
#include "game/fx/effects/ContactFx.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/VelocityTracker.h"
#include "game/fx/effects/FxTestSupport.h"
#include "game/fx/effects/SurfaceTypeMap.h"
#include "game/state/CheckpointRestoreClone.h"

using namespace engine;
using namespace game;

namespace {

// The fixture gives the ground surface type 1 and fills slot 1 of both tables, so a contact with
// it finds an impact preset and a slide preset. A test drives the effect by calling the collision
// methods itself with a Collision made by Touch.
class ContactFxTest : public testsupport::FxPictureTest {
protected:
    void SetUp() override {
        FxPictureTest::SetUp();
        ground = GameObject::CreatePrimitive(PrimitiveType::Cube);
        ground->set_name("Ground");
        // A unit cube centred at y = -1 has its top face at y = -0.5, the height that Touch gives
        // its contacts.
        ground->transform()->set_position({0, -1, 0});
        ground->transform()->set_localScale({10, 1, 2});
        // The collider stays while the cube is not drawn, so a probe at the surface reads
        // particles and not the ground.
        ground->GetComponent<Renderer>()->set_enabled(false);
        ground->AddComponent<SurfaceTypeMap>()->FixedType = 1;
        impacts = ScriptableObject::CreateInstance<NamedSlotTable>();
        slides = ScriptableObject::CreateInstance<NamedSlotTable>();
        impacts->slots[1] = Preset(Sparks(false, 0.1f, 0.3f));
        // Count looks for this name inside the names of the spawned objects, so the two presets
        // need names that do not contain each other.
        impacts->slots[1]->set_name("Impact");
        // At 30 particles a second, each living 0.3 s, about nine overlap at full intensity,
        // enough for a nearly white probe.
        slides->slots[1] = Preset(Sparks(true, 1.0f, 0.3f, 30.0f));
        slides->slots[1]->set_name("Slide");
    }
    // A crate off the mask of the surface rays, its components added before it wakes.
    Ref<GameObject> Crate(Vector3 at) {
        const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Cube);
        go->set_name("Crate");
        // Waking is left to the caller, who has to set tables and other fields first and then
        // activate the crate.
        go->SetActive(false);
        go->set_layer(5);
        go->GetComponent<Renderer>()->set_enabled(false);
        go->transform()->set_position(at);
        go->AddComponent<VelocityTracker>();
        return go;
    }
    // A crate with the impact and slide tables, awake.
    Ref<CollisionSlideFx> SlidingCrate(const std::function<void(const Ref<GameObject>&)>& before = {}) {
        // At the origin the unit crate reaches down to y = -0.5, so it rests exactly on the
        // ground.
        const Ref<GameObject> crate = Crate({0, 0, 0});
        const Ref<CollisionSlideFx> fx = crate->AddComponent<CollisionSlideFx>();
        fx->ImpactTable = impacts;
        fx->SlideTable = slides;
        // The hook runs after the tables are set but before activation, so it can still add
        // components or change the layer and size.
        if (before) before(crate);
        crate->SetActive(true);
        return fx;
    }
    // Builds a collision with two contacts, 0.2 apart in z, so that their mean differs from both.
    // For x = 2 the mean is {2, -0.5, 0.1}, which shows whether a slide uses the average or just
    // the first contact.
    Collision Touch(float x) const {
        Collision c;
        c.collider = ground->GetComponent<Collider>();
        c.gameObject = ground;
        ContactPoint p;
        p.point = {x, -0.5f, 0};
        p.normal = Vector3::up;
        p.otherCollider = c.collider;
        c.contacts = {p, p};
        c.contacts[1].point.z = 0.2f;
        return c;
    }
    static int Count(const char* presetName) {
        int n = 0;
        for (const Ref<FxInstance>& fx : Object::FindObjectsOfType<FxInstance>())
            if (fx->gameObject()->name().find(presetName) != std::string::npos) ++n;
        return n;
    }

    Ref<GameObject> ground;
    Ref<NamedSlotTable> impacts, slides;
};

}  // namespace

TEST_F(ContactFxTest, EveryEnterLeavesAnImpactButOneColliderKeepsOneSlideThatFollowsAndEnds) {
    const Ref<CollisionSlideFx> fx = SlidingCrate();
    const Ref<GameObject> crate = fx->gameObject();
    fx->OnCollisionEnter(Touch(0));
    // The same collider enters twice without an exit between: the impacts add up to two, while the
    // slide is still the one from the first call.
    fx->OnCollisionEnter(Touch(0));
    EXPECT_EQ(Count("Impact"), 2);
    EXPECT_EQ(Count("Slide"), 1);
    ASSERT_EQ(fx->get_Slides().size(), 1u);
    const Ref<FxInstance> slide = fx->get_Slides()[0].second;
    EXPECT_TRUE(slide->transform()->parent() == ground->transform());
    const Vector3 heading = slide->transform()->forward();
    // Stay moves it to the mean contact and turns only its up to the mean normal.
    Collision stay = Touch(2);
    // The normals (0, 1, 0) and (0.7071, 0.7071, 0) add up to (0.7071, 1.7071, 0), which
    // normalises to (0.3827, 0.9239, 0), a tilt of 22.5 degrees.
    stay.contacts[1].normal = Vector3(1, 1, 0).normalized();
    fx->OnCollisionStay(stay);
    EXPECT_TRUE(Vector3::Distance(slide->transform()->position(), {2, -0.5f, 0.1f}) < 1e-4f);
    EXPECT_TRUE(Vector3::Distance(slide->transform()->up(), Vector3(0.3827f, 0.9239f, 0)) < 1e-3f);
    EXPECT_GT(Vector3::Dot(slide->transform()->forward(), heading), 0.9f);
    // Dragged along at its top speed: the slide at full intensity, painted at the contact.
    for (int i = 0; i < 30; ++i) {
        // One sixtieth of a unit per frame is 1 unit a second. No Stay is called in this loop, so
        // the slide remains at x = 2 while the crate moves on.
        crate->transform()->set_position(crate->transform()->position() + Vector3(1.0f / 60.0f, 0, 0));
        Step();
    }
    EXPECT_NEAR(slide->get_Intensity(), 1.0f, 1e-3f);
    EXPECT_GT(Brightness(Probe(2, -0.5f)), 600);
    fx->OnCollisionExit(Touch(2));
    EXPECT_TRUE(fx->get_Slides().empty());
    // Exit drops the slide from the list and silences it at once, but the instance lives on so
    // that its last particles can die.
    EXPECT_EQ(slide->get_Intensity(), 0.0f);
    // 30 frames are 0.5 s, longer than the 0.3 s a particle lives, so both the instance and its
    // picture must be gone.
    Step(30);
    EXPECT_FALSE(slide);
    EXPECT_EQ(Brightness(Probe(2, -0.5f)), 0);
}

TEST_F(ContactFxTest, ADestroyedColliderEndsItsSlideAtTheNextUpdate) {
    const Ref<CollisionSlideFx> fx = SlidingCrate();
    fx->OnCollisionEnter(Touch(0));
    const Ref<FxInstance> slide = fx->get_Slides().at(0).second;
    // No exit call comes with this, so the entry is still listed until the next update notices
    // that its collider is gone.
    Object::DestroyImmediate(ground->GetComponent<Collider>());
    EXPECT_EQ(fx->get_Slides().size(), 1u);
    Step();
    EXPECT_TRUE(fx->get_Slides().empty());
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->get_Intensity(), 0.0f);
    // The slide ends softly: what is left is at most the 0.3 s lifetime of its particles.
    EXPECT_LE(slide->get_RemainingLifetime(), 0.3f);
}

TEST_F(ContactFxTest, AForwardPointingIntoTheSurfaceHintsTheOwnUp) {
    const Ref<CollisionSlideFx> fx = SlidingCrate();
    const Ref<GameObject> crate = fx->gameObject();
    // Unrotated, the crate's forward lies along the surface and can serve as the hint itself.
    EXPECT_EQ(fx->UpHintFor(Vector3::down), Vector3::forward);
    // Now the forward is (0, -1, 0), parallel to the normal and useless as a heading, while the up
    // is (0, 0, 1). The expected vector is the same as before but comes from the other axis.
    crate->transform()->set_rotation(Quaternion::LookRotation(Vector3::down, Vector3::forward));
    EXPECT_TRUE(Vector3::Distance(fx->UpHintFor(Vector3::down), Vector3::forward) < 1e-5f) << "its up";
    fx->OnCollisionEnter(Touch(0));
    ASSERT_EQ(fx->get_Slides().size(), 1u);
    EXPECT_TRUE(Vector3::Distance(fx->get_Slides()[0].second->transform()->forward(), Vector3::forward) < 1e-4f);
}

TEST_F(ContactFxTest, TheTemplateCopyTakesNoSlideAlong) {
    Ref<CheckpointRestoreClone> clone;
    // The hook assigns the captured variable before SlidingCrate returns, so the clone component
    // is present when the crate wakes.
    const Ref<CollisionSlideFx> fx = SlidingCrate([&](const Ref<GameObject>& crate) { clone = crate->AddComponent<CheckpointRestoreClone>(); });
    fx->OnCollisionEnter(Touch(0));
    const Ref<FxInstance> slide = fx->get_Slides().at(0).second;
    clone->PrepareTemplate();
    // No frame is stepped after PrepareTemplate, so a removal put off to a later frame would fail
    // here.
    EXPECT_FALSE(slide) << "removed at once";
    EXPECT_TRUE(fx->get_Slides().empty());
    ASSERT_TRUE(clone->templateCopy);
    // Passing true includes inactive children, so an effect hidden in the copy would be found too.
    EXPECT_TRUE(clone->templateCopy->GetComponentsInChildren<FxInstance>(true).empty());
}

TEST_F(ContactFxTest, AKinematicBodyKeepsASlideUnderItWhichGoesWhenItTurnsDynamic) {
    const Ref<GameObject> crate = Crate({0, 0, 0});
    const Ref<Rigidbody> body = crate->AddComponent<Rigidbody>();
    // Without this the body, still dynamic in the first step, could fall away from its start
    // position.
    body->set_useGravity(false);
    const Ref<KinematicSlideFx> fx = crate->AddComponent<KinematicSlideFx>();
    fx->SurfaceTable = slides;
    crate->SetActive(true);
    Step();
    EXPECT_FALSE(fx->get_Slide());
    body->set_isKinematic(true);
    Step();
    const Ref<FxInstance> slide = fx->get_Slide();
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->get_Intensity(), 0.0f) << "still";
    EXPECT_TRUE(slide->transform()->parent() == ground->transform());
    for (int i = 0; i < 30; ++i) {
        // Two units a second for 30 frames carries the crate from x = 0 to x = 1. The intensity
        // still stops at 1.
        crate->transform()->set_position(crate->transform()->position() + Vector3(2.0f / 60.0f, 0, 0));
        Step();
    }
    EXPECT_NEAR(slide->get_Intensity(), 1.0f, 1e-3f) << "twice its top speed";
    EXPECT_TRUE(Vector3::Distance(slide->transform()->position(), crate->transform()->position()) < 1e-4f);
    // The crate passed x = 0.5 a quarter of a second ago, and particles live 0.3 s in world space,
    // so those dropped there are still visible.
    EXPECT_GT(Brightness(Probe(0.5f, 0)), 600) << "its trail";
    body->set_isKinematic(false);
    Step();
    EXPECT_FALSE(fx->get_Slide());
    // One frame is shorter than the particles' 0.3 s, so this tells removal at once from a stop
    // that lets them fade.
    EXPECT_FALSE(slide) << "destroyed, not parked";
}

TEST_F(ContactFxTest, AKinematicSlideWithoutATableRefusesToWake) {
    const Ref<GameObject> crate = Crate({0, 0, 0});
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<KinematicSlideFx>();
    // The exception thrown on waking does not reach the test; it is caught and logged, which is
    // why the log is searched.
    crate->SetActive(true);
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("needs a surface table"), std::string::npos);
}

TEST_F(ContactFxTest, ASmallCrateOnTheSurfaceRaysMaskFindsTheGroundNotItself) {
    // Half a unit high: the probe starts on its own top, where a ray would find the crate first.
    const Ref<CollisionSlideFx> fx = SlidingCrate([](const Ref<GameObject>& crate) {
        crate->set_layer(0);
        // Half a unit high and centred at y = -0.25, the crate spans -0.5 to 0 and still stands on
        // the ground.
        crate->transform()->set_localScale({0.5f, 0.5f, 0.5f});
        crate->transform()->set_position({0, -0.25f, 0});
    });
    fx->OnCollisionEnter(Touch(0));
    EXPECT_EQ(Count("Impact"), 1);
    ASSERT_EQ(fx->get_Slides().size(), 1u);
    EXPECT_TRUE(fx->get_Slides()[0].second->transform()->parent() == ground->transform()) << "on the ground";
}

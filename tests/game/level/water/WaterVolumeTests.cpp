// Water contact and buoyancy as objects meet the water: the water volume's list of water
// surfaces and its two events, the surface offset, and a buoyant body's sample points and the
// push they get.
#include "game/level/water/WaterVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/fx/effects/SurfaceTypeMap.h"

using namespace motortest;

namespace {

// Places trigger boxes that act as water, moves a floating object through them and checks what the
// water volume lists and which events it raises. The handlers installed by Floater write into a
// shared log, so the number and order of events can be compared as plain strings. Contacts come
// from physics steps, so a move must be followed by steps before the list or the log is read. The
// last test calls the contact methods directly instead and takes no steps. The slicing and
// floating tests look at Buoyancy itself and at where a crate comes to rest.
class WaterVolumeTest : public MotorTest {
protected:
    // A water surface: a trigger box whose top is at y = top, type 3 unless told otherwise.
    Ref<BoxCollider> Water(const char* name, float x, float top, int type = SurfaceTypeMap::kWaterSurfaceType) {
        // The box is 2 high, so its centre lies 1 below the wanted surface: top 10 gives a centre
        // at 9 and a box from 8 to 10.
        Ref<BoxCollider> box = MakeBox(name, Vector3(x, top - 1.0f, 0), Vector3(4, 2, 2));
        box->set_isTrigger(true);
        const Ref<SurfaceTypeMap> map = box->gameObject()->AddComponent<SurfaceTypeMap>();
        map->FixedType = type;
        return box;
    }
    // A floating object: a kinematic body with a trigger box and a water volume at (x, y).
    Ref<WaterVolume> Floater(Vector3 at) {
        Ref<BoxCollider> box = MakeBox("Floater", at, Vector3(0.5f, 0.5f, 0.5f));
        box->set_isTrigger(true);
        // Kinematic, so gravity does not pull the floater away from the place a test gives it.
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        const Ref<WaterVolume> volume = box->gameObject()->AddComponent<WaterVolume>();
        // Both handlers are added before any step, so the first contact is logged too.
        volume->Entered += [this](WaterVolume*, WaterVolumeEventArgs* e) { log.push_back("entered " + e->get_Collider()->gameObject()->name()); };
        volume->Exited += [this](WaterVolume*, WaterVolumeEventArgs* e) { log.push_back("exited " + e->get_Collider()->gameObject()->name()); };
        return volume;
    }
    void MoveTo(const Ref<WaterVolume>& v, float x, float y = 10.0f) {
        // The body is moved rather than the transform, and two steps follow so that the contacts
        // are up to date for the caller.
        v->GetComponent<Rigidbody>()->MovePosition(Vector3(x, y, 0));
        Step(2);
    }

    std::vector<std::string> log;
};

}  // namespace

TEST_F(WaterVolumeTest, TheFirstWaterEnteredAndTheLastLeftRaiseTheEvents) {
    // A covers x from -2 to 2, B from 1 to 5 and Mud from -8 to -4. The floater is 0.5 wide, so it
    // reaches 0.25 to either side of its x.
    Water("A", 0.0f, 10.0f);
    Water("B", 3.0f, 10.0f);
    Water("Mud", -6.0f, 10.0f, 0);
    const Ref<WaterVolume> v = Floater(Vector3(-6, 10, 0));
    Step(2);
    EXPECT_TRUE(v->get_WaterColliders().empty()) << "not water";
    MoveTo(v, -0.5f);
    // At 1.5 the floater lies inside the overlap of A and B (1 to 2). Both are listed, but B is
    // not the first water, so no event follows.
    MoveTo(v, 1.5f);
    EXPECT_EQ(v->get_WaterColliders().size(), 2u);
    // From 3.25 to 3.75 it has left A (edge at 2) and is still in B. A drops out silently because
    // one water remains.
    MoveTo(v, 3.5f);
    EXPECT_EQ(v->get_WaterColliders().size(), 1u);
    MoveTo(v, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"entered A", "exited B"}));
}

TEST_F(WaterVolumeTest, ADestroyedWaterLeavesAtThePruneWithoutExited) {
    const Ref<BoxCollider> a = Water("A", 0.0f, 10.5f);
    const Ref<WaterVolume> v = Floater(Vector3(20, 10, 0));
    Step();
    MoveTo(v, 0.0f);
    ASSERT_EQ(log, std::vector<std::string>{"entered A"});
    EXPECT_NEAR(v->GetSurfaceOffset(), 0.5f, 0.05f) << "the top stands 0.5 above the origin";
    EXPECT_NEAR(v->GetDepth(), v->GetSurfaceOffset(), 1e-6f);
    Object::Destroy(a->gameObject());
    // The destroyed box has to leave the list during these steps. An entry that stayed would still
    // count as water and keep the offset above zero.
    Step(2);
    EXPECT_EQ(v->GetSurfaceOffset(), 0.0f);
    EXPECT_TRUE(v->GetOccupants().empty());
    EXPECT_EQ(log, std::vector<std::string>{"entered A"}) << "no Exited for a destroyed water";

    // A water top below the origin gives no offset.
    Water("Low", 0.0f, 9.0f);
    // The floater reaches down to 8.95, just under the top at 9, while its origin is 0.2 above it.
    // The offset is then 0 and not -0.2.
    MoveTo(v, 0.0f, 9.2f);
    // Contact is required first, otherwise the zero below could simply come from an empty list.
    ASSERT_FALSE(v->GetOccupants().empty());
    EXPECT_EQ(v->GetSurfaceOffset(), 0.0f);
}

TEST_F(WaterVolumeTest, SlicingAndWeldingKeepAtMostTheLimit) {
    // The second vector is the full size, so the cube runs from -1 to 1. Two slices give cells 1
    // wide with centres at -0.5 and 0.5, hence the values below.
    const Bounds cube(Vector3(0, 0, 0), Vector3(2, 2, 2));
    std::vector<Vector3> two = Buoyancy::Slice(cube, 2, nullptr, nullptr);
    ASSERT_EQ(two.size(), 8u);
    EXPECT_EQ(two[0], Vector3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(two[1], Vector3(-0.5f, -0.5f, 0.5f)) << "k innermost";
    Buoyancy::Weld(two, 16);
    EXPECT_EQ(two.size(), 8u) << "under the limit: kept";
    std::vector<Vector3> three = Buoyancy::Slice(cube, 3, nullptr, nullptr);
    ASSERT_EQ(three.size(), 27u);
    // 27 points are over the limit of 16, so welding goes on until exactly 16 are left.
    Buoyancy::Weld(three, 16);
    EXPECT_EQ(three.size(), 16u);
    std::vector<Vector3> few = {Vector3::zero, Vector3::one};
    Buoyancy::Weld(few, 1);
    EXPECT_EQ(few.size(), 2u) << "a limit below 2 welds nothing";
}

TEST_F(WaterVolumeTest, ABuoyantBodyFloatsWhereAPlainOneSinks) {
    Water("Pond", 0.0f, 3.0f);
    // The crate is switched off while its components are added, so the mass, the water volume and
    // the buoyancy are in place when it is switched on. Both crates start with their underside at
    // 3.2, just above the pond's surface at 3, and at x = -1 and 1 they do not touch each other.
    const auto body = [&](float x, bool buoyant) {
        Ref<BoxCollider> box = MakeBox("Crate", Vector3(x, 3.5f, 0), Vector3(0.6f, 0.6f, 0.6f));
        box->gameObject()->SetActive(false);
        Ref<Rigidbody> rb = box->gameObject()->AddComponent<Rigidbody>();
        rb->set_mass(1.0f);
        if (buoyant) {
            box->gameObject()->AddComponent<WaterVolume>();
            box->gameObject()->AddComponent<Buoyancy>();
        }
        box->gameObject()->SetActive(true);
        return rb;
    };
    const Ref<Rigidbody> floating = body(-1.0f, true), sinking = body(1.0f, false);
    Step();
    const Ref<Buoyancy> b = floating->GetComponent<Buoyancy>();
    ASSERT_EQ(b->get_Voxels().size(), 8u);
    // One sample cell of a 0.6 cube cut in two is 0.3 high.
    EXPECT_NEAR(b->get_VoxelHalfHeight(), 0.15f, 0.02f);
    // With a half height of 0.15 this is 1 / 0.3 + 0.5, about 3.83.
    EXPECT_NEAR(b->get_SubmersionFactor(), 1.0f / (2.0f * b->get_VoxelHalfHeight()) + 0.5f, 1e-4f);
    // 1000 x 9.81 x (1 / 500), shared by the 8 points.
    EXPECT_NEAR(b->get_LocalArchimedesForce().y, 1000.0f * 9.81f * 0.002f / 8.0f, 0.05f);
    // The first argument is the water level and the second the height of the point. Three units
    // under the level, below, gives the full value 1.
    EXPECT_EQ(b->SubmersionAt(2.0f, 2.0f), 0.0f) << "a point at the level: no push";
    EXPECT_EQ(b->SubmersionAt(3.0f, 0.0f), 1.0f);
    // Four seconds at 60 steps a second. The full push of 8 points is 19.62 against a weight of
    // 9.81, so the crate balances with about half of it and settles near the level of 3.
    Step(240);
    EXPECT_GT(floating->position().y, 2.5f) << "it floats at the surface";
    EXPECT_LT(floating->position().y, 3.3f);
    EXPECT_LT(sinking->position().y, 1.0f) << "without buoyancy it goes down to the floor";
}

TEST_F(WaterVolumeTest, OneWaterEnteredTwiceNeedsTwoExitsAndHandlersRunInTurnUntilOneThrows) {
    const Ref<BoxCollider> a = Water("A", 0.0f, 10.0f);
    const Ref<BoxCollider> mud = Water("Mud", 5.0f, 10.0f, 0);
    const Ref<WaterVolume> v = Floater(Vector3(20, 10, 0));
    EXPECT_EQ(v->Entered.Count(), 2u) << "the shared empty handler, then the test's";
    // Kept in a variable because the same handler is handed over again when it is removed.
    const WaterVolumeHandler::Handler second([this](WaterVolume*, WaterVolumeEventArgs*) { log.push_back("second"); });
    v->AddEnteredHandler(second);
    // Called directly with the floater far away at x = 20, so no real contact mixes with these
    // calls.
    v->OnTriggerEnter(a);
    v->OnTriggerEnter(a);
    v->OnTriggerEnter(mud);
    EXPECT_EQ(v->GetOccupants().size(), 2u) << "listed twice; mud is not water";
    // Takes out one of the two entries for A. The list is not empty yet, so Exited is not raised.
    v->OnTriggerExit(a);
    EXPECT_EQ(log, (std::vector<std::string>{"entered A", "second"}));
    v->OnTriggerExit(a);
    EXPECT_EQ(log.back(), "exited A");

    // A throwing handler ends the call there; removing it through either pair restores the rest.
    log.clear();
    v->RemoveEnteredHandler(second);
    const WaterVolumeHandler::Handler thrower([](WaterVolume*, WaterVolumeEventArgs*) { throw InvalidOperationException("boom"); });
    WaterVolume* sender = nullptr;
    // Putting the thrower in front makes it run before the logging handler, and the recorder of
    // the sender is added at the end. Neither may run once it throws.
    v->Entered = WaterVolumeHandler(thrower) + v->Entered;
    v->add_Entered([&](WaterVolume* s, WaterVolumeEventArgs*) { sender = s; });
    EXPECT_THROW(v->OnTriggerEnter(a), InvalidOperationException);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sender, nullptr);
    // Clears A from the list again, so that the next enter counts as the first water and raises
    // Entered.
    v->OnTriggerExit(a);
    log.clear();
    v->remove_Entered(thrower);
    v->OnTriggerEnter(a);
    EXPECT_EQ(log, std::vector<std::string>{"entered A"});
    EXPECT_EQ(sender, v.get());
}

// Transform poses and the hierarchy.
#include "support/EngineFixture.h"

using namespace engine;

namespace {
using TransformTest = testsupport::EngineTest;

// Compares each axis separately with an absolute tolerance, because poses that pass through
// matrices and quaternions pick up small rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPose) {
    struct Case {
        Vector3 parentPos, parentEuler, parentScale;
    };
    // From a parent that changes nothing, through rotation alone and rotation with uniform scale,
    // to a quarter turn with uneven scale.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
        {{-4, 0, 2}, {30, 45, 60}, {2, 2, 2}},
        {{0, 5, 0}, {0, 0, 90}, {2, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        auto parent = GameObject::Create("p");
        parent->transform()->set_position(c.parentPos);
        parent->transform()->set_eulerAngles(c.parentEuler);
        parent->transform()->set_localScale(c.parentScale);

        auto kept = GameObject::Create("kept");
        kept->transform()->set_position({3, 1, -2});
        kept->transform()->set_rotation(Quaternion::Euler(10, 20, 30));
        // Keeping the world pose means the local one is worked out again against the parent, so
        // position and rotation must read as they did before the call.
        kept->transform()->SetParent(parent->transform(), true);
        ExpectNear(kept->transform()->position(), {3, 1, -2});
        // Compared as an angle because q and -q have different components but are the same
        // rotation.
        EXPECT_LT(Quaternion::Angle(kept->transform()->rotation(), Quaternion::Euler(10, 20, 30)), 0.05f);

        auto moved = GameObject::Create("moved");
        moved->transform()->set_position({3, 1, -2});
        moved->transform()->SetParent(parent->transform(), false);
        // Dropping the world pose keeps the local numbers and lets the object move. In the second
        // case, {3, 1, -2} turned 90 degrees about y is {-2, 1, -3}, and adding the parent's {1,
        // 2, 3} puts it at {-1, 3, 0}.
        ExpectNear(moved->transform()->localPosition(), {3, 1, -2});
        ExpectNear(moved->transform()->position(), parent->transform()->TransformPoint({3, 1, -2}));
    }
}

TEST_F(TransformTest, TransformPointRoundTrips) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    a->transform()->set_position({1, -2, 3});
    a->transform()->set_eulerAngles({15, 70, -20});
    a->transform()->set_localScale({2, 3, 0.5f});
    b->transform()->set_localPosition({0.5f, 1, 2});
    b->transform()->set_localEulerAngles({0, 45, 0});
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-7, 0.25f, 9)}) {
        // Each pair is checked on b, whose parent is moved, turned and unevenly scaled, so the
        // inverse has to undo the whole chain and not just b's local pose.
        ExpectNear(b->transform()->InverseTransformPoint(b->transform()->TransformPoint(p)), p);
        ExpectNear(b->transform()->InverseTransformDirection(b->transform()->TransformDirection(p)), p);
        ExpectNear(b->transform()->InverseTransformVector(b->transform()->TransformVector(p)), p);
    }
    // The local origin maps to the object's own position.
    ExpectNear(b->transform()->TransformPoint(Vector3::zero), b->transform()->position());
    ExpectNear(a->transform()->lossyScale(), {2, 3, 0.5f});
}

TEST_F(TransformTest, DirectionsRotateAndTranslate) {
    auto t = GameObject::Create("t")->transform();
    t->set_eulerAngles({0, 90, 0});
    // A quarter turn about y takes forward from +z to +x, and right from +x to -z.
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->right(), {0, 0, -1});
    t->Translate({0, 0, 2});  // self space: along forward
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    // Adds to the existing 90 degrees, so the object now faces the opposite way from where it
    // began, along -z.
    t->Rotate(0, 90, 0);
    ExpectNear(t->forward(), {0, 0, -1});
    t->set_position({1, 0, 0});
    // Moves the position around the origin: {1, 0, 0} turned 90 degrees about up lands on {0, 0,
    // -1}, the same way right turned above.
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    ExpectNear(t->position(), {0, 0, -1});
    // The argument is a point to face, not a direction. From {0, 0, -1} the point {0, 0, 5} lies
    // straight along +z.
    t->LookAt(Vector3(0, 0, 5));
    ExpectNear(t->forward(), {0, 0, 1});
}

TEST_F(TransformTest, HierarchyQueries) {
    auto a = GameObject::Create("a")->transform();
    auto b = GameObject::Create("b")->transform();
    auto c = GameObject::Create("c")->transform();
    b->SetParent(a);
    c->SetParent(a);
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_TRUE(a->GetChild(1) == c);
    // Valid indices run from 0 to childCount() - 1, so with two children 2 is the first that
    // throws.
    EXPECT_THROW(a->GetChild(2), IndexOutOfRangeException);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_TRUE(b->IsChildOf(a));
    // A transform counts as a child of itself, so this query alone does not tell a real descendant
    // from the same object.
    EXPECT_TRUE(a->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(b));
    EXPECT_TRUE(b->root() == a);
    EXPECT_TRUE(a->Find("b") == b);
    // b is already below a. The refusal logs one error and leaves a without a parent.
    a->SetParent(b);  // would make a cycle: refused
    EXPECT_FALSE(a->parent().IsSet());
    EXPECT_EQ(Debug::CountOf(LogType::Error), 1);
    // Cleared first because the calls above may have set the flag already; after this, only
    // set_position can have raised it.
    a->set_hasChanged(false);
    a->set_position({1, 0, 0});
    EXPECT_TRUE(a->hasChanged());
}

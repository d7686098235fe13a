// The cached world pose against one worked out afresh from the local poses up the parent
// chain, to the bit, after every kind of change at every depth.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The uncached walk: the same operations, in the same order, as the pose had before caching.
Matrix4x4 FreshMatrix(const Transform& t) {
    // The comparison is to the bit, so the order of the floating-point operations here matters as
    // much as the formula.
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The parent's matrix goes on the left: a point is taken through the local pose first and then
    // through each ancestor up to the root. A root's world matrix is just its local one.
    return t.parentPtr_() ? FreshMatrix(*t.parentPtr_()) * local : local;
}
// Puts the local position through the parent's matrix instead of reading the translation out of
// the object's own matrix. The object's own rotation and scale take no part.
Vector3 FreshPosition(const Transform& t) {
    return t.parentPtr_() ? FreshMatrix(*t.parentPtr_()).MultiplyPoint3x4(t.localPosition()) : t.localPosition();
}
Quaternion FreshRotation(const Transform& t) {
    return t.parentPtr_() ? FreshRotation(*t.parentPtr_()) * t.localRotation() : t.localRotation();
}
// A per-axis product up the chain that ignores rotation. With a at {2, 2, 2} under a root of {1,
// 1, 1}, b's {1, 0.5, 1} gives {2, 1, 2}.
Vector3 FreshScale(const Transform& t) {
    return t.parentPtr_() ? Vector3::Scale(FreshScale(*t.parentPtr_()), t.localScale()) : t.localScale();
}

// Stricter than operator==: 0.0 and -0.0 count as different, while two NaNs with the same bits
// count as equal. T must have no padding, since padding bytes would be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Keeps the objects of one test by name and collects each disagreement between the cached pose and
// the fresh walk as text. Nothing fails at the point of reading; the test checks at the end that
// the list is empty, so a single run shows every edit and value that went wrong.
class TransformCacheTest : public testsupport::EngineTest {
protected:
    Transform& T(const std::string& name) { return *objects.at(name)->transform(); }
    void Make(const std::string& name, const std::string& parent, Vector3 pos, Vector3 euler, Vector3 scale) {
        Ref<GameObject> go = GameObject::Create(name);
        // The parent must have been made already, since looking up an unknown name throws. The
        // pose is set after parenting, so the three values are relative to the parent.
        if (!parent.empty()) go->transform()->SetParent(T(parent).transform(), false);
        go->transform()->set_localPosition(pos);
        go->transform()->set_localEulerAngles(euler);
        go->transform()->set_localScale(scale);
        objects[name] = go;
    }
    // Reads every cached value (so the next change must drop them) and compares it with the walk.
    void Check(const std::string& where) {
        // The map goes in name order, not down the hierarchy, so a child may be read before its
        // ancestors: "a" comes before "root". The cache has to give the right answer whichever is
        // asked first.
        for (auto& [name, go] : objects) {
            if (!go) continue;
            const Transform& t = *go->transform();
            const std::string at = where + ", " + name;
            if (!SameBits(t.position(), FreshPosition(t))) mismatches.push_back(at + ": position");
            if (!SameBits(t.rotation(), FreshRotation(t))) mismatches.push_back(at + ": rotation");
            if (!SameBits(t.lossyScale(), FreshScale(t))) mismatches.push_back(at + ": scale");
            if (!SameBits(t.localToWorldMatrix(), FreshMatrix(t))) mismatches.push_back(at + ": matrix");
            if (!SameBits(t.TransformPoint({1, 2, 3}), FreshMatrix(t).MultiplyPoint3x4({1, 2, 3})))
                mismatches.push_back(at + ": TransformPoint");
        }
    }
    std::map<std::string, Ref<GameObject>> objects;
    std::vector<std::string> mismatches;
};

}  // namespace

TEST_F(TransformCacheTest, EveryDescendantMatchesAFreshWalkAfterEachEdit) {
    // root - a - b - c - d (depth 4), with a branch a - e - f and a separate root r - s.
    Make("root", "", {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
    Make("a", "root", {0.5f, -1, 2}, {10, 0, 45}, {2, 2, 2});
    Make("b", "a", {3, 0, -1}, {0, -60, 15}, {1, 0.5f, 1});
    Make("c", "b", {-2, 1, 0.25f}, {33, 12, -7}, {1.5f, 1, 0.75f});
    Make("d", "c", {0.1f, 0.2f, 0.3f}, {5, 5, 5}, {1, 1, 1});
    Make("e", "a", {0, 4, 0}, {90, 0, 0}, {1, 3, 1});
    Make("f", "e", {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Make("r", "", {-10, 0, 5}, {0, 180, 0}, {1, 1, 1});
    Make("s", "r", {2, 0, 0}, {45, 45, 0}, {2, 1, 1});

    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    // The edits run in this order and each starts from the hierarchy the last one left. Moving b
    // under s and then e under d makes one chain r - s - b - c - d - e - f. Detaching c, and then
    // the children of s, leaves c - d - e - f, r - s and b apart. Only then can r go under f:
    // before c was detached, r was an ancestor of f and the move would have closed a cycle. Put
    // new edits in with that in mind.
    const std::vector<Edit> edits = {
        {"local position at the root", [&] { T("root").set_localPosition({4, -2, 7}); }},
        {"world position at depth 2", [&] { T("b").set_position({0, 10, 0}); }},
        {"local rotation at depth 1", [&] { T("a").set_localRotation(Quaternion::Euler(0, 90, 20)); }},
        {"world rotation at depth 3", [&] { T("c").set_rotation(Quaternion::Euler(-30, 0, 60)); }},
        {"local scale at depth 2", [&] { T("b").set_localScale({3, 1, 0.5f}); }},
        {"world position and rotation at depth 4", [&] { T("d").SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 0, 90)); }},
        {"translate, rotate and look at", [&] {
             T("e").Translate(1, 0, 0);
             T("b").Rotate(0, 45, 0, Space::World);
             T("c").RotateAround({0, 0, 0}, {0, 1, 0}, 30);
             T("f").LookAt(Vector3(5, 5, 5));
         }},
        {"re-parent keeping the world pose", [&] { T("b").SetParent(T("s").transform(), true); }},
        {"re-parent dropping the world pose", [&] { T("e").SetParent(T("d").transform(), false); }},
        {"detach", [&] { T("c").SetParent(Ref<Transform>(), true); }},
        {"detach the children", [&] { T("s").DetachChildren(); }},
        {"a root goes under a deep child", [&] { T("r").SetParent(T("f").transform(), false); }},
        {"local position written by reflection", [&] {
             // Goes through the field's name and not the setter. By now d, e, f, r and s all hang
             // below c, so their world poses must change along with c's.
             Reflection::SetField(T("c"), "m_LocalPosition", Json::array({7, 8, 9}));
         }},
        {"rotation and scale written by reflection", [&] {
             Reflection::SetField(T("d"), "m_LocalRotation", Json::array({0, 0.70710677f, 0, 0.70710677f}));
             Reflection::SetField(T("e"), "m_LocalScale", Json::array({2, 2, 2}));
         }},
        {"a pose copied field by field", [&] {
             // s is the destination and a the source.
             Reflection::Copy(T("s"), T("a"), CloneContext{});
         }},
    };
    // Fills the caches before the first edit; otherwise that edit would have no older values to
    // make stale.
    Check("as built");
    for (const Edit& e : edits) {
        e.apply();
        Check(e.what);
    }
    std::string all;
    for (const std::string& m : mismatches) all += m + "\n";
    EXPECT_TRUE(mismatches.empty()) << all;
}

TEST_F(TransformCacheTest, ABodyThatPhysicsMovesCarriesItsChildren) {
    Make("ground", "", {0, -1, 0}, {0, 0, 0}, {20, 1, 20});
    objects.at("ground")->AddComponent<BoxCollider>();
    Make("body", "", {0, 3, 0}, {0, 0, 10}, {1, 1, 1});
    objects.at("body")->AddComponent<BoxCollider>();
    objects.at("body")->AddComponent<Rigidbody>();
    // The child and grandchild have no collider or body of their own, so they move only because
    // the body above them does.
    Make("child", "body", {0, 1, 0}, {0, 20, 0}, {1, 1, 1});
    Make("grandchild", "child", {0.5f, 0, 0}, {0, 0, 0}, {1, 2, 1});
    const Vector3 start = T("grandchild").position();
    for (int frame = 0; frame < 40; ++frame) {
        // Reads every pose before each step, so the caches are full when physics next moves the
        // body. A move that failed to drop the descendants' values would show in the following
        // check.
        Check("before frame " + std::to_string(frame));
        Step();
    }
    Check("after the fall");
    // Without real movement the comparisons above would agree even if physics never touched the
    // cache.
    EXPECT_LT(T("grandchild").position().y, start.y - 0.5f);  // it did move
    std::string all;
    for (const std::string& m : mismatches) all += m + "\n";
    EXPECT_TRUE(mismatches.empty()) << all;
}

/*
 * Checks the hierarchy helpers: paths, pose copying, recursive flags and layers, and searches for
 * components and interfaces up, down and across the scene. The tests build small trees and give
 * parts a label made of object name and tag, so a result shows which part was found and in what
 * order. The searches differ in whether they examine the starting object, the root and the deeper
 * levels, and the expectations pin those limits. Interfaces come back in a reference that notices
 * when its component has been destroyed.
 */
#include "game/core/TransformExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Stands apart from the engine's component types; an implementer takes it on as a second base next
// to MonoBehaviour.
class ILabelled {
public:
    virtual ~ILabelled() = default;
    virtual std::string Label() const = 0;
};

class LabelledPart : public MonoBehaviour, public ILabelled {
    ENGINE_COMPONENT(LabelledPart, MonoBehaviour)
public:
    // On object "b" with the default tag this gives "b:a"; the tag tells apart two parts on the
    // same object.
    std::string Label() const override { return gameObject()->name() + ":" + tag; }
    std::string tag = "a";
};

// A component without the interface, for searches that must pass over it.
class PlainPart : public MonoBehaviour {
    ENGINE_COMPONENT(PlainPart, MonoBehaviour)
};

class TransformExtensionsTest : public testsupport::EngineTest {
protected:
    // Without a parent the object becomes a root. With one, the false argument keeps its local
    // pose, so it moves along with the parent.
    Ref<GameObject> Make(const std::string& name, const Ref<GameObject>& parent = {}) {
        Ref<GameObject> go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static std::vector<std::string> Labels(const std::vector<InterfaceRef<ILabelled>>& found) {
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f->Label());
        return out;
    }
};

TEST_F(TransformExtensionsTest, PathsAndAncestors) {
    // The declarators are initialised from left to right, so each object may name an earlier one
    // as its parent.
    const Ref<GameObject> a = Make("a"), b = Make("b", a), c = Make("c", b);
    EXPECT_EQ(TransformExtensions::GetHierarchyPath(a->transform()), "/a");
    EXPECT_EQ(TransformExtensions::GetPathOfGameObject(c), "/a/b/c");
    EXPECT_EQ(TransformExtensions::GetPathOfComponent(c->AddComponent<PlainPart>()), "/a/b/c");
    EXPECT_EQ(TransformExtensions::GetRelativePath(c->transform(), a->transform()), "b/c");
    EXPECT_EQ(TransformExtensions::GetRelativePath(c->transform(), c->transform()), "");
    // An unset ancestor gives the path from the root, without the leading slash of the full path.
    EXPECT_EQ(TransformExtensions::GetRelativePath(c->transform(), Ref<Transform>()), "a/b/c");
    const Ref<GameObject> slash = Make("/top");
    EXPECT_EQ(TransformExtensions::GetHierarchyPath(slash->transform()), "/top") << "no second '/'";

    EXPECT_TRUE(TransformExtensions::IsAncestorOf(a->transform(), c->transform()));
    EXPECT_TRUE(TransformExtensions::IsAncestorOf(b->transform(), c->transform()));
    EXPECT_FALSE(TransformExtensions::IsAncestorOf(c->transform(), c->transform()));
    EXPECT_FALSE(TransformExtensions::IsAncestorOf(c->transform(), a->transform()));
    // An unset descendant is an error and not a plain "no".
    EXPECT_THROW(TransformExtensions::IsAncestorOf(a->transform(), Ref<Transform>()), NullReferenceException);
}

TEST_F(TransformExtensionsTest, CopyPoseTakesWorldPlaceAndTurnAndLocalScale) {
    const Ref<GameObject> parent = Make("parent");
    parent->transform()->set_position(Vector3(5, 0, 0));
    parent->transform()->set_localScale(Vector3(2, 2, 2));
    const Ref<GameObject> source = Make("source", parent);
    // The parent doubles lengths and sits at x = 5, so the source's world position is (5 + 2*1,
    // 2*1, 0) = (7, 2, 0), which differs from its local one.
    source->transform()->set_localPosition(Vector3(1, 1, 0));
    source->transform()->set_localScale(Vector3(3, 1, 1));
    source->transform()->set_localRotation(Quaternion::Euler(0, 0, 30));
    const Ref<GameObject> target = Make("target");
    TransformExtensions::CopyPose(source->transform(), target->transform());
    EXPECT_EQ(target->transform()->position(), source->transform()->position());
    // The scale is copied as it stands, leaving out the parent's factor of 2; the target does not
    // end up with the same world size.
    EXPECT_EQ(target->transform()->localScale(), Vector3(3, 1, 1));
    // Compared as an angle, since rotations that went through a parent may differ by rounding.
    EXPECT_NEAR(Quaternion::Angle(target->transform()->rotation(), source->transform()->rotation()), 0.0f, 1e-3f);
}

TEST_F(TransformExtensionsTest, GetOrAddFindsByTypeOrAddsExactlyOne) {
    const Ref<GameObject> go = Make("go");
    const Ref<LabelledPart> part = go->AddComponent<LabelledPart>();
    const size_t before = go->components_().size();
    // The first type is what to look for and the second what to add. The labelled part already
    // satisfies the first, so nothing is added.
    EXPECT_EQ(TransformExtensions::GetOrAddComponent(MonoBehaviour::StaticType(), PlainPart::StaticType(), go), part)
        << "a subclass of the search type counts";
    EXPECT_EQ(go->components_().size(), before);
    // With one type given, it serves for both the search and the addition; a component may stand
    // in for its object.
    const Ref<Component> added = TransformExtensions::GetOrAddComponent(PlainPart::StaticType(), part);
    EXPECT_TRUE(added.As<PlainPart>());
    EXPECT_EQ(go->components_().size(), before + 1);
    EXPECT_EQ(TransformExtensions::GetOrAddComponent<PlainPart>(go), added);
    EXPECT_EQ(go->components_().size(), before + 1);
    EXPECT_EQ(TransformExtensions::FindComponentOfType(PlainPart::StaticType(), go->transform()), added);
    // The plain find returns null and never adds.
    EXPECT_EQ(TransformExtensions::FindComponentOfType(Rigidbody::StaticType(), part), nullptr);
}

TEST_F(TransformExtensionsTest, HideFlagsAndLayersReachTheWholeHierarchy) {
    const Ref<GameObject> a = Make("a"), b = Make("b", a), c = Make("c", b), d = Make("d", a);
    // Hide flags reach this inactive child without asking, while layers reach it only when the
    // last argument is true.
    d->SetActive(false);
    TransformExtensions::SetHideFlagsRecursive(a, HideFlags::HideInHierarchy);
    for (const auto& go : {a, b, c, d}) EXPECT_EQ(go->hideFlags(), HideFlags::HideInHierarchy) << go->name();

    TransformExtensions::SetLayerRecursive(a, 9, false);
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(c->layer(), 9);
    EXPECT_EQ(d->layer(), 0) << "inactive children only when asked";
    TransformExtensions::SetLayerRecursive(a, 10, true);
    for (const auto& go : {a, b, c, d}) EXPECT_EQ(go->layer(), 10) << go->name();
}

TEST_F(TransformExtensionsTest, ComponentInParentsNeverLooksAtTheTopOfTheHierarchy) {
    const Ref<GameObject> root = Make("root"), child = Make("child", root), leaf = Make("leaf", child);
    root->AddComponent<PlainPart>();
    // The component is on the root itself, yet neither a search from the root nor one from below
    // reports it.
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(root->transform()), nullptr);
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(leaf->transform()), nullptr);
    const Ref<PlainPart> own = child->AddComponent<PlainPart>();
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(leaf->transform()), own);
    // The climb begins with the starting object, as long as that is not the root.
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(child->transform()), own);
    Object::DestroyImmediate(own);
    // With the child's component gone the climb goes on to the root, whose own component is still
    // not reported.
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(leaf->transform()), nullptr) << "gone";
    EXPECT_EQ(TransformExtensions::FindComponentInParents<PlainPart>(Ref<Transform>()), nullptr);
}

TEST_F(TransformExtensionsTest, ComponentWithTag) {
    const Ref<GameObject> go = Make("tagged");
    go->set_tag("Player");
    // The tag alone is not enough: the tagged object must also have the component.
    EXPECT_EQ(TransformExtensions::FindComponentWithTag<PlainPart>("Player"), nullptr);
    const Ref<PlainPart> part = go->AddComponent<PlainPart>();
    EXPECT_EQ(TransformExtensions::FindComponentWithTag<PlainPart>("Player"), part);
    EXPECT_EQ(TransformExtensions::FindComponentWithTag<PlainPart>("Respawn"), nullptr);
}

// a (a1, a2) -> b (b) -> c (c); a -> d (d); a -> e (none) -> f (f)
TEST_F(TransformExtensionsTest, InterfaceSearchesGoInTheirOrder) {
    const Ref<GameObject> a = Make("a"), b = Make("b", a), c = Make("c", b), d = Make("d", a), e = Make("e", a),
                          f = Make("f", e);
    a->AddComponent<PlainPart>();
    a->AddComponent<LabelledPart>()->tag = "1";
    a->AddComponent<LabelledPart>()->tag = "2";
    // These keep the default tag, so their labels end in ":a"; e is left without a part on
    // purpose.
    for (const auto& go : {b, c, d, f}) go->AddComponent<LabelledPart>();

    // With several implementers on one object, the one added first wins.
    EXPECT_EQ(TransformExtensions::GetInterface<ILabelled>(a)->Label(), "a:1");
    EXPECT_EQ(Labels(TransformExtensions::GetInterfaces<ILabelled>(a->transform())), (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_EQ(TransformExtensions::GetInterface<ILabelled>(e), nullptr);
    // This search examines the starting object, whereas the ancestor search below starts at its
    // parent and so answers "b:a".
    EXPECT_EQ(TransformExtensions::GetInterfaceInParents<ILabelled>(c->transform())->Label(), "c:a");
    EXPECT_EQ(TransformExtensions::GetInterfaceInAncestors<ILabelled>(c->transform())->Label(), "b:a");
    EXPECT_EQ(TransformExtensions::GetInterfaceInAncestors<ILabelled>(f->transform())->Label(), "a:1")
        << "the root is examined";
    EXPECT_EQ(TransformExtensions::GetInterfaceInAncestors<ILabelled>(a->transform()), nullptr);
    EXPECT_EQ(TransformExtensions::FindInterfaceInChildren<ILabelled>(a->transform())->Label(), "b:a");
    EXPECT_EQ(TransformExtensions::FindInterfaceInChildren<ILabelled>(e->transform())->Label(), "f:a");
    // The children search leaves out the starting object: f has the part itself but nothing
    // beneath it.
    EXPECT_EQ(TransformExtensions::FindInterfaceInChildren<ILabelled>(f->transform()), nullptr);
    EXPECT_EQ(TransformExtensions::FindInterfaceInDirectChildren<ILabelled>(e->transform())->Label(), "f:a");
    EXPECT_EQ(TransformExtensions::FindInterfaceInDirectChildren<ILabelled>(c->transform()), nullptr);
    EXPECT_EQ(TransformExtensions::FindInterfaceInDirectChildren<ILabelled>(b->transform())->Label(), "c:a");

    EXPECT_EQ(Labels(TransformExtensions::GetInterfacesInChildren<ILabelled>(a->transform())),
              (std::vector<std::string>{"a:1", "a:2", "b:a", "d:a"}))
        << "the object and its direct children only";
    // Each branch is followed to its end before the next sibling, so c comes before d.
    EXPECT_EQ(Labels(TransformExtensions::GetInterfacesInHierarchy<ILabelled>(a->transform())),
              (std::vector<std::string>{"a:1", "a:2", "b:a", "c:a", "d:a", "f:a"}));
    std::vector<InterfaceRef<ILabelled>> collected;
    // The start depth already equals the maximum, so f is not visited, and e has nothing of its
    // own to add.
    TransformExtensions::CollectInterfacesRecursive<ILabelled>(e->transform(), collected, 1, 1);
    EXPECT_TRUE(collected.empty()) << "at its maximum depth only the object itself";

    EXPECT_EQ(TransformExtensions::FindInterfaceInScene<ILabelled>()->Label(), "a:1");
    // Two parts on a and one each on b, c, d and f make six; switching d off leaves five.
    EXPECT_EQ(TransformExtensions::FindInterfacesInScene<ILabelled>().size(), 6u);
    d->SetActive(false);
    EXPECT_EQ(TransformExtensions::FindInterfacesInScene<ILabelled>().size(), 5u) << "active objects only";

    // A second tree whose only part is two levels down, to separate the direct search from the
    // deep one.
    const Ref<GameObject> x = Make("x"), y = Make("y", x), z = Make("z", y);
    z->AddComponent<LabelledPart>();
    EXPECT_EQ(TransformExtensions::FindInterfaceInDirectChildren<ILabelled>(x->transform()), nullptr)
        << "grandchildren are not direct children";
    EXPECT_EQ(TransformExtensions::FindInterfaceInChildren<ILabelled>(x->transform())->Label(), "z:a");
}

TEST_F(TransformExtensionsTest, GetOrAddInterfaceAndDestroyedImplementers) {
    const Ref<GameObject> go = Make("go");
    const InterfaceRef<ILabelled> added = TransformExtensions::GetOrAddInterface<ILabelled, LabelledPart>(go);
    ASSERT_TRUE(added);
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_EQ((TransformExtensions::GetOrAddInterface<ILabelled, LabelledPart>(go)), added);
    EXPECT_EQ(go->GetComponents<LabelledPart>().size(), 1u);

    Object::DestroyImmediate(added.component());
    // The reference was not touched, yet it now tests false, because it looks at whether its
    // component still lives.
    EXPECT_FALSE(added);
    EXPECT_TRUE(added == nullptr);
    EXPECT_EQ(added.get(), nullptr);
    // The two failures are told apart: a reference whose component was destroyed throws one type,
    // and one that was never set throws the other.
    EXPECT_THROW(added->Label(), MissingReferenceException);
    EXPECT_THROW(InterfaceRef<ILabelled>()->Label(), NullReferenceException);
    // Wrapping a component that lacks the interface gives an unset reference and does not throw.
    EXPECT_FALSE(InterfaceRef<ILabelled>(go->AddComponent<PlainPart>())) << "not an implementer";
}

}  // namespace

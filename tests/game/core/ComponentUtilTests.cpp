/*
 * Exercises helpers that switch, add, remove and copy components between objects, and a lookup of
 * components by interface. Two small behaviours supply the data: one lists its members through
 * Reflect and implements an interface, the other derives from it and adds a member. The copy tests
 * change values on a source, copy them to a target and check both what moved and what stayed.
 * Where a component may be removed, the test steps a frame before looking at the outcome.
 */
#include "game/core/ComponentUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class IGlowing {
public:
    virtual ~IGlowing() = default;
    virtual float Glow() const = 0;
};

class Lantern : public MonoBehaviour, public IGlowing {
    ENGINE_COMPONENT(Lantern, MonoBehaviour)
public:
    // The names given here are what the named copy looks up. Super goes first so that inherited
    // members such as the enabled flag are listed as well.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("brightness", brightness);
        r.Field("colours", colours);
        r.Field("holder", holder);
        // Capitalised unlike the field itself, which lets a request for "label" prove that case is
        // ignored.
        r.Field("Label", label);
    }
    float Glow() const override { return brightness; }
    float brightness = 1.0f;
    std::vector<int> colours;
    Ref<GameObject> holder;
    std::string label;
};

// Shares Lantern's members and adds one.
class StormLantern : public Lantern {
    ENGINE_COMPONENT(StormLantern, Lantern)
public:
    // Chains to Lantern's list, so a copy typed as Lantern finds the shared members here too.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("shutters", shutters);
    }
    int shutters = 0;
};

class ComponentUtilTest : public testsupport::EngineTest {
protected:
    Ref<Lantern> MakeLantern(const std::string& name, float brightness) {
        const Ref<Lantern> l = GameObject::Create(name)->AddComponent<Lantern>();
        l->brightness = brightness;
        return l;
    }
};

TEST_F(ComponentUtilTest, EnsureComponentEnabledEnablesDestroysOrAdds) {
    // One row of the truth table: whether the component exists beforehand, the wanted state, and
    // whether a missing one may be added.
    struct Case {
        bool present, wanted, add;
        const char* after;  // "enabled" or "absent"
    };
    // When the component exists, wanted alone decides: true enables it and false removes it, even
    // with add set. When it is missing, add alone decides, so {false, false, true} still ends up
    // with an enabled component.
    const Case cases[] = {
        {true, true, false, "enabled"}, {true, false, false, "absent"}, {true, false, true, "absent"},
        {false, true, true, "enabled"}, {false, false, true, "enabled"}, {false, true, false, "absent"},
    };
    for (const Case& c : cases) {
        // The owner is a Rigidbody, so the helper is reached through a component of another type
        // and the Lantern can be absent.
        const Ref<Rigidbody> owner = GameObject::Create("owner")->AddComponent<Rigidbody>();
        // An existing Lantern starts disabled; finding it enabled afterwards shows that the call
        // switched it on.
        if (c.present) owner->gameObject()->AddComponent<Lantern>()->set_enabled(false);
        ComponentUtil::EnsureComponentEnabled<Lantern>(owner, c.wanted, c.add);
        // Lets a removal that waits for the end of the frame take effect before the lookup.
        Step();
        const Ref<Lantern> found = owner->GetComponent<Lantern>();
        const std::string state = !found ? "absent" : found->enabled() ? "enabled" : "disabled";
        EXPECT_EQ(state, c.after) << c.present << c.wanted << c.add;
    }
    // A component that is not a behaviour is kept or added as it is.
    const Ref<Lantern> owner = MakeLantern("holder", 1);
    ComponentUtil::EnsureComponentEnabled<Rigidbody>(owner, true, true);
    EXPECT_TRUE(owner->GetComponent<Rigidbody>());
}

TEST_F(ComponentUtilTest, CopyComponentValuesCopiesEveryMemberAndKeepsReferences) {
    const Ref<Lantern> source = MakeLantern("source", 4.0f);
    source->colours = {1, 2, 3};
    source->holder = GameObject::Create("hook");
    source->label = "warm";
    source->set_enabled(false);
    const Ref<Lantern> target = MakeLantern("target", 1.0f);
    // The target comes first and the source second, in this and the other copy helpers.
    ComponentUtil::CopyComponentValues<Lantern>(target->gameObject(), source->gameObject());
    EXPECT_EQ(target->brightness, 4.0f);
    EXPECT_EQ(target->colours, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target->holder, source->holder) << "references are copied, not cloned";
    EXPECT_EQ(target->label, "warm");
    EXPECT_FALSE(target->enabled()) << "a disabled source disables the target";

    // Onto a subclass carrying more: the shared members only.
    const Ref<StormLantern> storm = GameObject::Create("storm")->AddComponent<StormLantern>();
    // Differs from the default of 0, so a copy that reset the subclass's own member would be
    // noticed.
    storm->shutters = 2;
    source->brightness = 6.0f;
    ComponentUtil::CopyComponentFields<Lantern>(storm->gameObject(), source->gameObject());
    EXPECT_EQ(storm->brightness, 6.0f);
    EXPECT_EQ(storm->shutters, 2);

    // Onto itself: nothing changes (a list is not emptied on the way).
    ComponentUtil::CopyComponentValues<Lantern>(source->gameObject(), source->gameObject());
    EXPECT_EQ(source->colours, (std::vector<int>{1, 2, 3}));
}

TEST_F(ComponentUtilTest, CopyComponentValuesWithoutOneSide) {
    const Ref<Lantern> target = MakeLantern("target", 1.0f);
    const Ref<GameObject> bare = GameObject::Create("bare");
    ComponentUtil::CopyComponentValues<Lantern>(bare, target->gameObject());
    EXPECT_FALSE(bare->GetComponent<Lantern>()) << "no target component: nothing";
    // A null source object leaves the target alone, whereas the existing but bare object below
    // causes the target's Lantern to be removed.
    ComponentUtil::CopyComponentValues<Lantern>(target->gameObject(), Ref<GameObject>());
    EXPECT_TRUE(target) << "no source object: nothing";
    ComponentUtil::CopyComponentValues<Lantern>(target->gameObject(), bare);
    Step();
    // The handle itself is still held; it tests false because the component behind it was
    // destroyed.
    EXPECT_FALSE(target) << "a source without the component takes the target's away";
}

TEST_F(ComponentUtilTest, CopyComponentPropertyCopiesTheNamedMemberOnly) {
    const Ref<Lantern> source = MakeLantern("source", 4.0f);
    source->label = "cold";
    source->set_enabled(false);
    const Ref<Lantern> target = MakeLantern("target", 1.0f);
    ComponentUtil::CopyComponentProperty<Lantern>("label", target->gameObject(), source->gameObject());
    EXPECT_EQ(target->label, "cold") << "names compare ignoring case";
    // The source holds 4, so a value of 1 here shows that only the named member was copied.
    EXPECT_EQ(target->brightness, 1.0f);
    EXPECT_TRUE(target->enabled());
    ComponentUtil::CopyComponentProperty<Lantern>("ENABLED", target->gameObject(), source->gameObject());
    EXPECT_FALSE(target->enabled()) << "the engine's m_Enabled answers to 'enabled'";

    ComponentUtil::CopyComponentChecked<Lantern>("brightness", target->gameObject(), source->gameObject());
    EXPECT_EQ(target->brightness, 4.0f);
    source->brightness = 9.0f;
    const Ref<GameObject> bare = GameObject::Create("bare");
    // Neither call may add or remove anything: first the target side lacks the Lantern, then the
    // source side. The source now holds 9, so the 4 checked below also shows that no value slipped
    // through.
    ComponentUtil::CopyComponentChecked<Lantern>(bare, source->gameObject());
    ComponentUtil::CopyComponentChecked<Lantern>(target->gameObject(), bare);
    Step();
    EXPECT_TRUE(target) << "the checked copy only warns when a side lacks the component";
    EXPECT_EQ(target->brightness, 4.0f);
    ComponentUtil::CopyComponentChecked<Lantern>(target->gameObject(), source->gameObject());
    EXPECT_EQ(target->brightness, 9.0f);
}

TEST_F(ComponentUtilTest, ComponentsImplementingAnInterface) {
    const Ref<Lantern> first = MakeLantern("lamps", 2.0f);
    first->gameObject()->AddComponent<Rigidbody>();
    // StormLantern implements the interface only by inheriting it from Lantern and must still be
    // found. The Rigidbody added in between must not be, which leaves two results, in the order
    // they were attached.
    first->gameObject()->AddComponent<StormLantern>()->brightness = 3.0f;
    const auto found = InterfaceQuery::GetComponentsImplementing<IGlowing>(first);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Glow(), 2.0f);
    EXPECT_EQ(found[1]->Glow(), 3.0f);
    EXPECT_THROW(InterfaceQuery::GetComponentsImplementing<Lantern>(first), ArgumentException)
        << "a component class is no interface";
}

}  // namespace

// Scene references kept as unique ids in a node's parameter map and resolved through the
// checkpoint registry, including across a simulated checkpoint restore.
#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/ces/CESTestSupport.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/CheckpointRestoreClone.h"

namespace cestest {
namespace {

class AimEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(AimEffect, CES2EffectBehaviour)
public:
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override {
        target = node->Reference<Transform>("target", target);
        if (target) list.emplace_back(target->gameObject(), 2);
        marker = node->ResolveReference("marker", marker);
        if (marker) list.emplace_back(marker, 2);
    }
    Ref<Transform> target;
    Ref<GameObject> marker;
};

class ReferenceTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        node = std::make_unique<CES2LogicNode>("aim", system);
    }
    // The restore's replacement: a fresh copy under the same id, registered in its place,
    // while the old instance is marked as being replaced.
    Ref<GameObject> Restore(const Ref<GameObject>& old) {
        Ref<GameObject> fresh = Object::Instantiate(old).As<GameObject>();
        old->GetComponent<UniqueObjectId>()->set_IsDiscarded(true);
        if (auto clone = old->GetComponent<CheckpointRestoreClone>()) clone->set_IsResetting(true);
        CheckpointRestoreClone::Register(fresh->GetComponent<UniqueObjectId>());
        return fresh;
    }
    std::unique_ptr<CES2LogicNode> node;
};

TEST_F(ReferenceTest, StoreGivesTheObjectAnIdAndRegistersIt) {
    Ref<GameObject> door = GameObject::Create("Door");
    node->StoreReference("target", door);
    Ref<UniqueObjectId> id = door->GetComponent<UniqueObjectId>();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->get_Id().rfind("Door", 0), 0u);
    EXPECT_EQ(*node->GetParameter("target"), id->get_Id());
    EXPECT_TRUE(node->LookupReference("target") == door);
    // A resettable object gets its id through its clone component; a set id is kept.
    Ref<GameObject> crate = GameObject::Create("Crate");
    crate->AddComponent<CheckpointRestoreClone>();
    node->StoreReference("crate", crate);
    EXPECT_TRUE(crate->GetComponent<UniqueObjectId>());
    Ref<GameObject> gate = GameObject::Create("Gate");
    gate->AddComponent<UniqueObjectId>()->set_Id("gate-1");
    node->StoreReference("gate", gate);
    EXPECT_EQ(*node->GetParameter("gate"), "gate-1");
}

TEST_F(ReferenceTest, LookupOfAbsentEmptyAndUnknownIds) {
    Debug::ClearEntries();
    EXPECT_FALSE(node->LookupReference("nothing").IsSet());
    EXPECT_EQ(Debug::Entries().size(), 0u);
    node->SetParameter("lost", "");
    EXPECT_NO_THROW(EXPECT_FALSE(node->LookupReference("lost").IsSet()));
    EXPECT_TRUE(Debug::Contains("lost"));
    node->SetParameter("gone", "Nobody#123");
    EXPECT_FALSE(node->LookupReference("gone").IsSet());
    EXPECT_TRUE(Debug::Contains("Nobody#123"));
}

TEST_F(ReferenceTest, CollectionWithAnEmptyIdCollectsNoReferenceInsteadOfFailing) {
    CES2TypeTable::Register(CES2Family::Effect, 1, AimEffect::StaticType());
    auto effect = std::make_unique<CES2Effect>();
    effect->EffectType = 1;
    effect->SetSystem(system);
    effect->CreateComponent();
    effect->SetParameter("target", "");
    effect->SetParameter("marker", "");
    std::vector<CES2TargetRef> refs;
    EXPECT_NO_THROW(effect->CollectReferences(refs));
    EXPECT_TRUE(refs.empty());
    CES2TypeTable::Unregister(CES2Family::Effect, 1);
}

TEST_F(ReferenceTest, ReferencesFollowTheObjectThroughARestore) {
    CES2TypeTable::Register(CES2Family::Effect, 1, AimEffect::StaticType());
    CES2Effect* effect = Effect(10);
    effect->EffectType = 1;
    effect->CreateComponent();
    auto* aim = Comp<AimEffect>(effect);
    Ref<GameObject> door = GameObject::Create("Door");
    door->AddComponent<CheckpointRestoreClone>();
    Ref<GameObject> marker = GameObject::Create("Marker");
    aim->target = door->transform();
    aim->marker = marker;
    std::vector<CES2TargetRef> refs;
    effect->CollectReferences(refs);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_TRUE(refs[0].Target == door);
    EXPECT_EQ(refs[0].Kind, 2);

    // The restore replaces the door; the component's field still points at the old one.
    Ref<GameObject> fresh = Restore(door);
    EXPECT_FALSE(CheckpointRestoreClone::IsRegistrable(door));
    refs.clear();
    effect->CollectReferences(refs);  // the old door is resetting: its id is not stored again
    EXPECT_TRUE(aim->target == fresh->transform());
    Object::Destroy(door);
    Step();
    refs.clear();
    effect->CollectReferences(refs);  // the field now names the fresh door itself
    EXPECT_TRUE(aim->target == fresh->transform());
    EXPECT_TRUE(refs[0].Target == fresh);
    EXPECT_EQ(*effect->GetParameter("target"), fresh->GetComponent<UniqueObjectId>()->get_Id());
    CES2TypeTable::Unregister(CES2Family::Effect, 1);
}

TEST_F(ReferenceTest, TypedReferenceFallsBackToTheFieldWhenNothingLiveIsFound) {
    Ref<GameObject> lamp = GameObject::Create("Lamp");
    Ref<Transform> field = lamp->transform();
    node->SetParameter("lamp", "Unregistered#1");
    EXPECT_TRUE(node->Reference<Transform>("other", Ref<Transform>()) == nullptr);
    // A live field stores its own id first, then finds itself.
    EXPECT_TRUE(node->Reference<Transform>("lamp", field) == field);
    Ref<GameObject> replaced = GameObject::Create("Old");
    node->StoreReference("old", replaced);
    Ref<Transform> stale = replaced->transform();
    Object::DestroyImmediate(replaced);
    EXPECT_FALSE(node->Reference<Transform>("old", stale).IsAlive());  // returns the field as it was
    // ResolveReference has no fallback.
    EXPECT_FALSE(node->ResolveReference("missing", Ref<GameObject>()).IsSet());
}

}  // namespace
}  // namespace cestest

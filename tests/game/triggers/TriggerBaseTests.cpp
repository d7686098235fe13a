// The occupants a trigger volume keeps while it tracks them.
#include "game/triggers/TriggerBase.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class TriggerOccupantsTest : public testsupport::EngineTest {
protected:
    // A box volume at the origin that lets every object through (nothing is on its own layer).
    Ref<TriggerBase> MakeVolume(bool track) {
        const Ref<GameObject> go = GameObject::Create("Volume");
        go->SetActive(false);
        const Ref<TriggerBase> volume = go->AddComponent<TriggerBase>();
        volume->shape = TriggerBase::kBox;
        volume->options = TriggerBase::kExcludeLayer;
        volume->trackOccupants = track;
        go->SetActive(true);
        return volume;
    }
    // A small kinematic box that the test moves.
    static Ref<GameObject> MakeBox(const char* name, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go;
    }
};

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
    volume->Triggered += [&](TriggerBase*, TriggerEventArgs* args) { entries += args->Entered; };
    const Ref<GameObject> a = MakeBox("A", Vector3(5, 0, 0));
    Step(2);
    a->transform()->set_position(Vector3::zero);
    Step(2);
    EXPECT_EQ(entries, 1) << "the entry is still reported";
    EXPECT_FALSE(volume->IsOccupant(a));
    EXPECT_EQ(volume->OccupantCount(), 0);
}

}  // namespace

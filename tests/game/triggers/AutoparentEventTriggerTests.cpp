// The traversal segment's platform volume: events 59 and 60 with its payload, and the central
// band of its x extent.
#include "game/triggers/AutoparentEventTrigger.h"

#include <gtest/gtest.h>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "game/core/EventManager.h"
#include "game/triggers/TraversalEventArgs.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {

class AutoparentEventTriggerTest : public ControllerTest {
protected:
    // A volume 10 wide from x = 0 to 10.
    Ref<AutoparentEventTrigger> MakeVolume() {
        // Centre 5 and width 10 put progress p at x = 10p. The volume hangs at y 20 while the
        // points from At lie at y 0, so the band queries can depend on x alone.
        Ref<BoxCollider> box = MakeBox("Volume", Vector3(5, 20, 0), Vector3(10, 2, 2), 12);
        box->set_isTrigger(true);
        Ref<AutoparentEventTrigger> volume = box->gameObject()->AddComponent<AutoparentEventTrigger>();
        Step();
        return volume;
    }
    static Ref<Transform> At(float x) {
        Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(Vector3(x, 0, 0));
        return go->transform();
    }
};

}  // namespace

TEST_F(AutoparentEventTriggerTest, TheCentralBandIsOpenAndWeighsOneAtItsMiddle) {
    // The band reaches width / 2 to either side of progress 0.5, and the weight falls linearly
    // from 1 at the middle to 0 at the edge. For width 0.6 and progress 0.35 that is 1 - 0.15 /
    // 0.3 = 0.5; for width 0.4 and progress 0.31 it is 1 - 0.19 / 0.2 = 0.05.
    struct Case {
        float width;
        float progress;
        bool inside;
        float weight;
    };
    const Ref<AutoparentEventTrigger> volume = MakeVolume();
    for (const Case& k : {Case{0.6f, 0.35f, true, 0.5f}, Case{0.6f, 0.5f, true, 1.0f}, Case{0.6f, 0.15f, false, 0.0f},
                          Case{0.8f, 0.05f, false, 0.0f}, Case{0.8f, 0.95f, false, 0.0f}, Case{0.4f, 0.31f, true, 0.05f},
                          Case{1.0f, 0.01f, true, 0.02f}}) {
        volume->bandWidth = k.width;
        const float x = k.progress * 10.0f;
        EXPECT_EQ(volume->IsInCentralBand(x), k.inside) << k.width << " " << k.progress;
        EXPECT_EQ(volume->IsTransformInCentralBand(At(x)), k.inside);
        EXPECT_NEAR(volume->GetCentralBandWeight(At(x)), k.weight, 1e-4f) << k.width << " " << k.progress;
    }
}

TEST_F(AutoparentEventTriggerTest, AcceptedEntriesAndExitsGoOutAsEvents59And60WithThePayload) {
    const Ref<AutoparentEventTrigger> volume = MakeVolume();
    Ref<GameObject> payload = GameObject::Create("Segment");
    volume->eventPayload = payload;
    struct Heard {
        GameEventId id;
        Ref<GameObject> sender;
        bool payload;
    };
    std::vector<Heard> heard;
    // One handler listens to both events and notes the id, so the order of entry and exit can be
    // checked as well as their number.
    for (GameEventId id : {GameEventId::PlatformEntered, GameEventId::PlatformExited})
        testsupport::Bus()->AddListener(GameEventHandler([&heard, payload](GameEventId e, Ref<GameObject> sender, GameEventArgs* args) {
                                             // The cast gives null for arguments of another type,
                                             // which is then recorded as a missing payload instead
                                             // of being dereferenced.
                                             const auto* t = dynamic_cast<TraversalEventArgs*>(args);
                                             heard.push_back({e, sender, t && t->Payload.As<GameObject>().SameHandle(payload)});
                                         }),
                                         GameEventId(id));
    Character c = Standing();
    const Ref<Collider> capsule = c.go->GetComponent<CapsuleCollider>();
    // The trigger methods are called directly, so the result does not depend on the physics
    // finding an overlap. With its default options the volume refuses this collider.
    volume->OnTriggerEnter(capsule);
    EXPECT_TRUE(heard.empty()) << "refused by the filter";
    volume->options = TriggerBase::kExcludeLayer;
    volume->OnTriggerEnter(capsule);
    volume->OnTriggerExit(capsule);
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, GameEventId::PlatformEntered);
    EXPECT_EQ(heard[1].id, GameEventId::PlatformExited);
    for (const Heard& h : heard) {
        // The sender is the character's object, neither the volume nor the payload.
        EXPECT_TRUE(h.sender == c.go);
        EXPECT_TRUE(h.payload);
    }
}

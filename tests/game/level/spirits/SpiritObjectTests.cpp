// Spirits and their anchors, frame by frame: the reach with its release margin in the plane,
// the girl's anchor before the fox's, the late first Attached, the wait for a release and for
// an empty blocking volume, and a spirit without a solid object.
#include "game/level/spirits/SpiritObject.h"

#include <gtest/gtest.h>

#include <functional>

#include "../../characters/motor/MotorTestSupport.h"
#include "SpiritTestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/GameManager.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/triggers/TriggerBase.h"
#include "game/characters/AttachmentSlots.h"

using namespace motortest;

namespace spirittest {

// Two stand-in characters the game manager knows, each carrying an anchor, and spirits with a
// visual that fades.
class SpiritTest : public MotorTest {
protected:
    // The game manager takes a girl only with her slots and inventory.
    static Ref<GameObject> Body(int id) {
        const Ref<GameObject> go = GameObject::Create(id == CharacterId::Girl ? "Girl" : "Fox");
        if (id == CharacterId::Girl) {
            go->AddComponent<AttachmentSlots>();
            go->AddComponent<Inventory>();
        }
        return go;
    }
    Ref<SpiritAnchor> MakeCharacter(int id, Vector3 at) {
        const Ref<GameObject> go = Body(id);
        go->transform()->set_position(at);
        // The manager is used without a check, so it must exist before a character is made.
        GameManager* manager = GameManager::get_ExistingInstance();
        manager->SetCharacter(id, go);
        manager->RegisterAnchor(id, go);
        const Ref<GameObject> point = GameObject::Create("Spirit Anchor");
        // The anchor sits on a child with no offset of its own, so it is exactly where the body is
        // and follows it. Its component is added last, once the body is known to the manager and
        // the child hangs under it.
        point->transform()->SetParent(go->transform(), false);
        return point->AddComponent<SpiritAnchor>();
    }
    Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name, bool active) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    template <class S = SpiritObject>
    Ref<S> MakeSpirit(Vector3 at, const std::function<void(const Ref<S>&)>& configure = nullptr, bool withSolid = true) {
        const Ref<GameObject> go = GameObject::Create("Spirit");
        // Everything is wired while the object is inactive, so the spirit wakes with its visual,
        // fader and solid object in place.
        go->SetActive(false);
        go->transform()->set_position(at);
        const Ref<S> s = go->template AddComponent<S>();
        s->visualObject = Child(go, "Glow", false);
        // The member holds the fader of the spirit made last. A test that makes a second spirit
        // loses the first one's fader here.
        fader = s->visualObject->template AddComponent<TimedAlphaMorpher>();
        fader->AlphaCurve = AnimationCurve::Linear(0, 0, 1, 1);
        // The fade is linear over half a second. Tests that need it finished wait 40 steps or
        // more, so a longer duration means longer waits there.
        fader->Duration = 0.5f;
        if (withSolid) s->solidObject = Child(go, "Heart", true);
        // The configuring function runs after the defaults and before activation, so it can
        // override any of them and the spirit starts with its values.
        if (configure) configure(s);
        go->SetActive(true);
        // The subscription comes after activation, so an event raised during activation itself is
        // not recorded. The codes are kept as plain integers in the order they arrive.
        s->SpiritEvent += SpiritObjectHandler::Handler([this](SpiritObject*, SpiritEventArgs* args) { events.push_back(args->Code); });
        return s;
    }
    // Counts since the start of the test, as the list is never cleared. Expected numbers therefore
    // add up over a test.
    int Count(SpiritEventKind kind) const { return static_cast<int>(std::count(events.begin(), events.end(), int(kind))); }
    // Moves the character's body, not the anchor, so the anchor must have a parent, as
    // MakeCharacter gives it.
    void Put(const Ref<SpiritAnchor>& anchor, Vector3 at) { anchor->transform()->parent()->set_position(at); }

    Ref<TimedAlphaMorpher> fader;
    std::vector<int> events;
};

}  // namespace spirittest

using namespace spirittest;

TEST_F(SpiritTest, TheReachIsPlanarWithAReleaseMarginOnDetaching) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(20, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit(Vector3(0, 0, 0));
    Step(3);
    ASSERT_EQ(s->get_Anchors().size(), 1u) << "the fox's anchor registered itself";
    EXPECT_FALSE(s->get_Visible());

    struct Row {
        Vector3 at;
        bool visible;
        const char* what;
    };
    // The order of the rows matters, since each starts from the state the one before it left. 6.3
    // is beyond the attaching reach of 6 and passes only because the spirit is already attached;
    // the margin of 0.4 holds it up to 6.4.
    const Row rows[] = {
        {{5.9f, 0, 0}, true, "5.9 is within 3 + 3: attaches"},
        {{6.3f, 0, 0}, true, "6.3 is within the margin: stays"},
        {{0.5f, 0, 40}, true, "depth alone never detaches"},
        {{0, 6.3f, 0}, true, "height counts like breadth, within the margin"},
        {{6.5f, 0, 0}, false, "6.5 is beyond 6.4: detaches"},
    };
    for (const Row& row : rows) {
        Put(fox, row.at);
        Step(2);
        // A spirit stays visible while it fades out, so visibility alone would not show the
        // detaching. Still attached means visible and not fading out.
        EXPECT_EQ(s->get_Visible() && !fader->IsFadingOut(), row.visible) << row.what;
    }
    // A single fade-out over all five rows also proves that none of the first four began one and
    // then took it back.
    EXPECT_EQ(Count(SpiritEventKind::FadeOutStarted), 1);
    // The fade-out completes and the spirit hides.
    Step(40);
    EXPECT_FALSE(s->get_Visible());
    EXPECT_FALSE(s->visualObject->activeSelf());
    EXPECT_EQ(Count(SpiritEventKind::Hidden), 1);
}

TEST_F(SpiritTest, WithBothCharactersTheGirlsAnchorComesFirstAndWins) {
    // Both anchors are at distance 1 from the spirit, on opposite sides, so distance cannot decide
    // between them and only their order does.
    const Ref<SpiritAnchor> girl = MakeCharacter(CharacterId::Girl, Vector3(1, 0, 0));
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(-1, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit<SpiritObject>(Vector3(0, 0, 0), [](const Ref<SpiritObject>& sp) { sp->anchorCharacters = 2; });
    Step(3);
    ASSERT_EQ(s->get_Anchors().size(), 2u);
    EXPECT_TRUE(s->get_Anchors()[0].SameHandle(girl));
    EXPECT_TRUE(s->get_CurrentAnchor().SameHandle(girl));
    EXPECT_TRUE(girl->get_AttachedSpirit().SameHandle(s));
    EXPECT_FALSE(fox->get_AttachedSpirit()) << "the scan stopped at the girl's";
}

TEST_F(SpiritTest, TheFirstAttachedComesOnTheThirdStepAfterTheAttachAndLaterOnesAtOnce) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(20, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit(Vector3(0, 0, 0));
    Step(3);
    Put(fox, Vector3(1, 0, 0));
    Step();
    ASSERT_TRUE(s->get_Visible());
    int steps = 0;
    // The limit of 10 steps turns an event that never comes into a failed check instead of an
    // endless loop.
    while (Count(SpiritEventKind::Attached) == 0 && steps < 10) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 3) << "the delay counts 2, 1, 0";
    // No step runs between these two calls and the checks, so the second Attached can only have
    // come from within ForceAttach. The total of 2 is the delayed first one plus this one.
    s->ForceDetach();
    s->ForceAttach();
    EXPECT_EQ(Count(SpiritEventKind::Attached), 2) << "a later attach tells at once";
    EXPECT_EQ(Count(SpiritEventKind::ForcedDetach), 1);
    EXPECT_EQ(Count(SpiritEventKind::ForcedAttach), 1);
}

TEST_F(SpiritTest, ARequiredReleaseWaitsForForceFreeAndForAnEmptyBlockingVolume) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(1, 0, 0));
    // This girl has a body but no anchor, so she cannot attach the spirit and serves only as the
    // character standing in the volume. The fox, in reach from the start, does the attaching.
    const Ref<GameObject> girlBody = Body(CharacterId::Girl);
    GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Girl, girlBody);
    GameManager::get_ExistingInstance()->RegisterAnchor(CharacterId::Girl, girlBody);
    const Ref<GameObject> volume = GameObject::Create("Blocking Volume");
    volume->transform()->set_position(Vector3(5, 0, 0));
    volume->AddComponent<BoxCollider>()->set_isTrigger(true);
    const Ref<TriggerBase> blocking = volume->AddComponent<TriggerBase>();
    blocking->shape = TriggerBase::kBox;
    girlBody->transform()->set_position(Vector3(5, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit<SpiritObject>(Vector3(0, 0, 0), [&](const Ref<SpiritObject>& sp) {
        // Set before activation, these put two conditions in the way of materialising. The test
        // lifts them one at a time: first the freeing, then the emptying of the volume.
        sp->IsFree = false;
        sp->blockingVolume = blocking;
    });
    // Sixty steps outlast the fade, so from here on only the missing release holds the dissolve
    // back, not an unfinished fade-in.
    Step(60);
    ASSERT_EQ(fader->get_Alpha(), 1.0f) << "faded in";
    EXPECT_TRUE(s->get_DissolvePending());
    EXPECT_FALSE(s->get_DissolveTimer().IsRunning()) << "not free yet";
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 0);
    s->set_ForceFree(true);
    Step(5);
    EXPECT_TRUE(s->IsBlocked());
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 0) << "a character stands in the blocking volume";
    girlBody->transform()->set_position(Vector3(-30, 0, 0));
    Step();
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 1);
    // The solid object was created active, so finding it inactive shows that the spirit switched
    // it off. It must come back only once the dissolve is done, after the event has been told.
    EXPECT_FALSE(s->solidObject->activeSelf()) << "the dissolve runs first";
    Step(20);
    EXPECT_TRUE(s->get_Dissolved());
    EXPECT_TRUE(s->solidObject->activeSelf()) << "materialised";
}

TEST_F(SpiritTest, WithoutASolidObjectTheFadeInReportsTheMaterialisingAndNoDissolveRuns) {
    MakeCharacter(CharacterId::Fox, Vector3(1, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit<SpiritObject>(Vector3(0, 0, 0), nullptr, false);
    // After three steps the half-second fade is still under way, so the check that follows proves
    // the event does not come with the attach.
    Step(3);
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 0);
    Step(40);
    EXPECT_EQ(Count(SpiritEventKind::MaterializeStarted), 1) << "on the completed fade-in";
    EXPECT_FALSE(s->get_DissolveTimer().IsRunning());
}

TEST_F(SpiritTest, ADestroyedSpiritLeavesItsFadersAndAnchorsUntouched) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(1, 0, 0));
    const Ref<SpiritObject> s = MakeSpirit(Vector3(0, 0, 0));
    Step(3);
    // The spirit must be listening to the fader at this point, or the count of zero after its
    // destruction would prove nothing.
    ASSERT_GT(fader->Ended.Count(), 0u);
    // The fader outlives the spirit.
    s->visualObject->transform()->SetParent(Ref<Transform>(), true);
    Object::Destroy(s->gameObject());
    Step();
    ASSERT_TRUE(fader);
    EXPECT_EQ(fader->Ended.Count(), 0u);
    // The anchor drops the destroyed occupant on its next frame.
    Step();
    EXPECT_TRUE(fox->get_Occupants().empty());
}

namespace spirittest {

// An owner that wants a spirit (its indexed query says yes) and does nothing else.
class WantingSource : public IPlayableCharacter {
public:
    float GetMoveX() override { return 0; }
    float GetMoveY() override { return 0; }
    bool WasJumpPressed() override { return false; }
    bool IsJumpHeld() override { return false; }
    bool WasJumpReleased() override { return false; }
    bool WasInteractPressed() override { return false; }
    bool IsInteractHeld() override { return false; }
    // The index is ignored, so every action counts as wanted. All the other queries answer no or
    // zero, so no other input can influence the test.
    bool IsTopAction(int) override { return true; }
    bool WasInteractReleased(bool) override { return false; }
    bool WasButton2Pressed() override { return false; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return false; }
    bool SuppressesDirectionEvents() override { return false; }
    bool AcceptsStickInteract() override { return false; }
    float GetLookX() override { return 0; }
    float GetLookY() override { return 0; }
};

}  // namespace spirittest

TEST_F(SpiritTest, TheAnchorsGizmoColoursWithoutResettingTheOwnersCallCounter) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(20, 0, 0));
    const Ref<GameObject> body = fox->transform()->parent()->gameObject();
    // The call counter is an integer parameter of the animator, so the owner needs a controller
    // that declares one. A single idle state is enough, as no animation is tested.
    body->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorController::FromJson(
        R"({"parameters": [{"name": "SpiritCalls", "type": "Int"}], "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})",
        "owner.controller"));
    const Ref<QuietController> owner = body->AddComponent<QuietController>();
    owner->SetInputProvider(std::make_unique<WantingSource>());
    int told = 0;
    owner->OfferedActionChanged += CharacterAnimHandler01::Handler([&told](CharacterAnimBase*, BehaviorEventArgs*) { ++told; });
    fox->owner = owner;
    // With the check on, the anchor depends on its owner's answer, and the input source given
    // above makes that answer yes.
    fox->checkOwner = true;
    const Ref<SpiritObject> s = MakeSpirit(Vector3(0, 0, 0));
    Step(3);
    Put(fox, Vector3(1, 0, 0));
    Step(2);
    ASSERT_EQ(fox->get_Occupants().size(), 1u);
    // The counter is set after the last step, so nothing that runs during a frame can change it
    // before the checks. A value other than zero is needed to notice a reset.
    owner->SetInteger(SpiritAnchor::kCallCounterParameter, 2);
    for (int i = 0; i < 3; ++i) fox->OnDrawGizmos();
    EXPECT_TRUE(fox->CanAttachQuery()) << "an occupant near, wanted";
    // Read after both the three gizmo draws and the direct query, so the untouched 2 covers all
    // four calls.
    EXPECT_EQ(owner->GetInteger(SpiritAnchor::kCallCounterParameter), 2) << "the gizmo changed nothing";
    EXPECT_EQ(told, 0);
    // Unlike the query, this call has side effects: it sets the counter back to 0 and raises the
    // owner's event once. That is why drawing code must use the query instead.
    EXPECT_TRUE(fox->CanAttach());
    EXPECT_EQ(owner->GetInteger(SpiritAnchor::kCallCounterParameter), 0) << "the real test answers the call";
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(s->get_Visible());
}

TEST_F(SpiritTest, TheAnchorsGizmoAsksWithoutTouchingItsOwner) {
    const Ref<SpiritAnchor> fox = MakeCharacter(CharacterId::Fox, Vector3(1, 0, 0));
    fox->checkOwner = true;
    // No input source: refused, and the gizmo's query says the same.
    EXPECT_FALSE(fox->CanAttachQuery());
    EXPECT_FALSE(fox->CanAttach());
    // With the owner check off, the same anchor agrees although it has no owner and no spirit is
    // near, so the refusal above came from the check alone.
    fox->checkOwner = false;
    EXPECT_TRUE(fox->CanAttachQuery());
}

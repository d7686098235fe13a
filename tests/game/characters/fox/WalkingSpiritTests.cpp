// The walking spirit: its position, the reach of its two attach points toward the fox's anchor,
// its layers, its walk and its one link and release check.
#include "game/characters/fox/WalkingSpiritObject.h"

#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/core/GameManager.h"
#include "game/level/spirits/SpiritAnchor.h"

using namespace chartest;

namespace {

using WS = WalkingSpiritObject;

// Builds the controller text in pieces: a parameter list, a base layer holding one looping state
// per name from StateNames, then the extra layers. SpiritJson(1) yields the base layer alone, and
// SpiritJson(3) adds "L1" and "L2" with one looping state each. The base layer starts in
// SpiritRest, so that name has to stay among StateNames.
std::string SpiritJson(int layers) {
    std::string json = R"({"parameters": [
    {"name": "NormalizedTime", "type": "Float"}, {"name": "Move", "type": "Float"},
    {"name": "MoveMagnitude", "type": "Float"}, {"name": "FacingRight", "type": "Bool", "default": true},
    {"name": "SpiritWalkSpeed", "type": "Float"}, {"name": "SpiritReachAX", "type": "Float"},
    {"name": "SpiritReachAY", "type": "Float"}, {"name": "SpiritReachBX", "type": "Float"},
    {"name": "SpiritReachBY", "type": "Float"}, {"name": "SpiritActionP", "type": "Bool"},
    {"name": "SpiritActionQ", "type": "Bool"}, {"name": "SpiritWalkR", "type": "Bool"}, {"name": "SpiritWalkS", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "SpiritRest", "states": [)";
    bool first = true;
    // The first name goes in without a separator and the later ones with a leading comma, which
    // keeps the JSON list valid however many names there are.
    for (const char* n : WS::StateNames()) {
        json += std::string(first ? "" : ", ") + R"({"name": ")" + n + R"(", "loop": true})";
        first = false;
    }
    json += "]}";
    // Counts from 1 because the base layer is already written, so a count of 0 or 1 adds nothing.
    for (int i = 1; i < layers; ++i)
        json += R"(, {"name": "L)" + std::to_string(i) + R"(", "defaultState": "SpiritLookA", "states": [{"name": "SpiritLookA", "loop": true}]})";
    return json + "]}";
}

class WalkingSpiritTest : public ControllerTest {
protected:
    // The fox's stand-in: an object the game manager knows as the fox, carrying the anchor.
    Ref<SpiritAnchor> MakeFoxAnchor(Vector3 at) {
        // Needs a live game manager, since its instance is used without a null check. The tests
        // call this before MakeSpirit, so the fox is already registered when the spirit runs its
        // first frames.
        Ref<GameObject> fox = GameObject::Create("FoxStandIn");
        fox->transform()->set_position(at);
        Ref<SpiritAnchor> anchor = fox->AddComponent<SpiritAnchor>();
        GameManager::get_ExistingInstance()->SetCharacter(game::CharacterId::Fox, fox);
        return anchor;
    }
    Ref<Transform> Point(const Ref<GameObject>& parent, Vector3 local) {
        Ref<GameObject> p = GameObject::Create("AttachPoint");
        p->transform()->SetParent(parent->transform(), false);
        // Set after the parenting, so the offset is relative to the parent and the point travels
        // with it.
        p->transform()->set_localPosition(local);
        return p->transform();
    }
    // The configure callback runs after the component exists but before SetActive, so attach
    // points given there are in place from the spirit's first active frame. Two frames then run
    // before the caller sees it.
    Ref<WS> MakeSpirit(float x, int layers = 1, const std::function<void(const Ref<WS>&)>& configure = nullptr) {
        Ref<GameObject> go = MakeBody(Vector3(x, 0.03f, 0), true, "WalkingSpirit", SpiritJson(layers));
        Ref<WS> s = go->AddComponent<WS>();
        if (configure) configure(s);
        go->SetActive(true);
        Step(2);
        return s;
    }
};

}  // namespace

TEST_F(WalkingSpiritTest, WithoutAttachPointsItReportsItsOwnPosition) {
    Ref<WS> s = MakeSpirit(1.0f);
    EXPECT_EQ(s->get_Position(), s->transform()->position());
}

TEST_F(WalkingSpiritTest, LinksOnceToTheFoxsAnchorAndChecksItsReleaseOncePerStart) {
    // The anchor stands 20 units from the spirit, so the link made below does not depend on the
    // two being close.
    Ref<SpiritAnchor> anchor = MakeFoxAnchor(Vector3(20, 0, 0));
    Ref<WS> s = MakeSpirit(0.0f);
    Step(5);
    EXPECT_TRUE(s->LinkedAnchor.SameHandle(anchor));
    EXPECT_TRUE(anchor->get_AttachedSpirit().SameHandle(Ref<SpiritObject>(s)));
    EXPECT_EQ(anchor->get_Occupants().size(), 1u);
    EXPECT_EQ(s->ReleaseCheckCount, 1);
    // Another link is not made: leaving the anchor's list, the spirit stays off it.
    anchor->RemoveOccupant(s);
    Step(5);
    EXPECT_TRUE(anchor->get_Occupants().empty());
    EXPECT_EQ(s->ReleaseCheckCount, 1);
}

TEST_F(WalkingSpiritTest, BothPointsInReachUpdateBothPairsAndPointBComesLast) {
    // At the spawn height of 0.03 the points sit at about 0.53 and 0.63, both below the anchor's
    // 0.8, hence the positive vertical reach expected for each pair.
    Ref<SpiritAnchor> anchor = MakeFoxAnchor(Vector3(0.5f, 0.8f, 0));
    Ref<WS> s = MakeSpirit(0.0f, 1, [this](const Ref<WS>& w) {
        w->AttachPointA = Point(w->gameObject(), Vector3(0, 0.5f, 0.2f));
        w->AttachPointB = Point(w->gameObject(), Vector3(0, 0.6f, -0.2f));
    });
    Step(10);
    EXPECT_GT(s->GetFloat(WS::kReachAX), 0.0f);
    EXPECT_GT(s->GetFloat(WS::kReachAY), 0.0f);
    EXPECT_GT(s->GetFloat(WS::kReachBX), 0.0f);
    EXPECT_GT(s->GetFloat(WS::kReachBY), 0.0f);
    // Both points qualify and B is handled after A, so B's result is the one left standing: the
    // flag is false and the reported position is B's.
    EXPECT_FALSE(s->AttachedAtA);
    EXPECT_EQ(s->get_Position(), s->AttachPointB->position());
    EXPECT_TRUE(anchor->get_CurrentSpirit().SameHandle(Ref<SpiritObject>(s)));
}

TEST_F(WalkingSpiritTest, LayerThreeStatesComeOnlyWithFourLayers) {
    for (int layers : {3, 4}) {
        // The spirits of both passes exist together, so they are placed apart, at x = 9 and x =
        // 12.
        Ref<WS> s = MakeSpirit(float(layers) * 3.0f, layers);
        const auto& maps = s->get_LayerMaps();
        ASSERT_EQ(maps.size(), size_t(layers));
        EXPECT_EQ(maps[0]->get_StateCount(), 7u);
        size_t lookStates = 0;
        for (const auto& map : maps)
            for (int k : {6, 7, 8}) lookStates += map->Find(WS::SpiritHash(k)) != nullptr ? 1 : 0;
        EXPECT_EQ(lookStates, layers == 4 ? 3u : 0u) << layers;
    }
}

TEST_F(WalkingSpiritTest, TheWalkFeedsThePendingMoveByItsFloat) {
    Ref<WS> s = MakeSpirit(0.0f);
    s->SetFloat(WS::kWalkSpeedParameter, 0.0f);
    // Drops whatever the two start-up frames left pending, so the next check sees this one
    // WalkStep.
    s->ClearPendingMove();
    s->WalkStep();
    EXPECT_EQ(s->PendingMove, Vector3::zero);
    s->SetFloat(WS::kWalkSpeedParameter, 2.0f);
    s->WalkSpeedScale = 0.5f;
    s->WalkStep();
    // Float times scale times frame time: 2.0 * 0.5 = 1.0 unit per second. The step before it
    // added zero, so no second clear is needed.
    EXPECT_NEAR(s->PendingMove.x, 1.0f * Time::deltaTime(), 1e-6f);
    // In the walk state the spirit moves along x.
    const float x0 = s->transform()->position().x;
    s->get_Animator()->CrossFadeInFixedTime("SpiritWalk", 0.05f);
    Step(30);
    // A lower bound and not an exact distance, since the cross-fade takes up part of the 30
    // frames.
    EXPECT_GT(s->transform()->position().x, x0 + 0.2f);
}

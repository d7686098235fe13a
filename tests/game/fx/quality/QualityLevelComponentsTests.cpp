// The quality-level components: the deactivator, the shell limit before the build, the switch
// reaction selector and the variant remover.
#include "game/fx/quality/QualityLevelComponents.h"

#include <gtest/gtest.h>

#include "QualityTestSupport.h"
#include "game/characters/interaction/ActiveCharacterWatcher.h"
#include "game/core/GameRoot.h"
#include "game/fx/morph/MeshEffectBuilder.h"
#include "game/fx/quality/CameraRenderComponents.h"
#include "kits/glow/OutlineGlow.h"

namespace {

using namespace game;
using qualitytest::QualityTest;

class QualityLevelComponentsTest : public QualityTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the root is built for every test here. The call is made
        // for that effect, so its result is dropped.
        QualityTest::SetUp();
        GameRoot::get_Instance();
    }
};

TEST_F(QualityLevelComponentsTest, TheDeactivatorHidesItsObject) {
    const Ref<GameObject> go = GameObject::Create("Detail");
    go->AddComponent<QualityLevelDeactivator>();
    Step();
    // The object is only made inactive, not destroyed, so the reference can still be asked for its
    // state.
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(QualityLevelComponentsTest, TheMeshLimitLowersTheCopiesBeforeTheBuild) {
    struct Case {
        int highLimit, built;
    } cases[] = {{5, 5}, {12, 12}, {30, 12}};
    for (const Case& k : cases) {
        const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Quad);
        go->AddComponent<QualityLevelMeshLimit>()->highLimit = k.highLimit;
        const Ref<MeshEffectBuilder> builder = go->AddComponent<MeshEffectBuilder>();
        Step();
        EXPECT_EQ(builder->CopyCount, k.built) << k.highLimit;
        // CopyCount alone could have been lowered too late. The number of layers shows that the
        // limit was applied before the build.
        EXPECT_EQ(int(builder->Layers.size()), k.built) << k.highLimit;
        // Destroyed at once, so that the next case's step runs without this object.
        Object::DestroyImmediate(go);
    }
    // Without a builder the hook stops with a missing-object error; other objects go on.
    const Ref<GameObject> alone = GameObject::Create("Alone");
    alone->AddComponent<QualityLevelMeshLimit>();
    const Ref<GameObject> detail = GameObject::Create("Detail");
    // Added after the faulty object on purpose: it must still be hidden in the same step in which
    // the other one's hook stopped.
    detail->AddComponent<QualityLevelDeactivator>();
    Step();
    EXPECT_FALSE(detail->activeSelf());
}

TEST_F(QualityLevelComponentsTest, TheSelectorKeepsTheMessageReactionAndGoes) {
    const Ref<GameObject> go = GameObject::Create("Switch watcher");
    const Ref<ActiveCharacterWatcher> watcher = go->AddComponent<ActiveCharacterWatcher>();
    const Ref<GlowSwitchReaction> curve = go->AddComponent<GlowSwitchReaction>();
    const Ref<BroadcastSwitchReaction> message = go->AddComponent<BroadcastSwitchReaction>();
    const Ref<SwitchReactionSelector> selector = go->AddComponent<SwitchReactionSelector>();
    Step(2);
    // A reference to a destroyed component tests false, which is how these checks tell what was
    // removed from what stayed.
    EXPECT_FALSE(curve);
    EXPECT_FALSE(selector);
    EXPECT_TRUE(message);
    // The watcher has to hold the very component that survived; otherwise its reaction would be
    // one that is already gone.
    EXPECT_TRUE(watcher->Reaction.SameHandle(message));
    // The mirror image keeps the curve reaction.
    const Ref<GameObject> other = GameObject::Create("Other watcher");
    const Ref<ActiveCharacterWatcher> otherWatcher = other->AddComponent<ActiveCharacterWatcher>();
    const Ref<GlowSwitchReaction> otherCurve = other->AddComponent<GlowSwitchReaction>();
    const Ref<BroadcastSwitchReaction> otherMessage = other->AddComponent<BroadcastSwitchReaction>();
    const Ref<SwitchReactionSelector> idle = other->AddComponent<SwitchReactionSelector>();
    idle->set_enabled(false);  // never starts: only the call below acts
    idle->UseCurveReaction();
    // The watcher changes over within the call itself, while the removal of the other reaction is
    // looked at only after a step.
    EXPECT_TRUE(otherWatcher->Reaction.SameHandle(otherCurve));
    Step();
    EXPECT_FALSE(otherMessage);
    EXPECT_TRUE(otherCurve);
}

TEST_F(QualityLevelComponentsTest, TheRemoverTakesOnlyGlowRenderersActiveInTheirZone) {
    const Ref<GameObject> root = GameObject::Create("Props");
    // Builds a child below the root, sets its active state before the renderer is added, and
    // returns the renderer so that its survival can be tested.
    const auto child = [&](const char* name, bool active) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->SetActive(active);
        return go->AddComponent<kits::glow::OutlineGlowRenderer>();
    };
    const Ref<kits::glow::OutlineGlowRenderer> shown = child("Shown", true);
    const Ref<kits::glow::OutlineGlowRenderer> hidden = child("Hidden", false);
    // Sits on the same object as the remover, so the search has to take in the root itself as well
    // as its children.
    const Ref<kits::glow::OutlineGlowRenderer> own = root->AddComponent<kits::glow::OutlineGlowRenderer>();
    const Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetParent(root->transform());
    cameraObject->AddComponent<Camera>();
    const Ref<CameraNearPlaneEffect> nearPlane = cameraObject->AddComponent<CameraNearPlaneEffect>();
    // No choice is made here: left to itself, the remover takes the glow renderers and leaves the
    // near-plane effect on the camera alone.
    const Ref<VariantComponentRemover> remover = root->AddComponent<VariantComponentRemover>();
    Step(2);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(own);
    EXPECT_TRUE(hidden) << "not active in its zone";
    EXPECT_TRUE(nearPlane) << "the other kind stays";
    EXPECT_TRUE(remover) << "the remover itself stays";
    // The other alternative takes the near-plane effects.
    remover->RemoveNearPlaneEffects();
    Step();
    EXPECT_FALSE(nearPlane);
}

}  // namespace

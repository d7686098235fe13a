// The box visualizers' covering cube, the menu screen toggle and the subtree culler's collection.
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/ui/panels/MenuScreenToggle.h"

#include <gtest/gtest.h>

#include "../motor/MotorTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/triggers/CompanionHelpTrigger.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/AudioObject.h"

using namespace motortest;
using kits::audio::AudioController;

namespace {

// MakeVolume builds a trigger box whose place, turn, scale and centre all differ from the
// defaults. ExpectCovers then compares a visualizer's cube with that box, so a cube that leaves
// out one of the four does not match.
class VisualizerTest : public MotorTest {
protected:
    Ref<GameObject> MakeVolume(const char* name) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(Vector3(3, 20, 0));
        go->transform()->set_rotation(Quaternion::Euler(0, 0, 30));
        go->transform()->set_localScale(Vector3(2, 2, 2));
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        // The centre is off the object's origin by one local unit, which the scale of 2 doubles
        // and the 30 degree turn tilts.
        box->set_center(Vector3(0, 1, 0));
        box->set_size(Vector3(2, 2, 2));
        return go;
    }
    static void ExpectCovers(const Ref<GameObject>& cube, const Ref<BoxCollider>& box) {
        // A fatal assertion leaves this helper at once, so the lines below do not reach into a
        // missing cube.
        ASSERT_TRUE(cube);
        // A collider on the cube would make the display itself take part in collisions and
        // triggers.
        EXPECT_FALSE(cube->GetComponent<Collider>());
        const Ref<Transform> c = cube->transform();
        const Ref<Transform> t = box->transform();
        // The centre works out as (3, 20, 0) plus (0, 2, 0) turned by 30 degrees, which is about
        // (2, 21.73, 0).
        EXPECT_LT((c->position() - t->TransformPoint(box->center())).magnitude(), 1e-4f);
        // A local size of 2 times the scale of 2 gives sides of 4. The expected value is fixed, so
        // the helper only fits volumes built by MakeVolume.
        EXPECT_LT((c->lossyScale() - Vector3(4, 4, 4)).magnitude(), 1e-4f);
        EXPECT_LT(Quaternion::Angle(c->rotation(), t->rotation()), 0.01f);
        // The world bounds of what is drawn and of the collider are compared as well, so a cube
        // mesh of another size or origin fails even if its transform is right.
        const Bounds cubeBox = cube->GetComponent<Renderer>()->bounds();
        const Bounds colliderBox = box->bounds();
        EXPECT_LT((cubeBox.center - colliderBox.center).magnitude(), 1e-3f);
        EXPECT_LT((cubeBox.size() - colliderBox.size()).magnitude(), 1e-3f);
    }
};

}  // namespace

TEST_F(VisualizerTest, TheCubeCoversTheCollidersWorldBoxAndShowsTheTriggersState) {
    Ref<GameObject> go = MakeVolume("Help");
    Ref<CompanionHelpTrigger> help = go->AddComponent<CompanionHelpTrigger>();
    Ref<TriggerBoxVisualizer> v = go->AddComponent<TriggerBoxVisualizer>();
    v->set_WatchedTrigger(help);
    Step();
    ExpectCovers(v->cube, go->GetComponent<BoxCollider>());
    // The material is held on to, so the colour check further down shows that this same material
    // is recoloured, not replaced.
    const Ref<Material> m = v->cube->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_EQ(m->GetColor(BoxCoverVisualizer::kColorProperty), Color(1, 0, 0, 1));
    // No condition left to hold, both points in place: ready from the next update.
    help->subjectObject = go->transform();
    help->referenceObject = go->transform();
    help->Claim(Ref<CompanionAI>());
    help->conditions = 0;
    Step(2);
    EXPECT_EQ(m->GetColor(BoxCoverVisualizer::kColorProperty), Color(0, 1, 0, 1));
    Object::Destroy(go);
    // The visualizer's material must go with the object. A material is an object in its own right,
    // and one left behind would pile up with every visualizer removed.
    Step(2);
    EXPECT_FALSE(m);
}

// With a collider the cube covers the box and stays red. Without one the fault is logged, but the
// cube has already been made and parented by then, so it still exists under the bare object.
TEST_F(VisualizerTest, TheVolumeCubeIsRedAndAMissingColliderIsAFault) {
    Ref<GameObject> go = MakeVolume("Volume");
    Ref<VolumeBoxVisualizer> v = go->AddComponent<VolumeBoxVisualizer>();
    Step();
    ExpectCovers(v->cube, go->GetComponent<BoxCollider>());
    EXPECT_EQ(v->cube->GetComponent<Renderer>()->sharedMaterial()->color(), Color(1, 0, 0, 1));

    Ref<GameObject> bare = GameObject::Create("Bare");
    Ref<VolumeBoxVisualizer> broken = bare->AddComponent<VolumeBoxVisualizer>();
    Step();
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("NullReferenceException"), std::string::npos);
    ASSERT_TRUE(broken->cube);
    EXPECT_TRUE(broken->cube->transform()->parent() == bare->transform());
}

TEST_F(VisualizerTest, TheToggleShowsOncePlayingItsSoundAndHides) {
    ASSERT_TRUE(AudioController::LoadConfigText(R"({"categories": [{"name": "UI", "items": [
        {"id": "ui_screen_show", "subItems": [{"length": 5.0}]}]}]})"));
    Ref<GameObject> screenObject = GameObject::Create("Screen");
    Ref<MenuScreenBase> screen = screenObject->AddComponent<MenuScreenBase>();
    screenObject->SetActive(false);
    Ref<GameObject> go = GameObject::Create("Toggle");
    // The toggle is added to an inactive object, so that its screen is assigned before it wakes.
    // Waking without a screen is the failure checked in the next test.
    go->SetActive(false);
    Ref<MenuScreenToggle> toggle = go->AddComponent<MenuScreenToggle>();
    toggle->screen = screen;
    go->SetActive(true);
    toggle->SetVisible(true);
    // The second call finds the screen already shown: the show count stays at one and only one
    // audio object exists. No step is run here, so the five second sound cannot have ended before
    // the count.
    toggle->SetVisible(true);
    EXPECT_TRUE(screenObject->activeSelf());
    EXPECT_EQ(screen->get_ShowCount(), 1);
    EXPECT_TRUE(screen->get_LastAnimated());
    EXPECT_EQ(Object::FindObjectsOfType<kits::audio::AudioObject>().size(), 1u);
    toggle->SetVisible(false);
    EXPECT_FALSE(screenObject->activeSelf());
    toggle->SetVisible(false);
    EXPECT_FALSE(screenObject->activeSelf());
    // The controller is reached through static calls, so the configuration and sounds of this test
    // are cleared rather than left for the next.
    AudioController::Clear();
}

TEST_F(VisualizerTest, AToggleWithoutAScreenFailsToWake) {
    // The log is emptied first, so a matching exception can only come from the toggle created
    // below. It is on an active object and fails as it is added, without a step.
    Debug::ClearEntries();
    GameObject::Create("Toggle")->AddComponent<MenuScreenToggle>();
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("MissingReferenceException"), std::string::npos);
}

// The walk goes parent before child and starts with the root itself. A child with its own culler,
// an inactive child and a child with the exclusion marker are each left out, and the first two
// show that their children go with them.
TEST_F(VisualizerTest, TheSubtreeCullerCollectsItsOwnSubtreeOnly) {
    Ref<GameObject> root = GameObject::Create("Ruins");
    Ref<SubtreeActivationCuller> culler = root->AddComponent<SubtreeActivationCuller>();
    auto child = [](const char* name, const Ref<GameObject>& parent) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    Ref<GameObject> a = child("A", root);
    child("A1", a);
    Ref<GameObject> nested = child("Nested", root);
    nested->AddComponent<SubtreeActivationCuller>();
    child("N1", nested);
    Ref<GameObject> off = child("Off", root);
    child("Off1", off);
    // The object is switched off after its child is attached, so both are in the tree when the
    // culler collects.
    off->SetActive(false);
    Ref<GameObject> excluded = child("Excluded", root);
    excluded->AddComponent<CullingExclusionMarker>();
    child("B", root);
    std::vector<std::string> names;
    for (const Ref<Transform>& t : culler->CollectTransforms()) names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ruins", "A", "A1", "B"}));
}

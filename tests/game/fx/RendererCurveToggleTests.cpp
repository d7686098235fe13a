// The shell reveal: hidden at once, shown again one layer a step apart, as the picture shows.
#include "game/fx/RendererCurveToggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Time.h"
#include "game/fx/morph/MeshEffectBuilder.h"
#include "support/OrthoPictureSupport.h"

namespace {

using namespace game;

// Checks the reveal in two independent ways, by the renderers' enabled flags and by the colour in
// the rendered picture, so that a layer that is enabled but not seen would show up.
class RendererCurveToggleTest : public testsupport::OrthoPictureTest {
protected:
    // Five white shell layers over a blue quad; the picture's red tells the outermost shown.
    void SetUp() override {
        OrthoPictureTest::SetUp();
        character = Quad("Character", MaterialOf("Unlit/Color", Color::blue), Vector3::zero, 4);
        builder = character->AddComponent<MeshEffectBuilder>();
        builder->LayerMaterial = MaterialOf("Unlit/Color", Color::white);
        builder->CopyCount = 5;
        toggle = character->AddComponent<RendererCurveToggle>();
        Step(2);
    }
    // Counts enabled renderers; the objects' own active state plays no part.
    int ShownLayers() {
        int n = 0;
        for (const Ref<GameObject>& layer : builder->Layers) n += layer->GetComponent<Renderer>()->enabled() ? 1 : 0;
        return n;
    }
    // The outermost layer shown, read from the picture (0: none, the blue quad).
    int PaintedLayer() {
        // The layers show no blue, so any blue means the bare quad. Layer k has a red of about 51
        // * k, and adding 127 rounds to the nearest: for k = 3, (153 * 5 + 127) / 255 = 3.
        const Color32 c = Probe(0, 0);
        return c.b > 0 ? 0 : (c.r * 5 + 127) / 255;
    }

    Ref<GameObject> character;
    Ref<MeshEffectBuilder> builder;
    Ref<RendererCurveToggle> toggle;
};

TEST_F(RendererCurveToggleTest, LayersShowOneByOneAStepApartThenTheTimerStops) {
    EXPECT_EQ(PaintedLayer(), 5);
    toggle->Apply(false);
    EXPECT_EQ(ShownLayers(), 0);
    EXPECT_EQ(PaintedLayer(), 0);
    toggle->Apply(true);
    EXPECT_EQ(toggle->Revealed.size(), 5u);
    const float start = Time::time();
    std::vector<float> revealedAt;
    // 90 frames are 1.5 s. The fifth layer is due at 0.8 s, which leaves time to see the timer
    // stop.
    for (int frame = 0; frame < 90; ++frame) {
        const int before = ShownLayers();
        Step();
        // A frame that showed two layers would still add one entry, so finding five entries also
        // proves that they came singly.
        if (ShownLayers() > before) {
            revealedAt.push_back(Time::time() - start);
            EXPECT_EQ(PaintedLayer(), ShownLayers()) << "the outer one shows";
        }
    }
    ASSERT_EQ(revealedAt.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // Layer k is due 0.2 * k seconds after the call and may be late by one frame at most: for
        // k = 3 between 0.6 and 0.617 s.
        EXPECT_GE(revealedAt[k], 0.2f * float(k) - 1e-4f) << k;
        EXPECT_LT(revealedAt[k], 0.2f * float(k) + 1.0f / 60.0f + 1e-4f) << k;
    }
    EXPECT_FALSE(toggle->IsRevealing());
    EXPECT_EQ(toggle->StepIndex, 0);
}

TEST_F(RendererCurveToggleTest, HidingDuringARevealHidesAllAndStopsIt) {
    toggle->Apply(false);
    toggle->Apply(true);
    // A quarter of a second: the layers due at 0 and 0.2 s are shown, the rest still wait.
    Step(15);
    ASSERT_GT(ShownLayers(), 1);
    toggle->Apply(false);
    EXPECT_EQ(ShownLayers(), 0);
    EXPECT_FALSE(toggle->IsRevealing());
    // One second more, long enough for the remaining layers to appear if the timer were still
    // running.
    Step(60);
    EXPECT_EQ(ShownLayers(), 0);
    EXPECT_EQ(PaintedLayer(), 0);
    // A new reveal starts from the first layer.
    toggle->Apply(true);
    Step();
    EXPECT_EQ(ShownLayers(), 1);
    EXPECT_TRUE(builder->Layers[0]->GetComponent<Renderer>()->enabled());
}

TEST_F(RendererCurveToggleTest, HideAtStartHidesOnTheFirstFrameAndInactiveLayersAreLeftOut) {
    const Ref<RendererCurveToggle> late = character->AddComponent<RendererCurveToggle>();
    // Set before the step, because it is read when the component starts.
    late->HideAtStart = true;
    Step();
    EXPECT_TRUE(late->Started);
    EXPECT_EQ(ShownLayers(), 0);
    builder->Layers[4]->SetActive(false);
    late->Apply(true);
    // The reveal gathers its layers when Apply is called, so the one deactivated just before is
    // missing from the list.
    EXPECT_EQ(late->Revealed.size(), 4u);
    EXPECT_FALSE(late->OnGirl);
    // Without layers the reveal runs on, showing nothing.
    const Ref<GameObject> bare = GameObject::Create("Bare");
    const Ref<RendererCurveToggle> empty = bare->AddComponent<RendererCurveToggle>();
    Step();
    empty->Apply(true);
    Step(30);
    // After 0.5 s the reveal still counts as running, while with layers it ends once the last one
    // is shown.
    EXPECT_TRUE(empty->IsRevealing());
}

}  // namespace

// The reactions that make the zone's time of day visible: the ambient light and the fog as the
// side view paints them (this frame's blend, held while the lighting is frozen, fog by the hour),
// objects handed over and faded by the switch, textures swapped on materials, the material curve
// animator's sources and the curve holder.
#include "game/fx/timeofday/TimeOfDayReactions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TimeOfDayTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/fx/EffectHelpers.h"
#include "game/fx/timeofday/MaterialCurveAnimator.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"

using namespace timeofdaytest;

namespace {

// The four colours are listed in curve order: DayCurve gives 0 at 0:00, 1 at 6:00, 2 at 12:00 and
// 3 at 18:00, and the whole part picks the entry. The 4 at 24:00 wraps round to night, so 21:00
// (3.5) mixes evening with night. No two colours are alike, so a wrong pair shows in the pixel.
const Color kNight(0.1f, 0.1f, 0.3f, 1);
const Color kMorning(0.6f, 0.5f, 0.4f, 1);
const Color kNoon(1.0f, 1.0f, 0.9f, 1);
const Color kEvening(0.7f, 0.3f, 0.2f, 1);

// A white lit square filling an orthographic view: with no lights its pixels are the ambient.
class ReactionTest : public TimeOfDayTest {
protected:
    void SetUp() override {
        TimeOfDayTest::SetUp();
        const Ref<GameObject> cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 30, -10});
        const Ref<Camera> camera = cam->AddComponent<Camera>();
        camera->set_orthographic(true);
        // The size is half the view's height, so the view is 4 units high, and as wide in a square
        // picture. The 8 by 8 square overfills it and no background reaches the middle pixel.
        camera->set_orthographicSize(2.0f);
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color::black);
        const Ref<GameObject> square = GameObject::CreatePrimitive(PrimitiveType::Quad);
        // The square is there to be looked at, so its collider goes at once and takes no part in
        // physics.
        if (auto collider = square->GetComponent("Collider")) Object::DestroyImmediate(collider);
        square->transform()->set_position({0, 30, 0});
        square->transform()->set_localScale({8, 8, 1});
        const Ref<Material> white = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        white->set_color(Color::white);
        square->GetComponent<Renderer>()->set_sharedMaterial(white);
    }
    void TearDown() override {
        // The render settings are global and would carry one test's fog and ambient light into the
        // next.
        RenderSettings::ResetToDefaults();
        TimeOfDayTest::TearDown();
    }
    // The square's middle pixel.
    static Color32 Painted() { return SideView::Render(40, 40).GetPixel(20, 20); }
    // Compares in bytes and leaves alpha out. Two steps either way absorb the rounding: a red of
    // 0.8 is 204, so 202 to 206 pass.
    static bool Close(Color32 a, const Color& b) {
        const Color32 e(b);
        return std::abs(a.r - e.r) <= 2 && std::abs(a.g - e.g) <= 2 && std::abs(a.b - e.b) <= 2;
    }
    // The zone is entered twice on purpose. The reaction does not exist at the first entry, so its
    // first frame blends from white, and that frame's ambient light is kept for the test. The
    // second entry gives it the proper pair for the hour, which at 9:00 is morning and noon. Curve
    // and Values are set before the Step because that first frame already uses them.
    template <class R>
    Ref<R> MakeReaction(float hour) {
        clock = MakeZone("Zone", hour);
        Enter(clock);
        const Ref<R> r = GameObject::Create("Reaction")->AddComponent<R>();
        r->Curve = DayCurve();
        r->Values = {kNight, kMorning, kNoon, kEvening};
        Step();  // the first frame, before it heard of a zone entry: it steps from its white pair
        firstFrameAmbient = RenderSettings::ambientLight();
        Enter(clock);  // the resync
        return r;
    }
    // Writes the hour straight into the clock instead of calling SetTime, which would raise a
    // phase of its own. The clock is a stopped one, so the frame runs at exactly this hour.
    void At(float hour) {
        clock->Hour = hour;
        Step();
    }
    Ref<TimeOfDayClock> clock;
    Color firstFrameAmbient;
};

TEST_F(ReactionTest, TheAmbientLightPaintsThisFramesBlendAndHoldsWhileFrozen) {
    const Ref<AmbientLightReaction> ambient = MakeReaction<AmbientLightReaction>(9.0f);
    // At 9:00 the curve stands at 1.5, so the end is noon and the factor 0.5, while the start is
    // still white.
    EXPECT_TRUE(Close(Color32(firstFrameAmbient), Color::Lerp(Color::white, kNoon, 0.5f)))
        << "the first frame writes its own blend, not an unset colour";
    Step();
    const Color nine = Color::Lerp(kMorning, kNoon, 0.5f);
    EXPECT_TRUE(Close(Color32(RenderSettings::ambientLight()), nine)) << "the first frame already shows the blend";
    EXPECT_TRUE(Close(Painted(), nine)) << Painted().ToString();
    At(10.5f);
    // 10:30 is three quarters of the way from 6:00 to 12:00, and the flat keys ease that to 0.75 *
    // 0.75 * 1.5 = 0.84375. Red is then 0.6 + 0.4 * 0.84375 = 0.9375. At 9:00 easing makes no
    // difference, since half stays half.
    const Color half = Color::Lerp(kMorning, kNoon, Eased(0.75f));
    EXPECT_TRUE(Close(Painted(), half)) << "the frame's own hour, not the last frame's";

    clock->set_LightingFrozen(true);
    At(15.0f);
    EXPECT_TRUE(Close(Painted(), half)) << "frozen: the light stays";
    // Freezing holds back the write to the render settings, not the blend, so one frame after the
    // release is enough to catch up without a jump in the hour.
    EXPECT_TRUE(Close(Color32(ambient->currentColour), Color::Lerp(kNoon, kEvening, 0.5f))) << "while the blend goes on";
    clock->set_LightingFrozen(false);
    Step();
    EXPECT_TRUE(Close(Painted(), Color::Lerp(kNoon, kEvening, 0.5f)));
}

TEST_F(ReactionTest, TheFogTakesTheBlendAndItsDistancesAndDensityByTheHour) {
    // White ambient light makes the bare square white, so any other colour in the pixel comes from
    // the fog.
    RenderSettings::set_ambientLight(Color::white);
    RenderSettings::set_fog(true);
    // In this mode the picture depends on the density and not on the start and end distances, so
    // the curves for those can be checked as plain numbers without disturbing the pixels.
    RenderSettings::set_fogMode(FogMode::Exponential);
    const Ref<FogReaction> fog = MakeReaction<FogReaction>(20.0f);
    // Clear in the day, thick at night.
    fog->FogDensityCurve = AnimationCurve({Keyframe(0, 5), Keyframe(12, 0), Keyframe(24, 5)});
    fog->FogStartCurve = AnimationCurve::Linear(0, 0, 24, 24);
    fog->FogEndCurve = AnimationCurve::Linear(0, 100, 24, 124);
    At(12.0f);
    EXPECT_EQ(Painted(), Color32(255, 255, 255, 255)) << "no fog at noon";
    At(21.0f);
    // The density is several units by now and the square is 10 units away, so none of its white
    // comes through and the pixel is the fog colour itself.
    EXPECT_TRUE(Close(Painted(), Color::Lerp(kEvening, kNight, 0.5f))) << Painted().ToString();
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 21.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 121.0f);

    // Without values there is no blend, but the curves still follow the clock.
    Object::Destroy(fog);
    const Ref<FogReaction> bare = GameObject::Create("Bare fog")->AddComponent<FogReaction>();
    bare->FogStartCurve = AnimationCurve::Linear(0, 0, 24, 48);
    // Lets the first reaction's destruction go through and the new one start. Both write the same
    // global distances, so they must not overlap.
    Step();
    At(3.0f);
    // 48 * 3 / 24 = 6, where the destroyed reaction's curve would have given 3.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 6.0f);
}

TEST_F(ReactionTest, TheSwitchHandsOverAndFadesInTheNewEnd) {
    std::vector<Ref<GameObject>> objects;
    for (const char* name : {"Night", "Morning", "Noon", "Evening"}) {
        const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Quad);
        go->set_name(name);
        // Each object gets a material of its own, so fading one leaves the others' alpha alone.
        go->GetComponent<Renderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        objects.push_back(go);
    }
    clock = MakeZone("Zone", 9.0f);
    const Ref<ObjectSwitchReaction> sw = GameObject::Create("Switch")->AddComponent<ObjectSwitchReaction>();
    sw->Curve = DayCurve();
    sw->Values = objects;
    // No zone has been entered yet, so this frame shows what the start alone does: it hides all
    // four.
    Step();
    for (const Ref<GameObject>& go : objects) EXPECT_FALSE(go->activeSelf()) << "hidden at start: " << go->name();
    Enter(clock);
    const auto alpha = [](const Ref<GameObject>& go) { return go->GetComponent<Renderer>()->material()->color().a; };
    EXPECT_EQ(sw->get_StartObject(), objects[1]);
    EXPECT_EQ(sw->get_EndObject(), objects[2]);
    // The two alphas share the blend: the start has 1 - f and the end has f, which at 9:00 are
    // both 0.5.
    EXPECT_NEAR(alpha(objects[1]), 0.5f, 1e-5f);
    EXPECT_NEAR(alpha(objects[2]), 0.5f, 1e-5f);
    // The curve is exactly 2 here, so the pair moves on to noon and evening with a factor of 0.
    At(12.0f);
    EXPECT_FALSE(objects[1]->activeSelf()) << "the old start goes";
    EXPECT_TRUE(objects[2]->activeSelf()) << "the old end is the start";
    EXPECT_TRUE(objects[3]->activeSelf()) << "the new end is shown";
    EXPECT_NEAR(alpha(objects[2]), 1.0f, 1e-5f);
    EXPECT_NEAR(alpha(objects[3]), 0.0f, 1e-5f) << "at alpha 0";
    At(15.0f);
    EXPECT_NEAR(alpha(objects[3]), 0.5f, 1e-5f) << "and fades in";

    // 0.01 is no reason to show a hidden object; a shown one stays at alpha 0.
    ObjectSwitchReaction::SetObjectActive(objects[0], 0.01f);
    // The night object has been in neither pair so far, so it is still hidden from the start, as
    // this check needs.
    EXPECT_FALSE(objects[0]->activeSelf());
    ObjectSwitchReaction::SetObjectActive(objects[0], 0.02f);
    EXPECT_TRUE(objects[0]->activeSelf());
    ObjectSwitchReaction::SetObjectActive(objects[0], 0.0f);
    // Alpha 0 does not hide an object here; that is left to the handover, as with the morning
    // object at 12:00.
    EXPECT_TRUE(objects[0]->activeSelf());
}

TEST_F(ReactionTest, ChildMaterialsSwapTexturesForwardAndBlendClamped) {
    clock = MakeZone("Zone", 9.0f);
    const Ref<GameObject> parent = GameObject::Create("Banners");
    const Ref<GameObject> child = GameObject::CreatePrimitive(PrimitiveType::Quad);
    child->transform()->SetParent(parent->transform());
    const Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    child->GetComponent<Renderer>()->set_sharedMaterial(m);
    const Ref<ChildMaterialReaction> r = parent->AddComponent<ChildMaterialReaction>();
    // The parent has no renderer, so the textures can arrive only by way of the child.
    r->ApplyToChildren = true;
    const Ref<Texture2D> a = Object::CreateObject<Texture2D>(2, 2);
    const Ref<Texture2D> b = Object::CreateObject<Texture2D>(2, 2);
    r->PushForward(a);
    // The second push moves a from incoming to outgoing and puts b in its place.
    r->PushForward(b);
    // The renderer's own material, not the shared one assigned above. It is fetched once, so the
    // later checks also need the reaction to keep writing to this same instance.
    const Ref<Material> own = child->GetComponent<Renderer>()->material();
    EXPECT_EQ(own->GetTexture(ChildMaterialReaction::kIncomingTexture), Ref<Texture>(b));
    EXPECT_EQ(own->GetTexture(ChildMaterialReaction::kOutgoingTexture), Ref<Texture>(a));
    r->Blend(1.5f);
    EXPECT_FLOAT_EQ(own->GetFloat(ChildMaterialReaction::kBlendFloat), 1.0f);
    r->PushBackward(a);
    EXPECT_EQ(own->GetTexture(ChildMaterialReaction::kIncomingTexture), Ref<Texture>(b)) << "backward does nothing";
    // Without children nothing happens.
    const Ref<ChildMaterialReaction> lonely = GameObject::Create("Lonely")->AddComponent<ChildMaterialReaction>();
    lonely->ApplyToChildren = true;
    // Nothing is expected of these calls but that they return without throwing.
    lonely->PushForward(a);
    lonely->Blend(0.5f);
}

TEST_F(ReactionTest, TheMaterialAnimatorReadsItsSourceAndTheCurveHolderFallsBack) {
    clock = MakeZone("Zone", 12.0f);
    Enter(clock);
    const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Quad);
    go->GetComponent<Renderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
    const Ref<MaterialCurveAnimator> animator = go->AddComponent<MaterialCurveAnimator>();
    // The ends differ so that the two sources can be told apart: at hour 12 the curve gives 0.25 +
    // 0.5 * 12 / 24 = 0.5, at 0 it gives 0.25.
    animator->Curve = AnimationCurve::Linear(0, 0.25f, 24, 0.75f);
    Step();
    const auto alpha = [&] { return go->GetComponent<Renderer>()->material()->color().a; };
    // The clock already says 12:00, yet the value is the one for 0: the hour comes in with the
    // Refresh below.
    EXPECT_FLOAT_EQ(alpha(), 0.25f) << "the curve at 0 from the start";
    animator->Refresh();
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "source 0: the hour";
    animator->Source = MaterialCurveAnimator::kZero;
    animator->Refresh();
    EXPECT_FLOAT_EQ(animator->get_LastValue(), 0.25f) << "source 1: evaluated at 0";
    EXPECT_FLOAT_EQ(alpha(), 0.25f);

    const Ref<CurveHolder> holder = go->AddComponent<CurveHolder>();
    EXPECT_FLOAT_EQ(holder->Evaluate(0.7f), 0.7f) << "no curve: x itself";
    holder->curve = AnimationCurve::Linear(0, 1, 1, 3);
    // Half-way from 1 to 3 is 2, which differs from the x of 0.5 that the fallback would return.
    EXPECT_FLOAT_EQ(holder->Evaluate(0.5f), 2.0f);
}

}  // namespace

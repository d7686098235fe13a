// The carried light: lighting and putting out (told on the bus unless overridden), the override,
// the held objects it spawns and gives up on event 47, the throw of its projectile and the one
// relay of what the thrown prop reports, and the fade of its alternate mode.
#include "game/fx/LightColorTransition.h"

#include <gtest/gtest.h>

#include <vector>

#include "../characters/motor/MotorTestSupport.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/ConsoleVariable.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/EventManager.h"
#include "game/input/WorldEventArgs.h"
#include "game/characters/AttachmentSlots.h"
#include "support/RootServices.h"

using namespace motortest;

namespace {

// What one bus event carried, copied out while the handler runs, so that a test can look at it
// afterwards. A kind of -1 marks arguments that were not WorldEventArgs.
struct Notice {
    Ref<GameObject> sender;
    int kind = -1;
    Vector3 at;
};

// Records the world notices sent during a test and provides a holder at (2, 1, 0) to carry the
// light. Tests that need held objects call MakeHeldLight; the others add the component themselves.
class LightColorTransitionTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        listener = GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
            // The cast gives null for missing arguments as well as for another type, and both are
            // recorded with kind -1 and a zero position.
            const auto* w = dynamic_cast<WorldEventArgs*>(args);
            notices.push_back({sender, w ? w->kind : -1, w ? w->get_Position() : Vector3::zero});
        });
        testsupport::Bus()->AddListener(listener, GameEventId::WorldNotice);
        holder = GameObject::Create("Humanoid");
        // Away from the origin, so that a notice carrying the holder's position cannot be mistaken
        // for the zero default.
        holder->transform()->set_position(Vector3(2, 1, 0));
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to leave the bus before the fixture is
        // gone. The bus itself may already be missing here, hence the check.
        if (EventManager* bus = testsupport::Bus()) bus->RemoveListener(listener, GameEventId::WorldNotice);
        MotorTest::TearDown();
    }
    // An inactive template with a slot attachment and a material created for it alone, so that a
    // colour set on one prefab's material does not reach another's.
    static Ref<GameObject> Prefab(const std::string& name) {
        const Ref<GameObject> prefab = GameObject::Create(name);
        prefab->SetActive(false);
        prefab->AddComponent<SlotAttachment>();
        prefab->AddComponent<MeshRenderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        return prefab;
    }
    // The developer setting of the alternate mode (on unless set), read by the light each frame.
    void SetAltMode(bool on) {
        // The setting by itself changes nothing until the light has had a frame to read it, so the
        // step belongs to the switch and callers can act right after it.
        ConsoleVariable(LightColorTransition::kAltModeSetting).SetInt(on ? 1 : 0);
        Step();
    }
    // Reads the alpha through the renderer's own material, under the property named by the caller,
    // because the held halves do not all fade the same one.
    static float Alpha(const Ref<GameObject>& go, const char* property) {
        return go->GetComponent<MeshRenderer>()->material()->GetColor(property).a;
    }
    // A projectile prefab whose throw speed tells it apart from others. Gravity is off, so the
    // velocity read after a throw is the launch velocity.
    static Ref<ThrownProjectile> Projectile(const std::string& name, float speed) {
        const Ref<GameObject> prefab = GameObject::Create(name);
        prefab->SetActive(false);
        prefab->AddComponent<SphereCollider>();
        prefab->AddComponent<Rigidbody>()->set_useGravity(false);
        const Ref<WindBlownProp> prop = prefab->AddComponent<WindBlownProp>();
        prop->throwSpeed = speed;
        return prop;
    }
    // With hand slots and all five prefabs: the held objects are spawned at start.
    Ref<LightColorTransition> MakeHeldLight() {
        // The slot and the prefabs must be in place before the step, since the light spawns its
        // held objects in its first frame. Both the light object and the second light object come
        // from LightPrefab, so four prefabs give five objects.
        const Ref<GameObject> slot = GameObject::Create("Hand Slot");
        slot->transform()->SetParent(holder->transform(), false);
        holder->AddComponent<AttachmentSlots>()->Slots.push_back(slot->transform());
        const Ref<LightColorTransition> light = holder->AddComponent<LightColorTransition>();
        light->OverridePrefab = Prefab("Override");
        light->OverrideCompanionPrefab = Prefab("Companion");
        light->LightPrefab = Prefab("Light");
        light->ExtraPrefab = Prefab("Extra");
        Step();
        return light;
    }
    GameEventHandler listener;
    std::vector<Notice> notices;
    Ref<GameObject> holder;
};

}  // namespace

// Covers the two meanings of SetLit. Normally it changes the lit state, shows or hides the object
// and sends a notice; under the override it works on the object and stays silent.
TEST_F(LightColorTransitionTest, LightingIsToldUnlessOverriddenAndAnOverriddenLightIsShownWithoutAWord) {
    const Ref<LightColorTransition> light = MakeHeldLight();
    ASSERT_TRUE(light->get_LightObject());
    EXPECT_FALSE(light->get_LightObject()->activeSelf()) << "held, unlit, at start";
    EXPECT_FALSE(light->get_IsLit());
    light->SetLit(true);
    EXPECT_TRUE(light->get_IsLit());
    EXPECT_TRUE(light->get_LightObject()->activeSelf());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, WorldEventArgs::kLightLit);
    EXPECT_EQ(notices[0].sender, holder);
    EXPECT_EQ(notices[0].at, Vector3(2, 1, 0));
    light->Extinguish();
    EXPECT_FALSE(light->get_IsLit());
    EXPECT_EQ(notices.back().kind, WorldEventArgs::kLightOut);
    notices.clear();
    // Sets the flag directly. SetOverride would send a notice of its own and spoil the check that
    // nothing was told.
    light->set_IsOverridden(true);
    light->SetLit(true);
    EXPECT_TRUE(light->get_IsLit());
    EXPECT_TRUE(light->get_LightObject()->activeSelf());
    light->SetLit(false);
    // Being lit and being shown part ways here: code that wants to know whether the light can be
    // seen must not rely on get_IsLit while the override is on.
    EXPECT_TRUE(light->get_IsLit()) << "overridden: hidden but still lit";
    EXPECT_FALSE(light->get_LightObject()->activeSelf());
    EXPECT_TRUE(notices.empty());
}

TEST_F(LightColorTransitionTest, TheOverrideInNormalModeShowsOnlyTheOverrideObjectAndStartsNoFade) {
    const Ref<LightColorTransition> light = MakeHeldLight();
    // The alternate mode is on unless set, so the normal mode has to be asked for before the
    // override is switched.
    SetAltMode(false);
    ASSERT_FALSE(light->get_AltMode());
    light->SetOverride(true);
    EXPECT_TRUE(light->get_IsOverridden());
    EXPECT_TRUE(light->get_OverrideObject()->activeSelf());
    EXPECT_FALSE(light->get_OverrideCompanion()->activeSelf());
    EXPECT_FALSE(light->get_FadeTimer().IsRunning());
    light->SetOverride(false);
    EXPECT_FALSE(light->get_OverrideObject()->activeSelf());
    // Exactly two, one for each switch; the ASSERT also guards the indexing below.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, WorldEventArgs::kOverrideOn);
    EXPECT_EQ(notices[1].kind, WorldEventArgs::kOverrideOff);
    EXPECT_EQ(notices[1].sender, holder);
    // In the alternate mode the companion comes too and the fade starts.
    SetAltMode(true);
    light->SetOverride(true);
    EXPECT_TRUE(light->get_OverrideCompanion()->activeSelf());
    EXPECT_TRUE(light->get_FadeTimer().IsRunning());
    // Drops the notices sent so far, so that the empty list at the end speaks for the light
    // without slots alone.
    notices.clear();
    // Without hand slots nothing is spawned and the override only stores its flag.
    const Ref<LightColorTransition> bare = GameObject::Create("Bare")->AddComponent<LightColorTransition>();
    Step();
    bare->SetOverride(true);
    EXPECT_TRUE(bare->get_IsOverridden());
    EXPECT_TRUE(notices.empty());
}

// After the event the objects are destroyed, not just hidden, and the light has to cope with
// having none.
TEST_F(LightColorTransitionTest, EventFortySevenTakesTheFiveHeldObjectsAway) {
    const Ref<LightColorTransition> light = MakeHeldLight();
    // The references are taken before the event, because the getters could not hand out the old
    // objects afterwards.
    std::vector<Ref<GameObject>> held = {light->get_OverrideObject(), light->get_OverrideCompanion(), light->get_LightObject(),
                                         light->get_SecondLightObject(), light->get_ExtraObject()};
    for (const Ref<GameObject>& go : held) ASSERT_TRUE(go);
    testsupport::Bus()->Dispatch(GameEventId::BodyLeft, Ref<GameObject>(), nullptr);
    // Destruction takes effect at the end of a frame; from then on a reference to the object tests
    // false, which the loop below relies on.
    Step();
    for (const Ref<GameObject>& go : held) EXPECT_FALSE(go);
    light->SetLit(true);
    EXPECT_FALSE(light->get_IsLit()) << "no light object: nothing happens";
}

// Follows a thrown light from launch to cleanup: which prefab is used, its velocity, its parent,
// the notice sent, and its end together with the light that threw it.
TEST_F(LightColorTransitionTest, AThrowLaunchesAlongTheAimInThePictureAndTellsFromTheProp) {
    const Ref<LightColorTransition> light = holder->AddComponent<LightColorTransition>();
    // Two different speeds, 6 and 2, so that the velocity shows which prefab's speed was used.
    light->StandardProjectile = Projectile("Lamp", 6.0f);
    light->AlternateProjectile = Projectile("Alt Lamp", 2.0f);
    Step();  // its start sets the alternate mode on
    SetAltMode(false);
    // The z part has to be dropped before normalizing. Then x and y are 6 / sqrt(2) = 4.24 each;
    // normalizing with z included would divide by 1.5 and give 4.
    light->aimDirection = Vector3(1, 1, 0.5f);
    const Ref<WindBlownProp> prop = light->ThrowLight();
    ASSERT_TRUE(prop);
    const Ref<GameObject> thrown = prop->gameObject();
    // rfind with position 0 tests for a prefix, so a suffix on the clone's name does no harm, and
    // "Alt Lamp" would not pass for "Lamp".
    EXPECT_EQ(thrown->name().rfind("Lamp", 0), 0u);
    const Vector3 v = thrown->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 6.0f / std::sqrt(2.0f), 1e-4f) << "the standard projectile's speed";
    EXPECT_NEAR(v.y, 6.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(thrown->transform()->parent()->gameObject(), GameManager::get_ExistingInstance()->get_ContainerA());
    EXPECT_TRUE(light->get_ThrownObject() == thrown);
    EXPECT_TRUE(prop->get_Thrower() == light);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, WorldEventArgs::kLightThrown);
    // The sender is the thrown prop, while the notices for lighting and for the override come from
    // the holder.
    EXPECT_EQ(notices[0].sender, thrown);
    EXPECT_EQ(notices[0].at, Vector3(2, 1, 0));
    EXPECT_FALSE(light->get_IsLit());
    // The alternate mode throws the alternate prefab, at the standard projectile's speed.
    SetAltMode(true);
    light->aimDirection = Vector3(0, 1, 0);
    const Ref<GameObject> alternate = light->ThrowLight()->gameObject();
    EXPECT_EQ(alternate->name().rfind("Alt Lamp", 0), 0u);
    // The speed is 6 although the alternate prefab says 2: changing the standard projectile's
    // speed also changes how fast the alternate one flies.
    EXPECT_EQ(alternate->GetComponent<Rigidbody>()->velocity(), Vector3(0, 6, 0));
    EXPECT_EQ(alternate->transform()->position(), Vector3(2, 1, 0));
    // The last thrown goes with the light.
    Object::Destroy(light);
    Step();
    EXPECT_FALSE(alternate);
}

// Stops halfway through a fade and checks each faded value against the curve, then runs past the
// end and checks that the light stays at full intensity.
TEST_F(LightColorTransitionTest, TheFadeDimsTheLightsInAndCrossFadesTheHeldHalves) {
    const Ref<GameObject> lamp = GameObject::Create("Lamp Glow");
    // Being a child of the holder is the only link between this glow and the light; no field
    // refers to it.
    lamp->transform()->SetParent(holder->transform(), false);
    const Ref<Light> glow = lamp->AddComponent<Light>();
    // Does not use MakeHeldLight, because that steps a frame before returning, and here the curve
    // and the intensity are to be set before the light's first frame.
    const Ref<LightColorTransition> light = [&] {
        const Ref<GameObject> slot = GameObject::Create("Hand Slot");
        slot->transform()->SetParent(holder->transform(), false);
        holder->AddComponent<AttachmentSlots>()->Slots.push_back(slot->transform());
        const Ref<LightColorTransition> l = holder->AddComponent<LightColorTransition>();
        l->OverridePrefab = Prefab("Override");
        l->OverrideCompanionPrefab = Prefab("Companion");
        l->LightPrefab = Prefab("Light");
        // Both tangents are 1, which makes the curve a straight line: between 0 and 1 s its value
        // equals the elapsed time.
        l->FadeCurve = AnimationCurve({Keyframe{0.0f, 0.0f, 1.0f, 1.0f}, Keyframe{1.0f, 1.0f, 1.0f, 1.0f}});
        l->MaxLightIntensity = 2.0f;
        return l;
    }();
    SetAltMode(true);
    light->SetOverride(true);
    Step(30);
    ASSERT_TRUE(light->get_FadeTimer().IsRunning());
    // Read from the timer instead of assuming 0.5, so that the exact number of frames does not
    // matter. The two bounds below make sure it really is mid-fade, where a value and its
    // complement are neither 0 nor 1.
    const float d = light->FadeCurve.Evaluate(light->get_FadeTimer().get_Elapsed());
    ASSERT_GT(d, 0.3f);
    ASSERT_LT(d, 0.7f);
    // With d at 0.5 the glow has intensity 1, the outgoing halves have alpha 0.5 and the incoming
    // ones 0.2, because these rise to no more than 0.4.
    EXPECT_NEAR(glow->intensity(), 2.0f * d, 1e-4f) << "lerp(0, max, d)";
    EXPECT_NEAR(Alpha(light->get_OverrideObject(), "_Color"), 1.0f - d, 1e-4f);
    EXPECT_NEAR(Alpha(light->get_OverrideCompanion(), LightColorTransition::kGlowColour), d * 0.4f, 1e-4f);
    EXPECT_NEAR(Alpha(light->get_LightObject(), "_Color"), 1.0f - d, 1e-4f);
    EXPECT_NEAR(Alpha(light->get_SecondLightObject(), "_Color"), d * 0.4f, 1e-4f);
    // 70 frames in total, about 1.17 s, which is past the last key at 1 s.
    Step(40);
    EXPECT_FALSE(light->get_FadeTimer().IsRunning()) << "over after its last key";
    EXPECT_NEAR(glow->intensity(), 2.0f, 1e-4f);
}

// The relay is shared between lights: it is set up once however many throws there are, and it goes
// when the last light that threw is gone. One relay per throw would repeat each report.
TEST_F(LightColorTransitionTest, OneRelayServesEveryThrowSoAPropsReportArrivesOnce) {
    const Ref<LightColorTransition> light = holder->AddComponent<LightColorTransition>();
    light->StandardProjectile = Projectile("Lamp", 6.0f);
    Step();
    const Ref<LightColorTransition> second = GameObject::Create("Other Humanoid")->AddComponent<LightColorTransition>();
    // Both lights throw the same prefab, so what is counted depends on the throws and not on
    // different projectiles.
    second->StandardProjectile = light->StandardProjectile;
    Step();
    Ref<WindBlownProp> last;
    for (int i = 0; i < 3; ++i) last = light->ThrowLight();
    second->ThrowLight();
    EXPECT_EQ(light->get_RelayCount(), 1) << "three throws of one light and one of another";
    // The throws sent notices of their own; without this the count below would include them.
    notices.clear();
    WorldEventArgs report(Ref<Object>(last), WorldEventArgs::kPropHit, Ref<Object>(), 0, 0, 0);
    testsupport::Bus()->Dispatch(GameEventId::PropReport, last->gameObject(), &report);
    ASSERT_EQ(notices.size(), 1u) << "one report, one relay";
    EXPECT_EQ(notices[0].kind, WorldEventArgs::kPropHit);
    EXPECT_EQ(notices[0].sender, last->gameObject());
    // What others than props send on 32 is not relayed.
    testsupport::Bus()->Dispatch(GameEventId::PropReport, holder, &report);
    EXPECT_EQ(notices.size(), 1u);
    // It stays while a light that threw lives.
    Object::Destroy(light);
    // The step completes the destruction. The second light has thrown as well, so the relay has to
    // outlive the first.
    Step();
    EXPECT_EQ(second->get_RelayCount(), 1);
    const size_t before = notices.size();
    const Ref<WindBlownProp> next = second->ThrowLight();
    // Cuts off the notice of the throw itself, so that the one added afterwards can only be the
    // relayed report.
    notices.resize(before);
    testsupport::Bus()->Dispatch(GameEventId::PropReport, next->gameObject(), &report);
    EXPECT_EQ(notices.size(), before + 1);
    Object::Destroy(second);
    Step();
    // A light that never threw can be asked, since the count belongs to all lights together; with
    // both throwers destroyed it is 0.
    EXPECT_EQ(GameObject::Create("Third")->AddComponent<LightColorTransition>()->get_RelayCount(), 0);
}

// The fade lasts until the time of the curve's last key, here 1.5 s, whatever the key's value. A
// single key leaves nothing to run through, so its duration is 0 even with a value of 1.
TEST_F(LightColorTransitionTest, AOneKeyFadeCurveNeverFadesAndALongerOneLastsToItsLastKey) {
    holder->AddComponent<AttachmentSlots>();
    const Ref<LightColorTransition> oneKey = holder->AddComponent<LightColorTransition>();
    oneKey->FadeCurve = AnimationCurve({Keyframe{0.0f, 1.0f}});
    const Ref<GameObject> other = GameObject::Create("Other");
    other->AddComponent<AttachmentSlots>();
    const Ref<LightColorTransition> twoKeys = other->AddComponent<LightColorTransition>();
    twoKeys->FadeCurve = AnimationCurve({Keyframe{0.0f, 0.0f}, Keyframe{1.5f, 1.0f}});
    // The durations are read after a frame has run, with the curves assigned before it.
    Step();
    EXPECT_EQ(oneKey->get_FadeDuration(), 0.0f);
    EXPECT_EQ(twoKeys->get_FadeDuration(), 1.5f);
}

// The effects level: the girl walks to each station and what it shows happens: the image
// effects change the picture while she stands at their station, the morphs move the level's
// things, the property animators play and revert as she comes and goes, the sparks fly, the
// stone sinks with its trail, the weights hang on their joints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../fx/quality/QualityTestSupport.h"
#include "DemoLevelSupport.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/fx/effects/ContactFx.h"
#include "game/fx/effects/FxInstance.h"
#include "game/fx/effects/MotionFx.h"
#include "game/fx/effects/SpiritFx.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/fx/SmallEffectComponents.h"
#include "game/core/TimedMorphBase.h"
#include "game/fx/morph/GravityScaleMorpher.h"
#include "game/fx/morph/MaterialFader.h"
#include "game/fx/quality/CameraRenderComponents.h"
#include "game/fx/quality/PostEffects.h"
#include "game/fx/water/VariableSpeedReflectiveWater.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/fx/water/WaterSurface.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/ObjectPool.h"

using namespace engine;

namespace {

constexpr float kFeet = -0.47f;
constexpr int kWidth = 320, kHeight = 180;

class EffectsLevelTest : public demotest::DemoLevelTest {
protected:
    // The quality level and its options as the program starts, whatever a test before left.
    void SetUp() override {
        qualitytest::ResetQualityState();
        DemoLevelTest::SetUp();
        const int level = BuildSettings::IndexOf("Effects");
        ASSERT_GE(level, 0) << "the effects level is in the build";
        ASSERT_TRUE(SceneManager::LoadLevelNow(level));
        Step(10);
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    // The girl stands at x, the fox behind her in the gap before the station, and the level
    // runs on; the framing camera starts again from the pair, as after a respawn, rather than
    // travelling the whole way from where they were.
    void StandAt(float x, int frames) {
        PlaceCharacter(girl, Vector3(x, kFeet, 0.0f));
        PlaceCharacter(fox, Vector3(x - 3.0f, kFeet, 0.0f));
        for (const Ref<GameObject>& character : {girl, fox})
            if (const Ref<game::CameraZone> zone = character->GetComponent<game::CameraZone>())
                zone->Centre.x = zone->LastCentre.x = character->transform()->position().x;
        if (const Ref<GameObject> camera = GameObject::Find("Main Camera"))
            if (const Ref<game::PairFramingCamera> framing = camera->GetComponent<game::PairFramingCamera>()) framing->ResetState();
        Step(frames);
    }
    // By name, switched off or on (the stations' things start off).
    static Ref<GameObject> Find(const std::string& name) {
        for (const Ref<GameObject>& go : Resources::FindObjectsOfTypeAll<GameObject>())
            if (go && go->name() == name) return go;
        ADD_FAILURE() << "the effects level has no \"" << name << "\"";
        return Ref<GameObject>();
    }

    void TearDown() override {
        DemoLevelTest::TearDown();
        qualitytest::ResetQualityState();
    }
    // The picture as the window shows it, with the live textures (reflections) drawn: a first
    // picture asks for them, a frame renders them, the second shows them.
    void ShowLive(const std::string& name) {
        SideView::set_liveTextures(true);
        SideView::Render(kWidth, kHeight);
        Step();
        const SideView::Image shown = SideView::Render(kWidth, kHeight);
        SideView::set_liveTextures(false);
        demotest::DumpPicture(name, shown);
    }

    Ref<GameObject> girl, fox;
};

// ---- What a picture shows ----

float Luma(const Color32& c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

float MeanLuma(const SideView::Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += Luma(img.GetPixel(x, y));
    return float(sum / double((x1 - x0) * (y1 - y0)));
}

float Brightness(const SideView::Image& img) { return MeanLuma(img, 0, 0, img.width, img.height); }

// How much neighbouring pixels differ: high for a sharp picture, lower for a soft one.
float Detail(const SideView::Image& img) {
    double sum = 0.0;
    for (int y = 0; y < img.height - 1; ++y)
        for (int x = 0; x < img.width - 1; ++x) {
            const float c = Luma(img.GetPixel(x, y));
            sum += std::abs(c - Luma(img.GetPixel(x + 1, y))) + std::abs(c - Luma(img.GetPixel(x, y + 1)));
        }
    return float(sum / double(img.width * img.height));
}

// The corners' brightness over the middle's.
float CornerShare(const SideView::Image& img) {
    const int w = img.width / 8, h = img.height / 8;
    const float corners = (MeanLuma(img, 0, 0, w, h) + MeanLuma(img, img.width - w, 0, img.width, h) +
                           MeanLuma(img, 0, img.height - h, w, img.height) + MeanLuma(img, img.width - w, img.height - h, img.width, img.height)) / 4.0f;
    return corners / std::max(MeanLuma(img, img.width * 3 / 8, img.height * 3 / 8, img.width * 5 / 8, img.height * 5 / 8), 1e-3f);
}

// How far red and blue stand apart from green, over the picture.
float ColourFringe(const SideView::Image& img) {
    double sum = 0.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color32 c = img.GetPixel(x, y);
            sum += std::abs(int(c.r) - int(c.g)) + std::abs(int(c.b) - int(c.g));
        }
    return float(sum / double(img.width * img.height) / 255.0);
}

struct ImageStation {
    const char* name;
    float x;
    const char* camera;
    // What the effect does to the picture: true when `with` shows it over `without`.
    std::function<bool(const SideView::Image& with, const SideView::Image& without)> shows;
    const char* what;
};

TEST_F(EffectsLevelTest, EachImageEffectChangesThePictureWhileACharacterStandsAtItsStation) {
    const ImageStation stations[] = {
        {"Bloom", 12.0f, "Bloom Camera", [](auto& a, auto& b) { return Brightness(a) > Brightness(b) + 0.01f; }, "brighter around the lamp"},
        {"Glow", 18.0f, "Glow Camera", [](auto& a, auto& b) { return Brightness(a) > Brightness(b) + 0.01f; }, "brighter"},
        {"Blur", 24.0f, "Blur Camera", [](auto& a, auto& b) { return Detail(a) < Detail(b) * 0.7f; }, "softer"},
        {"Frost", 30.0f, "Frost Camera", [](auto& a, auto& b) { return Brightness(a) > Brightness(b) + 0.1f && CornerShare(a) > CornerShare(b); }, "paler, most at the edges"},
        {"Smooth", 36.0f, "Smooth Camera", [](auto& a, auto& b) { return Detail(a) < Detail(b) && Detail(a) > Detail(b) * 0.5f; }, "a little softer at the edges"},
        {"Vignette", 42.0f, "Vignette Camera", [](auto& a, auto& b) { return CornerShare(a) < CornerShare(b) * 0.8f; }, "darker corners"},
    };
    const Ref<Camera> main = Find("Main Camera")->GetComponent<Camera>();
    ASSERT_TRUE(main);
    for (const ImageStation& s : stations) {
        SCOPED_TRACE(s.name);
        const Ref<GameObject> effectCamera = Find(s.camera);
        const Ref<GameObject> caption = Find(std::string(s.name) + " Caption");
        ASSERT_TRUE(effectCamera && caption);
        StandAt(s.x, 20);
        EXPECT_TRUE(effectCamera->activeSelf()) << "the station switches its effect on";
        EXPECT_TRUE(caption->activeSelf()) << "and shows its caption";
        const SideView::Image with = SideView::Render(kWidth, kHeight);
        effectCamera->SetActive(false);
        const SideView::Image without = SideView::Render(kWidth, kHeight);
        effectCamera->SetActive(true);
        demotest::DumpPicture(std::string("effects-") + s.name, with);
        EXPECT_TRUE(s.shows(with, without)) << "the picture is " << s.what << " with the effect: brightness " << Brightness(with) << " / "
                                            << Brightness(without) << ", detail " << Detail(with) << " / " << Detail(without) << ", corners "
                                            << CornerShare(with) << " / " << CornerShare(without);
        // Walking on into the gap before the next station switches it off again.
        PlaceCharacter(girl, Vector3(s.x + 3.5f, kFeet, 0.0f));
        PlaceCharacter(fox, Vector3(s.x + 3.0f, kFeet, 0.0f));
        Step(10);
        EXPECT_FALSE(effectCamera->activeSelf());
        EXPECT_FALSE(caption->activeSelf());
    }
}

TEST_F(EffectsLevelTest, TheVignetteStationShowsTheBlurredBorderTheRenderOptionsWouldTakeAway) {
    const Ref<GameObject> camera = Find("Vignette Camera");
    ASSERT_TRUE(camera);
    StandAt(42.0f, 20);
    const Ref<game::VignetteAberrationEffect> border = camera->GetComponent<game::VignetteAberrationEffect>();
    ASSERT_TRUE(border) << "without a render-texture manager the render options leave it as placed";
    EXPECT_TRUE(border->enabled());
    const Ref<VignetteEffect> vignette = camera->GetComponent<VignetteEffect>();
    ASSERT_TRUE(vignette);
    // The two together, then the game's border alone: it darkens the corners and parts the colours.
    vignette->set_enabled(false);
    const SideView::Image with = SideView::Render(kWidth, kHeight);
    border->set_enabled(false);
    const SideView::Image without = SideView::Render(kWidth, kHeight);
    EXPECT_LT(CornerShare(with), CornerShare(without));
    EXPECT_NE(ColourFringe(with), ColourFringe(without));
}

TEST_F(EffectsLevelTest, TheBloomsLensFlareFlashesWhenTheGirlComes) {
    const Ref<GameObject> camera = Find("Bloom Camera");
    ASSERT_TRUE(camera);
    const Ref<BloomEffect> bloom = camera->GetComponent<BloomEffect>();
    ASSERT_TRUE(bloom);
    EXPECT_EQ(bloom->flareIntensity, 0.0f);
    PlaceCharacter(girl, Vector3(12.0f, kFeet, 0.0f));
    float highest = 0.0f;
    for (int i = 0; i < 80; ++i) {
        Step();
        highest = std::max(highest, bloom->flareIntensity);
    }
    EXPECT_GT(highest, 1.0f) << "the flare flashes up toward 1.5";
    Step(30);
    EXPECT_EQ(bloom->flareIntensity, 0.0f) << "and its own setting comes back";
}

// ---- Things the stations move ----

TEST_F(EffectsLevelTest, TheMorphStationRaisesTheBlockAndLightsTheLampWhenTheGirlComes) {
    const Ref<GameObject> block = Find("Morph Block"), lamp = Find("Morph Lamp");
    ASSERT_TRUE(block && lamp);
    const float lowY = block->transform()->position().y;
    EXPECT_FALSE(lamp->activeSelf());

    StandAt(-4.0f, 30);
    EXPECT_GT(block->transform()->position().y, lowY + 0.1f) << "rising";
    EXPECT_LT(block->transform()->position().y, 1.3f);
    Step(90);
    EXPECT_NEAR(block->transform()->position().y, 1.4f, 0.02f) << "at its end after 1.5 s";
    EXPECT_TRUE(lamp->activeSelf()) << "lit past half way";
    const Ref<TrailRenderer> trail = block->GetComponentInChildren<TrailRenderer>();
    ASSERT_TRUE(trail);
    EXPECT_GE(trail->points().size(), 2u) << "its trail shows the way it rose";
    EXPECT_GT(PaintedPixels(block, kWidth, kHeight), 10) << "the block is drawn";
}

TEST_F(EffectsLevelTest, ThePropertyAnimatorsPlayWhileTheGirlIsAtTheirStationAndRevertWhenSheLeaves) {
    const Ref<GameObject> lamp = Find("Animator Lamp"), ball = Find("Animator Ball"), board = Find("Animator Board"),
                          swap = Find("Animator Swap Block"), star = Find("Animator Star");
    ASSERT_TRUE(lamp && ball && board && swap && star);
    const Ref<Light> light = lamp->GetComponent<Light>();
    const Ref<game::MaterialFader> fader = board->GetComponent<game::MaterialFader>();
    const Ref<Renderer> swapRenderer = swap->GetComponent<Renderer>();
    ASSERT_TRUE(light && fader && swapRenderer);
    const std::string stone = swapRenderer->sharedMaterial() ? swapRenderer->sharedMaterial()->name() : "";
    const Color fogBefore = RenderSettings::fogColor();
    EXPECT_FALSE(star->activeSelf());
    EXPECT_NEAR(fader->Value, 0.0f, 1e-3f) << "the board starts faded out";

    PlaceCharacter(girl, Vector3(4.0f, kFeet, 0.0f));
    Step(150);
    const Color fog = RenderSettings::fogColor();
    EXPECT_NEAR(fog.r, 0.95f, 0.02f) << "the fog warms (it was " << fogBefore.r << ")";
    EXPECT_NEAR(fog.b, 0.4f, 0.02f);
    EXPECT_NEAR(light->intensity(), 1.6f, 0.02f);
    EXPECT_NEAR(light->color().g, 0.25f, 0.02f) << "the lamp reddens";
    EXPECT_NEAR(ball->transform()->localScale().x, 1.6f, 0.02f);
    EXPECT_NEAR(fader->Value, 1.0f, 0.02f) << "the board faded in";
    EXPECT_NE(swapRenderer->sharedMaterial()->name(), stone) << "the block shows the glowing material";
    EXPECT_TRUE(star->activeSelf());

    // The fox, following her in and out again, leaves the station as she has it (the stations
    // answer the girl alone: any one leaving would revert them while she still stands there).
    PlaceCharacter(fox, Vector3(3.0f, kFeet, 0.0f));
    Step(20);
    PlaceCharacter(fox, Vector3(-1.5f, kFeet, 0.0f));
    Step(30);
    EXPECT_TRUE(star->activeSelf()) << "the fox leaving does not revert the station";
    EXPECT_NEAR(ball->transform()->localScale().x, 1.6f, 0.02f);

    PlaceCharacter(girl, Vector3(8.5f, kFeet, 0.0f));
    Step(90);
    EXPECT_NEAR(ball->transform()->localScale().x, 1.0f, 0.02f) << "revert brings the scale back to 1";
    EXPECT_NEAR(fader->Value, 0.0f, 0.02f) << "the board faded out";
    EXPECT_EQ(swapRenderer->sharedMaterial()->name(), stone);
    EXPECT_FALSE(star->activeSelf());
}

TEST_F(EffectsLevelTest, TheSparksFlyAndThePuffTakesTheZonesColour) {
    const Ref<GameObject> fountain = Find("Spark Fountain"), puff = Find("Zone Puff");
    ASSERT_TRUE(fountain && puff);
    StandAt(50.0f, 60);
    const Ref<ParticleEmitter> emitter = fountain->GetComponent<ParticleEmitter>();
    ASSERT_TRUE(emitter);
    EXPECT_GT(emitter->particleCount(), 20);
    bool someFalling = false;
    for (const LegacyParticle& p : emitter->particles()) someFalling = someFalling || p.velocity.y < 0.0f;
    EXPECT_TRUE(someFalling) << "pulled back down by the animator's force";
    EXPECT_GT(PaintedPixels(fountain, kWidth, kHeight), 10) << "the sparks are drawn";

    ASSERT_TRUE(puff->activeSelf()) << "switched on when the girl comes";
    const Color tint = puff->GetComponent<ParticleSystem>()->startColor();
    EXPECT_NEAR(tint.r, 0.5f, 0.01f);
    EXPECT_NEAR(tint.g, 1.0f, 0.01f);
    EXPECT_NEAR(tint.b, 0.6f, 0.01f);
}

TEST_F(EffectsLevelTest, TheStoneSinksIntoTheGroundLeavingItsTrail) {
    const Ref<GameObject> stone = Find("Sinking Stone");
    ASSERT_TRUE(stone);
    EXPECT_FALSE(stone->activeSelf());
    StandAt(56.0f, 2);
    ASSERT_TRUE(stone->activeSelf());
    const float top = stone->transform()->position().y;
    Step(60);
    EXPECT_NEAR(stone->transform()->position().y, top - 1.0f, 0.1f) << "a unit a second";
    const Ref<TrailRenderer> trail = stone->GetComponentInChildren<TrailRenderer>();
    ASSERT_TRUE(trail && trail->points().size() >= 2u);
    EXPECT_GT(trail->points().front().position.y - trail->points().back().position.y, 0.8f) << "the trail reaches back up";
    EXPECT_GT(PaintedPixels(stone, kWidth, kHeight), 5);
}

TEST_F(EffectsLevelTest, TheWeightsHangOnTheirJointsUnderTheBeam) {
    const Ref<GameObject> beam = Find("Spring Beam"), weight = Find("Spring Weight"), swing = Find("Swing Weight");
    ASSERT_TRUE(beam && weight && swing);
    StandAt(61.5f, 240);
    const Vector3 b = beam->transform()->position(), w = weight->transform()->position(), s = swing->transform()->position();
    EXPECT_LT(w.y, b.y - 0.5f) << "the spring stretches under the weight";
    EXPECT_GT(w.y, 0.5f) << "but holds it well above the ground";
    EXPECT_NEAR(w.x, b.x, 0.3f);
    EXPECT_LT(s.y, w.y) << "the second weight hangs below the first";
    EXPECT_LT(Vector3::Distance(s, w), 1.5f) << "held by its joint";
}

TEST_F(EffectsLevelTest, TheLanternWearsTheHighQualityDressAndTheStandInIsPutAway) {
    const struct {
        const char* name;
        bool shown;
    } expected[] = {{"Lantern_Low", false}, {"Lantern_Medium", false}, {"Lantern_High", true}, {"Quality Stand-in", false}};
    for (const auto& e : expected) {
        const Ref<GameObject> go = Find(e.name);
        ASSERT_TRUE(go);
        EXPECT_EQ(go->activeSelf(), e.shown) << e.name;
    }
    StandAt(46.0f, 10);
    EXPECT_GT(PaintedPixels(Find("Lantern_High"), kWidth, kHeight), 10) << "the lantern is drawn";
}

TEST_F(EffectsLevelTest, ThePoolReflectsWhatStandsOverItAndTakesTheSunsDirection) {
    const Ref<GameObject> pool = Find("Reflecting Pool"), tile = Find("Pool Tile");
    ASSERT_TRUE(pool && tile);
    const Ref<game::WaterPlaneReflection> reflection = pool->GetComponent<game::WaterPlaneReflection>();
    const Ref<game::WaterSurface> surface = pool->GetComponent<game::WaterSurface>();
    ASSERT_TRUE(reflection && surface && surface->sharedMaterial);
    StandAt(70.0f, 30);
    ShowLive("effects-Pool");
    EXPECT_GT(reflection->get_RenderCount(), 0) << "drawing the tile renders the reflection";
    ASSERT_TRUE(reflection->reflectionCamera);
    const Ref<Texture> picture = surface->sharedMaterial->GetTexture("_ReflectionTex");
    ASSERT_TRUE(picture) << "the pool's material carries the reflection";
    EXPECT_EQ(picture.get(), reflection->reflectionCamera->targetTexture().get());
    EXPECT_FALSE(reflection->reflectionCamera->cullingMask() & (1 << tile->layer())) << "the tiles stay out of their own reflection";
    const Vector4 light = surface->sharedMaterial->GetVector("_WorldLightDir");
    const Vector3 sun = Find("Sun")->transform()->forward();
    EXPECT_NEAR(light.x, sun.x, 1e-4f);
    EXPECT_NEAR(light.y, sun.y, 1e-4f);
    EXPECT_NEAR(light.z, sun.z, 1e-4f);
}

// The stone drops onto the earth strip and its dust bursts there; the block slides over the
// strip, its scrape and its flame strongest while it moves fastest, and both die down once it
// stops at the far end.
TEST_F(EffectsLevelTest, TheSurfaceStationsStoneKnocksUpDustAndItsBlockScrapesAndFlaresByItsSpeed) {
    const Ref<GameObject> stone = Find("Falling Stone"), slab = Find("Earth Slab"), block = Find("Sliding Block");
    ASSERT_TRUE(stone && slab && block);
    const Ref<game::KinematicSlideFx> slide = block->GetComponent<game::KinematicSlideFx>();
    const Ref<game::MotionDrivenFx> motion = block->GetComponent<game::MotionDrivenFx>();
    ASSERT_TRUE(slide && motion);
    EXPECT_FALSE(stone->activeSelf());
    const float startX = block->transform()->position().x;
    StandAt(76.0f, 1);
    ASSERT_TRUE(stone->activeSelf()) << "the girl's coming lets the stone drop";
    float scrape = 0.0f, flame = 0.0f;
    int dust = 0;
    bool thud = false;
    Ref<kits::audio::PoolableObject> knock;
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        thud = thud || kits::audio::AudioController::IsIdPlaying("crate_land");
        if (!knock) knock = slab->GetComponentInChildren<kits::audio::PoolableObject>();
        if (slide->get_Slide()) scrape = std::max(scrape, slide->get_Slide()->get_Intensity());
        if (motion->get_LinearInstance()) flame = std::max(flame, motion->get_LinearInstance()->get_Intensity());
        for (const Ref<ParticleSystem>& p : slab->GetComponentsInChildren<ParticleSystem>()) dust = std::max(dust, p->particleCount());
        if (frame == 50) demotest::DumpPicture("effects-Surface", SideView::Render(640, 360));
    }
    EXPECT_GT(dust, 3) << "the stone's knock raises the strip's dust under the strip";
    EXPECT_TRUE(thud) << "and is heard";
    ASSERT_TRUE(knock) << "the knock is a copy of its pooled prefab";
    EXPECT_TRUE(knock->IsPooledInstance());
    EXPECT_TRUE(knock->IsInPool()) << "back in the pool once its dust has settled";
    EXPECT_LT(stone->transform()->position().y, 0.0f) << "it lies on the strip";
    EXPECT_GT(block->transform()->position().x, startX + 2.0f) << "the block slid east";
    EXPECT_GT(scrape, 0.5f) << "its scrape follows its speed (1.7 units/s of 2)";
    EXPECT_GT(flame, 0.5f) << "and so does its flame";
    const Ref<ParticleSystem> scrapeDust = slide->get_Slide()->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(scrapeDust);
    EXPECT_GT(PaintedPixels(slab, kWidth, kHeight), 10) << "the strip's dust is drawn";
    Step(60);  // the slide's 2 s are over
    EXPECT_LT(slide->get_Slide()->get_Intensity(), 0.05f) << "stopped at the end, it scrapes no more";
    EXPECT_LT(motion->get_LinearInstance()->get_Intensity(), 0.05f) << "and its flame dies down";
}

// The spiral lies in the picture's plane, three arms of 40 sparks; its tips die first, and a
// new spiral comes every 4 s.
TEST_F(EffectsLevelTest, TheSpiralStationLaysOutSparksInArmsThatUnwindFromTheirTips) {
    const Ref<GameObject> spawner = Find("Spiral Spawner");
    ASSERT_TRUE(spawner);
    EXPECT_FALSE(spawner->activeSelf());
    StandAt(82.0f, 10);
    ASSERT_TRUE(spawner->activeSelf());
    const auto sparks = [&] {
        std::vector<LegacyParticle> all;
        for (const Ref<ParticleEmitter>& e : spawner->GetComponentsInChildren<ParticleEmitter>())
            all.insert(all.end(), e->particles().begin(), e->particles().end());
        return all;
    };
    const std::vector<LegacyParticle> first = sparks();
    ASSERT_EQ(first.size(), 120u) << "three arms of 40";
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f, deepest = 0.0f;
    for (const LegacyParticle& p : first) {
        left = std::min(left, p.position.x), right = std::max(right, p.position.x);
        low = std::min(low, p.position.y), high = std::max(high, p.position.y);
        deepest = std::max(deepest, std::abs(p.position.z - 1.0f));
    }
    EXPECT_GT(right - left, 1.5f) << "wide";
    EXPECT_GT(high - low, 1.5f) << "and high";
    EXPECT_LT(deepest, 0.01f) << "in the picture's plane";
    demotest::DumpPicture("effects-Spiral", SideView::Render(640, 360));
    EXPECT_GT(PaintedPixels(spawner, kWidth, kHeight), 20) << "the sparks are drawn";
    Step(90);
    const size_t left1 = sparks().size();
    EXPECT_LT(left1, 120u) << "the tips have died";
    EXPECT_GT(left1, 40u) << "the inner parts last";
    Step(150);
    EXPECT_EQ(spawner->GetComponent<game::ParticlePrefabSpawner>()->SpawnCount, 2) << "a second spiral after 4 s";
}

// The spawn points bind the gravity morpher to the girl, spawned last; at the station she grows
// light, and her take-off, which the controller scales by her gravity, lifts her far less than
// the same jump before and after the station, where her weight is back.
TEST_F(EffectsLevelTest, AtTheGravityStationTheGirlGrowsLightAndHerJumpStaysLow) {
    const Ref<game::GravityScaleMorpher> morpher = Find("Gravity Driver")->GetComponent<game::GravityScaleMorpher>();
    ASSERT_TRUE(morpher);
    ASSERT_TRUE(morpher->get_Target()) << "bound when the spawn point spawned her";
    EXPECT_TRUE(morpher->get_Target()->gameObject().SameHandle(girl));
    JoinPad();
    const auto jumpPeak = [&] {
        constexpr int kJumpButton = 0;
        const float ground = girl->transform()->position().y;
        float peak = ground;
        input->PressJoystickButton(1, kJumpButton);
        for (int frame = 0; frame < 180; ++frame) {
            if (frame == 20) input->ReleaseJoystickButton(1, kJumpButton);
            Step();
            peak = std::max(peak, girl->transform()->position().y);
        }
        return peak - ground;
    };
    const struct {
        float x;
        const char* where;
    } places[] = {{95.0f, "past it"}, {89.0f, "at the station"}, {95.0f, "past it"}};
    float peaks[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(places[i].where);
        StandAt(places[i].x, 90);
        peaks[i] = jumpPeak();
        EXPECT_GT(peaks[i], 0.1f) << "she jumps";
    }
    EXPECT_LT(peaks[1], peaks[0] * 0.5f) << "light, her jump stays low: " << peaks[1] << " against " << peaks[0];
    EXPECT_NEAR(peaks[2], peaks[0], 0.02f) << "past the station her weight is back";
}

// The wave pool renders its reflection into its material as it is drawn; at the station its
// waves scroll six times as fast, and calm again once the girl has walked on.
TEST_F(EffectsLevelTest, TheWavePoolReflectsAndItsWavesQuickenWhileTheGirlStandsThere) {
    const Ref<GameObject> pool = Find("Wave Pool");
    ASSERT_TRUE(pool);
    const Ref<game::VariableSpeedReflectiveWater> water = pool->GetComponent<game::VariableSpeedReflectiveWater>();
    const Ref<Material> material = pool->GetComponent<Renderer>() ? pool->GetComponent<Renderer>()->sharedMaterial() : Ref<Material>();
    ASSERT_TRUE(water && material);
    // How far the first wave layer scrolls in a frame.
    const auto step = [&] {
        const float before = water->waveOffset.x;
        Step();
        float d = water->waveOffset.x - before;
        return d < 0.0f ? d + 1.0f : d;
    };
    const struct {
        float x;
        float factor;
        const char* where;
    } places[] = {{101.0f, 1.0f, "past the station"}, {96.0f, 6.0f, "at the station"}, {101.0f, 1.0f, "walked on"}};
    float steps[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(places[i].where);
        StandAt(places[i].x, 120);
        EXPECT_NEAR(water->get_WaveSpeedFactor(), places[i].factor, 1e-3f);
        steps[i] = step();
        EXPECT_GT(steps[i], 0.0f) << "the waves scroll";
        EXPECT_EQ(material->GetVector(game::ReflectiveWaterBase::kWaveOffset).x, water->waveOffset.x) << "into the material";
    }
    EXPECT_NEAR(steps[1] / steps[0], 6.0f, 0.05f);
    EXPECT_NEAR(steps[2], steps[0], 1e-5f);

    StandAt(96.0f, 10);
    ShowLive("effects-Waves");
    EXPECT_TRUE(water->reflectionTexture) << "drawing the pool renders its reflection";
    EXPECT_EQ(material->GetTexture(game::ReflectiveWaterBase::kReflectionTexture), water->reflectionTexture);
    // The material is the asset's: the next test starts without this level's texture.
    material->SetTexture(game::ReflectiveWaterBase::kReflectionTexture, Ref<Texture>());
}

// The mean colour of the pixels an object paints (those that change when it is hidden).
Color PaintedColour(const Ref<GameObject>& go) {
    const SideView::Image shown = SideView::Render(kWidth, kHeight);
    go->SetActive(false);
    const SideView::Image bare = SideView::Render(kWidth, kHeight);
    go->SetActive(true);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 a = shown.GetPixel(x, y), c = bare.GetPixel(x, y);
            if (std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) <= 30) continue;
            r += a.r, g += a.g, b += a.b, ++n;
        }
    return n ? Color(float(r / n / 255.0), float(g / n / 255.0), float(b / n / 255.0), float(n)) : Color(0, 0, 0, 0);
}

// The station sets the zone's clock to the evening: the board, wood by day, shows stone, and
// the pane in front of it darkens; walking on sets noon again and both come back.
TEST_F(EffectsLevelTest, TheClockStationBringsTheEveningToTheBoardAndThePane) {
    const Ref<GameObject> board = Find("Day Board"), pane = Find("Dusk Pane");
    ASSERT_TRUE(board && pane);
    const Ref<Renderer> paneRenderer = pane->GetComponent<Renderer>();
    ASSERT_TRUE(paneRenderer);
    const struct {
        float x;
        bool evening;
        const char* where;
    } visits[] = {{99.0f, false, "before the station"}, {103.0f, true, "at the station"}, {107.0f, false, "walked on"}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.where);
        StandAt(v.x, 30);
        const Ref<game::TimeOfDayClock> clock = Find("Zone Clock")->GetComponent<game::TimeOfDayClock>();
        ASSERT_TRUE(clock);
        EXPECT_NEAR(clock->GetHour(), v.evening ? 21.0f : 12.0f, 0.01f);
        // The board alone, the pane put aside for it.
        pane->SetActive(false);
        const Color wood = PaintedColour(board);
        pane->SetActive(true);
        ASSERT_GT(wood.a, 20.0f) << "the board is drawn";
        const float warmth = wood.r - wood.b;
        if (v.evening) EXPECT_LT(warmth, 0.1f) << "grey stone: " << wood.r << " " << wood.g << " " << wood.b;
        else EXPECT_GT(warmth, 0.15f) << "brown wood: " << wood.r << " " << wood.g << " " << wood.b;
        EXPECT_NEAR(paneRenderer->material()->GetColor("_Color").a, v.evening ? 0.5f : 0.0f, 0.01f) << "the pane's glass";
        if (v.evening) {
            demotest::DumpPicture("effects-Clock", SideView::Render(640, 360));
            EXPECT_GT(PaintedPixels(pane, kWidth, kHeight), 20) << "the darkened pane is seen";
        }
    }
}

// The blue glass stands behind the red one but its queue draws it last, so where they overlap
// the blue shows over the red; the lantern's glass is put out by its visibility switch; the
// frame swings its glasses' settings, and the sun's direction is in the red glass's material.
TEST_F(EffectsLevelTest, TheGlassStationDrawsTheBlueGlassOverTheRedAndPutsTheLanternOut) {
    const Ref<GameObject> red = Find("Red Glass"), blue = Find("Blue Glass"), lantern = Find("Dark Lantern Glass");
    ASSERT_TRUE(red && blue && lantern);
    StandAt(110.0f, 20);
    EXPECT_EQ(blue->GetComponent<Renderer>()->sharedMaterial()->renderQueue(), 3100);
    // Where both are painted: the pixels that each glass alone changes.
    const SideView::Image both = SideView::Render(kWidth, kHeight);
    demotest::DumpPicture("effects-Glass", SideView::Render(640, 360));
    red->SetActive(false);
    const SideView::Image blueOnly = SideView::Render(kWidth, kHeight);
    blue->SetActive(false);
    const SideView::Image bare = SideView::Render(kWidth, kHeight);
    red->SetActive(true);
    const SideView::Image redOnly = SideView::Render(kWidth, kHeight);
    blue->SetActive(true);
    const auto differs = [](const Color32& p, const Color32& q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30; };
    int overlap = 0, blueOnTop = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 none = bare.GetPixel(x, y);
            if (!differs(blueOnly.GetPixel(x, y), none) || !differs(redOnly.GetPixel(x, y), none)) continue;
            ++overlap;
            const Color32 a = both.GetPixel(x, y);
            if (a.b > a.r) ++blueOnTop;
        }
    ASSERT_GT(overlap, 10) << "the glasses overlap in the picture";
    EXPECT_GT(blueOnTop, overlap * 9 / 10) << "the blue glass blends last: bluer than red where they overlap";
    EXPECT_EQ(PaintedPixels(lantern, kWidth, kHeight), 0) << "the lantern's glass is put out";
    EXPECT_TRUE(lantern->activeInHierarchy()) << "though it is there";

    const Ref<Material> redMaterial = red->GetComponent<Renderer>()->material();
    const Vector3 back = Find("Sun")->transform()->rotation() * Vector3(0.0f, 0.0f, -1.0f);
    const Vector4 dir = redMaterial->GetVector("_LightDir0");
    EXPECT_NEAR(dir.x, back.x, 1e-4f);
    EXPECT_NEAR(dir.y, back.y, 1e-4f);
    EXPECT_NEAR(dir.z, back.z, 1e-4f);
    const float first = redMaterial->GetFloat("_SwingA");
    Step(30);
    const float later = redMaterial->GetFloat("_SwingA");
    EXPECT_GE(first, 3.0f);
    EXPECT_LE(later, 12.0f);
    EXPECT_GT(std::abs(later - first), 1.0f) << "the frame swings the glasses' settings (3 to 12 over 2 s)";
    EXPECT_FLOAT_EQ(blue->GetComponent<Renderer>()->material()->GetFloat("_SwingA"), later) << "both glasses alike";
}

// The meadow's terrain draws its tufts of grass along its surface, two thirds of them.
TEST_F(EffectsLevelTest, TheMeadowsTerrainDrawsItsTuftsAlongItsSurface) {
    const Ref<GameObject> meadow = Find("Meadow");
    ASSERT_TRUE(meadow);
    const Ref<Terrain> terrain = meadow->GetComponent<Terrain>();
    ASSERT_TRUE(terrain);
    EXPECT_EQ(Terrain::activeTerrain(), terrain) << "the level's terrain";
    StandAt(117.0f, 20);
    demotest::DumpPicture("effects-Meadow", SideView::Render(640, 360));
    int shown = 0;
    for (int i = 0; i < terrain->TuftCount(); ++i) shown += terrain->ShowsTuft(i) ? 1 : 0;
    EXPECT_EQ(terrain->TuftCount(), 20);
    EXPECT_NEAR(shown, 13, 1);
    EXPECT_GT(PaintedPixels(meadow, kWidth, kHeight), shown) << "the tufts are drawn";
}

// The morph driver also morphs the glass's material: its offset rises with the driver's value;
// its signed blend fades B out over the first half of the way and A over the second.
TEST_F(EffectsLevelTest, TheMorphStationMorphsTheGlasssMaterialAlongTheWay) {
    const Ref<GameObject> glass = Find("Morph Glass"), driverObject = Find("Morph Driver");
    ASSERT_TRUE(glass && driverObject);
    const Ref<game::CurveTimerAnimation> driver = driverObject->GetComponent<game::CurveTimerAnimation>();
    ASSERT_TRUE(driver);
    const auto material = [&] { return glass->GetComponent<Renderer>()->material(); };
    const struct {
        float progress;
        float offset, a, b;
    } points[] = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 2.5f, 1.0f, 0.0f}, {1.0f, 5.0f, 0.0f, 0.0f}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.progress);
        if (p.progress == 0.0f) Step(2);
        else {
            if (driver->get_Progress() == 0.0f) PlaceCharacter(girl, Vector3(-4.0f, kFeet, 0.0f));
            for (int frame = 0; frame < 200 && driver->get_Progress() < p.progress; ++frame) Step();
            Step();  // the morphers write on their own update
        }
        const float at = driver->get_Progress();
        EXPECT_NEAR(material()->GetVector("_MorphOffset").y, 5.0f * at, 0.1f);
        EXPECT_NEAR(material()->GetVector("_MorphOffset").y, p.offset, 0.25f);
        EXPECT_NEAR(material()->GetFloat("_BlendA"), p.a, 0.1f);
        EXPECT_NEAR(material()->GetFloat("_BlendB"), p.b, 0.1f);
    }
}

// By the fox both spirits take form, each with its sparks; the driver flies the wisp east, and
// the wisp's flame and the ember spirit's embers (at the wisp, its anchor) burn by its speed and
// die down once it stops. The pair walking on, the spirits fade out with their sinking motes.
TEST_F(EffectsLevelTest, TheSpiritsTakeFormByTheFoxAndTheWispsFlamesBurnByItsSpeed) {
    const Ref<GameObject> wisp = Find("Wisp"), ember = Find("Ember Spirit");
    ASSERT_TRUE(wisp && ember);
    const Ref<game::SpiritMotionFx> wispFx = wisp->GetComponent<game::SpiritMotionFx>();
    const Ref<game::SpiritEventMotionFx> emberFx = ember->GetComponent<game::SpiritEventMotionFx>();
    ASSERT_TRUE(wispFx && emberFx);
    const Ref<game::SpiritObject> spirits[] = {wisp->GetComponent<game::SpiritObject>(), ember->GetComponent<game::SpiritObject>()};
    std::vector<int> kinds[2];
    Step(60);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(spirits[i]);
        EXPECT_FALSE(spirits[i]->get_Visible()) << "hidden away from the fox";
        spirits[i]->SpiritEvent += game::SpiritObjectHandler::Handler([&kinds, i](game::SpiritObject*, game::SpiritEventArgs* a) { kinds[i].push_back(a->Code); });
    }
    const float startX = wisp->transform()->position().x;
    StandAt(125.0f, 1);
    float flame = 0.0f, embers = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        if (wispFx->get_MotionInstance()) flame = std::max(flame, wispFx->get_MotionInstance()->get_Intensity());
        if (emberFx->get_MotionInstance()) embers = std::max(embers, emberFx->get_MotionInstance()->get_Intensity());
        if (frame == 60) demotest::DumpPicture("effects-Spirits", SideView::Render(640, 360));
    }
    EXPECT_GT(wisp->transform()->position().x, startX + 1.9f) << "the wisp flew east";
    EXPECT_GT(flame, 0.8f) << "its flame burns by its speed (1 unit/s of 1)";
    EXPECT_GT(embers, 0.8f) << "and so do the embers at it";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(spirits[i]->get_Visible()) << "by the fox";
        EXPECT_EQ(std::count(kinds[i].begin(), kinds[i].end(), int(game::SpiritEventKind::MaterializeStarted)), 1);
    }
    Step(30);
    EXPECT_LT(wispFx->get_MotionInstance()->get_Intensity(), 0.05f) << "still, its flame dies down";
    EXPECT_LT(emberFx->get_MotionInstance()->get_Intensity(), 0.05f);

    StandAt(133.0f, 120);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(spirits[i]->get_Visible()) << "the fox gone, it fades and hides";
        EXPECT_EQ(std::count(kinds[i].begin(), kinds[i].end(), int(game::SpiritEventKind::FadeOutStarted)), 1);
    }
}

// The veil fades in with the girl's way east through the station, up to its curve holder's 0.6:
// past the far end it stays; going back out to the west takes it away.
TEST_F(EffectsLevelTest, TheVeilFadesInAsTheGirlWalksEastThroughItsStation) {
    const Ref<GameObject> veil = Find("Evening Veil");
    ASSERT_TRUE(veil);
    const auto alpha = [&] { return veil->GetComponent<Renderer>()->material()->GetColor("_Color").a; };
    const struct {
        float x, alpha;
        const char* where;
    } walk[] = {{126.0f, 0.0f, "before it"},      {129.5f, 0.15f, "a quarter in"}, {131.0f, 0.3f, "half way"},
                {133.7f, 0.57f, "near its end"},  {136.5f, 0.6f, "past it"},       {131.0f, 0.3f, "back in"},
                {126.0f, 0.0f, "back out west"}};
    for (const auto& w : walk) {
        SCOPED_TRACE(w.where);
        StandAt(w.x, 10);
        EXPECT_NEAR(alpha(), w.alpha, 0.03f);
        if (w.x == 133.7f) {
            demotest::DumpPicture("effects-Veil", SideView::Render(640, 360));
            EXPECT_GT(PaintedPixels(veil, kWidth, kHeight), 100) << "the veil is seen";
        }
    }
}

// At the mist station the maker keeps a copy of the mist 4 units from the lantern toward the
// camera, where it drifts in front of the picture; walking on takes it away.
TEST_F(EffectsLevelTest, TheMistDriftsBetweenTheLanternAndTheCamera) {
    const Ref<GameObject> maker = Find("Mist Maker"), lantern = Find("Mist Lantern");
    ASSERT_TRUE(maker && lantern);
    const Ref<game::CameraNearPlaneEffect> effect = maker->GetComponent<game::CameraNearPlaneEffect>();
    ASSERT_TRUE(effect);
    StandAt(137.0f, 60);
    ASSERT_TRUE(effect->effectInstance) << "its copy of the mist";
    const Ref<ParticleSystem> mist = effect->effectInstance;
    EXPECT_TRUE(mist->gameObject()->activeInHierarchy());
    EXPECT_GT(mist->particleCount(), 10);
    const Vector3 camera = Camera::main()->transform()->position(), at = lantern->transform()->position();
    const Vector3 p = mist->transform()->position();
    EXPECT_NEAR(Vector3::Distance(p, at), 4.0f, 0.05f) << "4 units from the lantern";
    EXPECT_NEAR(Vector3::Distance(at, p) + Vector3::Distance(p, camera), Vector3::Distance(at, camera), 0.05f) << "on the way to the camera";
    demotest::DumpPicture("effects-Mist", SideView::Render(640, 360));
    EXPECT_GT(PaintedPixels(mist->gameObject(), kWidth, kHeight), 10) << "drifting in front of the picture";
    StandAt(132.0f, 10);
    EXPECT_FALSE(mist->gameObject()->activeInHierarchy()) << "gone as she walks on";
}

}  // namespace

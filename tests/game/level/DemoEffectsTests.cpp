// The demo level's effects, read from the picture: the girl's footsteps raise the dust of the
// ground's surface type (brown on earth, grey on the stone kerb), each gone after its lifetime;
// her landing puffs dust at her feet; the light crate knocks up dust where it lands and scrapes
// dust while it slides; dropping into the pond splashes; the glade's torch burns on; the glade
// spirit shimmers as it appears, sparks as it takes form and its motes sink as it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DemoPairPictureSupport.h"
#include "engine/animation/Animator.h"
#include "engine/object/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SideView.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/fx/effects/FxInstance.h"
#include "game/level/spirits/SpiritObject.h"

using namespace engine;
using namespace game;

namespace {

class DemoEffectsTest : public demotest::DemoLevelTest {
protected:
    static constexpr int kWidth = 320, kHeight = 180;
    void SetUp() override {
        DemoLevelTest::SetUp();
        LoadDemoWithPad(5);
        LetThePairPart();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(girl) << testsupport::LoggedText(LogType::Exception) << testsupport::LoggedText(LogType::Error);
    }
    // Every effect alive now, with the frame it was first seen on.
    struct Seen {
        std::string name;
        int born = 0;
        int gone = -1;
        float x = 0.0f;
    };
    // Those whose name holds `only`, when given. Keyed by instance id, not by address: a new
    // effect may be allocated where a gone one was.
    void Track(int frame, const std::string& only = "") {
        for (const Ref<FxInstance>& fx : Object::FindObjectsOfType<FxInstance>()) {
            const int key = fx->GetInstanceID();
            if (!only.empty() && fx->gameObject()->name().find(only) == std::string::npos) continue;
            if (seen.count(key) == 0) {
                seen[key] = {fx->gameObject()->name(), frame, -1, fx->transform()->position().x};
                live.push_back(fx);
            }
        }
        for (size_t i = live.size(); i-- > 0;) {
            if (live[i]) continue;
            live.erase(live.begin() + std::ptrdiff_t(i));
        }
        for (auto& [key, s] : seen) {
            bool alive = false;
            for (const Ref<FxInstance>& fx : live) alive = alive || fx->GetInstanceID() == key;
            if (!alive && s.gone < 0) s.gone = frame;
        }
    }
    Seen& SeenOf(const Ref<FxInstance>& fx) { return seen[fx->GetInstanceID()]; }
    // How many pixels an effect's object changes in the picture: drawn, then hidden.
    static int PaintedPixels(const Ref<FxInstance>& fx) {
        const SideView::Image shown = SideView::Render(kWidth, kHeight);
        fx->gameObject()->SetActive(false);
        const SideView::Image bare = SideView::Render(kWidth, kHeight);
        fx->gameObject()->SetActive(true);
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 a = shown.GetPixel(x, y), b = bare.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
            }
        return changed;
    }

    Ref<GameObject> girl;
    std::map<int, Seen> seen;
    std::vector<Ref<FxInstance>> live;
};

}  // namespace

TEST_F(DemoEffectsTest, TheGirlsFootstepsRaiseTheDustOfTheGroundAndEachGoesAfterItsLifetime) {
    Track(0, "Dust");
    EXPECT_TRUE(live.empty()) << "standing still she raises nothing";
    input->SetJoystickAxis(1, 0, 1.0f);
    int painted = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        Step();
        Track(frame, "Dust");
        // A step's dust a tenth of a second after it rose.
        for (const Ref<FxInstance>& fx : live)
            if (SeenOf(fx).born == frame - 6 && painted == 0) painted = PaintedPixels(fx);
    }
    EXPECT_GT(girl->transform()->position().x, -3.5f) << "she walked over the kerb and off it";
    input->SetJoystickAxis(1, 0, 0.0f);
    for (int frame = 151; frame <= 240; ++frame) {
        Step();
        Track(frame, "Dust");
    }
    EXPECT_GT(painted, 20) << "the dust shows at her feet";
    EXPECT_TRUE(live.empty()) << "standing again, all her dust has gone";
    // From the start over the earth, the stone kerb (x -5 to -3.5) and the earth again.
    const float fps = 1.0f / Time::deltaTime();
    int earth = 0, stone = 0, earthPast = 0;
    for (const auto& [key, s] : seen) {
        SCOPED_TRACE(s.name + " at x " + std::to_string(s.x));
        const bool onKerb = s.x > -5.0f && s.x < -3.5f;
        EXPECT_EQ(s.name, onKerb ? "Fx StoneDust (effect)" : "Fx FootDust (effect)");
        // Each lives as long as its burst and its particles' lifetime: 0.8 s of dust, 0.5 s of grit.
        const float lifetime = onKerb ? 0.5f : 0.8f;
        EXPECT_NEAR(float(s.gone - s.born) / fps, lifetime, 0.05f);
        (onKerb ? stone : earth) += 1;
        if (s.x >= -3.5f) ++earthPast;
    }
    EXPECT_GE(earth, 3);
    EXPECT_GE(stone, 2);
    EXPECT_GE(earthPast, 1) << "dust on the earth past the kerb";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, HerLandingPuffsDustAtHerFeet) {
    Step(30);
    Track(0);
    const int kJumpButton = 0;  // pad A
    input->PressJoystickButton(1, kJumpButton);
    int painted = 0;
    // The frames her animator's landing state becomes current (a landing may bounce once).
    const Ref<Animator> animator = girl->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    const int land = Animator::StringToHash("Land");
    std::vector<int> landings;
    bool inLand = false;
    for (int frame = 1; frame <= 150; ++frame) {
        if (frame == 10) input->ReleaseJoystickButton(1, kJumpButton);
        Step();
        const bool now = animator->GetCurrentAnimatorStateInfo(0).shortNameHash == land;
        if (now && !inLand) landings.push_back(frame);
        inLand = now;
        Track(frame);
        for (const Ref<FxInstance>& fx : live)
            if (SeenOf(fx).born == frame - 6 && painted == 0) painted = PaintedPixels(fx);
    }
    ASSERT_FALSE(landings.empty());
    std::vector<int> puffs;
    for (const auto& [key, s] : seen) {
        if (s.name != "Fx LandPuff (effect)") continue;
        puffs.push_back(s.born);
        EXPECT_NEAR(s.x, girl->transform()->position().x, 0.3f) << "at her feet";
        EXPECT_GT(s.born, 20) << "when she comes down, not when she leaves the ground";
        EXPECT_NEAR(float(s.gone - s.born) * Time::deltaTime(), 0.9f, 0.05f);
    }
    std::sort(puffs.begin(), puffs.end());
    ASSERT_EQ(puffs.size(), landings.size()) << "one puff each time she comes down";
    for (size_t i = 0; i < puffs.size(); ++i) EXPECT_LE(std::abs(puffs[i] - landings[i]), 1) << "as she lands";
    EXPECT_GT(painted, 20) << "the puff shows";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, TheLightCrateKnocksUpDustWhereItLandsAndScrapesDustWhileItSlides) {
    const Ref<GameObject> crate = GameObject::Find("Light Crate");
    ASSERT_TRUE(crate);
    const Ref<Rigidbody> body = crate->GetComponent<Rigidbody>();
    Step(60);
    Track(0, "Crate");
    const size_t before = seen.size();
    // Dropped from a metre up onto the ground, beside the girl in the camera's view.
    crate->transform()->set_position(Vector3(-6.0f, 0.75f, 0));
    body->set_velocity(Vector3::zero);
    int knocks = 0, painted = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        Track(frame, "Crate");
        for (const Ref<FxInstance>& fx : live)
            // A quarter of a second on, when the dust has spread past the crate's sides.
            if (SeenOf(fx).born == frame - 15 && SeenOf(fx).name == "Fx CrateKnock (effect)" && painted == 0)
                painted = PaintedPixels(fx);
    }
    std::vector<Ref<FxInstance>> slides;
    for (const auto& [key, s] : seen) {
        if (s.born == 0) continue;
        if (s.name == "Fx CrateKnock (effect)") {
            ++knocks;
            EXPECT_NEAR(s.x, -6.0f, 0.3f) << "under the crate";
            EXPECT_NEAR(float(s.gone - s.born) * Time::deltaTime(), 0.7f, 0.05f);
        }
    }
    for (const Ref<FxInstance>& fx : live)
        if (fx->gameObject()->name() == "Fx CrateScrape (effect)") slides.push_back(fx);
    EXPECT_GE(knocks, 1) << "it struck the ground";
    EXPECT_GT(painted, 20) << "the knock's dust shows";
    ASSERT_EQ(slides.size(), 1u) << "one slide while it lies on the ground";
    const Ref<ParticleSystem> scrape = slides[0]->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(scrape);
    EXPECT_EQ(scrape->particleCount(), 0) << "at rest it raises nothing";
    // Shoved along the ground it scrapes dust.
    body->set_velocity(Vector3(2.5f, 0, 0));
    int most = 0;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        if (slides[0]) most = std::max(most, scrape->particleCount());
    }
    EXPECT_GT(most, 3);
    EXPECT_GT(seen.size(), before);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, DroppingIntoThePondSplashesOnceWhereSheMeetsTheWater) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(fox);
    // The fox stays on the ledge's foot, so that the camera frames the pond.
    fox->GetComponent<FoxCompanionAI>()->set_enabled(false);
    PlaceCharacter(fox, demotest::Place("Pond Area/Ledge Foot"));
    // On the rock arch's top, 0.6 over the water.
    PlaceCharacter(girl, demotest::Place("Pond Area/Arch Foot") + Vector3(0, 1.2f, 0));
    Step(120);
    Track(0, "Splash");
    EXPECT_TRUE(live.empty()) << "on the arch nothing splashes";
    // She walks east off the arch and drops into the water.
    input->SetJoystickAxis(1, 0, 1.0f);
    int painted = 0;
    float enteredAt = 0.0f;
    for (int frame = 1; frame <= 120; ++frame) {
        if (frame == 15) input->SetJoystickAxis(1, 0, 0.0f);
        Step();
        const size_t before = seen.size();
        Track(frame, "Splash");
        if (seen.size() > before) enteredAt = girl->transform()->position().y;
        for (const Ref<FxInstance>& fx : live)
            if (SeenOf(fx).born == frame - 10) painted = PaintedPixels(fx);
    }
    int splashes = 0;
    for (const auto& [key, s] : seen) {
        EXPECT_EQ(s.name, "Fx PondSplash (effect)");
        ++splashes;
        EXPECT_GT(s.x, 12.4f) << "past the arch, in the water";
        EXPECT_GT(s.gone, s.born) << "gone again";
        EXPECT_NEAR(float(s.gone - s.born) * Time::deltaTime(), 0.9f, 0.05f);
    }
    EXPECT_EQ(splashes, 1) << "one entry, one splash";
    EXPECT_NEAR(enteredAt, -3.5f, 0.3f) << "as her feet met the surface";
    EXPECT_GT(painted, 20) << "the spray shows over the water";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, TheGladeTorchBurnsWithoutEnd) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(fox);
    PlaceCharacter(girl, Vector3(-37.2f, -0.45f, 0));
    PlaceCharacter(fox, Vector3(-38.2f, -0.45f, 0));
    Step(150);
    Track(0, "Torch");
    ASSERT_EQ(live.size(), 1u) << "one fire on the torch";
    const Ref<FxInstance> fire = live[0];
    EXPECT_EQ(fire->gameObject()->name(), "Fx TorchFire (effect)");
    EXPECT_NEAR(fire->transform()->position().x, -36.4f, 0.01f) << "at the torch's head";
    EXPECT_GT(PaintedPixels(fire), 20) << "the flames show";
    // Ten seconds later it still burns: the same fire, still flaming.
    Step(int(10.0f / Time::deltaTime()));
    Track(1, "Torch");
    ASSERT_TRUE(fire);
    EXPECT_EQ(live.size(), 1u);
    const Ref<ParticleSystem> flames = fire->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(flames);
    EXPECT_GT(flames->particleCount(), 5);
    EXPECT_GT(PaintedPixels(fire), 20);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, TheGladeSpiritShimmersAsItAppearsSparksAsItTakesFormAndItsMotesSinkAsItGoes) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(fox);
    // Away from the fox it has hidden at the start (its fading motes seen there are not counted).
    Step(90);
    Track(0, "Spirit");
    // Brought over east of its reach first (past the climbing wall: a character placed inside it
    // is put back where it stood), so that the camera is there when it appears.
    PlaceCharacter(girl, Vector3(-27.0f, -0.45f, 0));
    PlaceCharacter(fox, Vector3(-28.0f, -0.45f, 0));
    Step(120);
    Track(0, "Spirit");
    EXPECT_TRUE(live.empty()) << "out of the fox's reach";
    PlaceCharacter(girl, Vector3(-37.6f, -0.45f, 0));
    PlaceCharacter(fox, Vector3(-38.6f, -0.45f, 0));
    int painted = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        Step();
        Track(frame, "Spirit");
        // While each lives (2 s and more), once the camera has come over.
        for (const Ref<FxInstance>& fx : live)
            if (const int age = frame - SeenOf(fx).born; age > 60 && age < 140 && age % 20 == 0)
                painted = std::max(painted, PaintedPixels(fx));
    }
    const auto count = [&](const std::string& name) {
        int n = 0;
        for (const auto& [key, s] : seen)
            if (s.born > 0 && s.name == name) {
                ++n;
                EXPECT_NEAR(s.x, -39.2f, 1.6f) << name << " at the spirit";
            }
        return n;
    };
    EXPECT_EQ(count("Fx SpiritShimmer (effect)"), 1) << "it appeared once";
    EXPECT_EQ(count("Fx SpiritSpark (effect)"), 1) << "it took form once";
    EXPECT_EQ(count("Fx SpiritFade (effect)"), 0);
    EXPECT_GT(painted, 20) << "its motes show";
    // The fox goes east: the spirit fades out, and its sinking motes follow.
    PlaceCharacter(girl, Vector3(-27.0f, -0.45f, 0));
    PlaceCharacter(fox, Vector3(-28.0f, -0.45f, 0));
    for (int frame = 151; frame <= 240; ++frame) {
        Step();
        Track(frame, "Spirit");
    }
    EXPECT_EQ(count("Fx SpiritFade (effect)"), 1);
    EXPECT_EQ(count("Fx SpiritShimmer (effect)") + count("Fx SpiritSpark (effect)"), 2);
    const Ref<GameObject> spirit = GameObject::Find("Glade Spirit");
    ASSERT_TRUE(spirit);
    EXPECT_FALSE(spirit->GetComponent<SpiritObject>()->get_Visible()) << "faded out and hidden";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The demo level's effects, read from the picture: the girl's footsteps raise the dust of the
// ground's surface type (brown on earth, grey on the stone kerb), each gone after its lifetime;
// her landing puffs dust at her feet; the light crate knocks up dust where it lands and scrapes
// dust while it slides.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DemoPairPictureSupport.h"
#include "engine/object/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SideView.h"
#include "engine/scene/Time.h"
#include "game/fx/effects/FxInstance.h"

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
    // Those whose name holds `only`, when given.
    void Track(int frame, const std::string& only = "") {
        for (const Ref<FxInstance>& fx : Object::FindObjectsOfType<FxInstance>()) {
            const Object* key = fx.get();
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
            for (const Ref<FxInstance>& fx : live) alive = alive || fx.get() == key;
            if (!alive && s.gone < 0) s.gone = frame;
        }
    }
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
    std::map<const Object*, Seen> seen;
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
            if (seen[fx.get()].born == frame - 6 && painted == 0) painted = PaintedPixels(fx);
    }
    input->SetJoystickAxis(1, 0, 0.0f);
    for (int frame = 151; frame <= 240; ++frame) {
        Step();
        Track(frame, "Dust");
    }
    EXPECT_GT(painted, 20) << "the dust shows at her feet";
    EXPECT_TRUE(live.empty()) << "standing again, all her dust has gone";
    // From the start over the earth onto the stone kerb (x -5 to -3.5); the optimised build's
    // walk may end on the kerb, so the earth past it is not counted on.
    const float fps = 1.0f / Time::deltaTime();
    int earth = 0, stone = 0;
    for (const auto& [key, s] : seen) {
        SCOPED_TRACE(s.name + " at x " + std::to_string(s.x));
        const bool onKerb = s.x > -5.0f && s.x < -3.5f;
        EXPECT_EQ(s.name, onKerb ? "Fx StoneDust (effect)" : "Fx FootDust (effect)");
        // Each lives as long as its burst and its particles' lifetime: 0.8 s of dust, 0.5 s of grit.
        const float lifetime = onKerb ? 0.5f : 0.8f;
        EXPECT_NEAR(float(s.gone - s.born) / fps, lifetime, 0.05f);
        (onKerb ? stone : earth) += 1;
    }
    EXPECT_GE(earth, 2);
    EXPECT_GE(stone, 2);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoEffectsTest, HerLandingPuffsDustAtHerFeet) {
    Step(30);
    Track(0);
    const int kJumpButton = 0;  // pad A
    input->PressJoystickButton(1, kJumpButton);
    int painted = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        if (frame == 10) input->ReleaseJoystickButton(1, kJumpButton);
        Step();
        Track(frame);
        for (const Ref<FxInstance>& fx : live)
            if (seen[fx.get()].born == frame - 6 && painted == 0) painted = PaintedPixels(fx);
    }
    int puffs = 0;
    for (const auto& [key, s] : seen) {
        if (s.name != "Fx LandPuff (effect)") continue;
        ++puffs;
        EXPECT_NEAR(s.x, girl->transform()->position().x, 0.3f) << "at her feet";
        EXPECT_GT(s.born, 20) << "when she comes down, not when she leaves the ground";
        EXPECT_NEAR(float(s.gone - s.born) * Time::deltaTime(), 0.9f, 0.05f);
    }
    EXPECT_EQ(puffs, 1) << "one landing, one puff";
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
            if (seen[fx.get()].born == frame - 15 && seen[fx.get()].name == "Fx CrateKnock (effect)" && painted == 0)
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

// The quality level, the screen measurement and form factor, the resolution by device
// generation, the per-level hooks and the child switch, the variant names and the start-up.
#include "game/fx/quality/QualityManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "QualityTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/core/GameRoot.h"
#include "game/fx/quality/QualityLevelBehaviour.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "support/RootServices.h"

namespace gametest {

// Counts which per-level hook ran.
class QualityHookProbe : public game::QualityLevelBehaviour {
    ENGINE_COMPONENT(QualityHookProbe, QualityLevelBehaviour)
public:
    // Public so that a test can set them back to zero between levels and read which hook ran, and
    // how often.
    int low = 0, medium = 0, high = 0;
    void OnLowQuality() override { ++low; }
    void OnMediumQuality() override { ++medium; }
    void OnHighQuality() override { ++high; }
};

}  // namespace gametest

namespace {

using namespace game;
using engine::Camera;
using engine::GameObject;
using engine::QualitySettings;
using engine::Ref;
using engine::Screen;
using engine::iPhone;
using engine::iPhoneGeneration;
using gametest::QualityHookProbe;
using qualitytest::QualityTest;

// Adds nothing to the shared fixture. Much of what is tested is static state that keeps its first
// value, so a test that goes through several screens calls ResetForTests between them.
class QualityManagerTest : public QualityTest {};

TEST_F(QualityManagerTest, TheLevelIsTwoOnTheFirstQueryWithoutAnyStartUp) {
    // Without this precondition the check for level 2 could pass with nothing having been applied.
    ASSERT_NE(QualitySettings::GetQualityLevel(), 2) << "the desktop starts at another level";
    EXPECT_FALSE(QualityManager::get_IsQualityApplied());
    // The query itself applies the level, as the flag before and after it shows.
    EXPECT_EQ(QualityManager::GetQualityLevel(), 2);
    EXPECT_TRUE(QualityManager::get_IsQualityApplied());
    // Once applied, the once-flag leaves a later change alone; the explicit call sets it again.
    QualitySettings::SetQualityLevel(4);
    EXPECT_EQ(QualityManager::GetQualityLevel(), 4);
    // Ignores the once-flag, so level 4 goes back to 2 even though the quality counts as applied
    // already.
    QualityManager::SetQualityLevel2();
    EXPECT_EQ(QualityManager::GetQualityLevel(), 2);
}

TEST_F(QualityManagerTest, TheScreenDecidesPhoneOrTablet) {
    // No screen of whole pixels has the tablet aspect itself: the rule takes it as a float.
    const float above = std::nextafter(QualityManager::kTabletAspect, 2.0f);
    EXPECT_EQ(QualityManager::FormFactorFor(1.3793103f, 2.0f), FormFactor::Tablet);
    EXPECT_EQ(QualityManager::FormFactorFor(above, 2.0f), FormFactor::Phone);
    EXPECT_EQ(QualityManager::FormFactorFor(above, 7.0f), FormFactor::Tablet);
    EXPECT_EQ(QualityManager::FormFactorFor(above, std::nextafter(7.0f, 0.0f)), FormFactor::Phone);
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        FormFactor expected;
    };
    // The width in inches is pixels over dots per inch: 1920 / 300 = 6.4 is a phone and 1680 / 240
    // = 7.0 a tablet. 1024 / 768 = 1.33 is a tablet by aspect although only 2.56 inches wide,
    // while 1380 / 1000 = 1.38 is just too wide and at 3.45 inches too small.
    const Case cases[] = {
        {"4:3, small", 1024, 768, 400.0f, FormFactor::Tablet},
        {"just above the tablet aspect, small", 1380, 1000, 400.0f, FormFactor::Phone},
        {"16:9 under 7 inches wide", 1920, 1080, 300.0f, FormFactor::Phone},
        {"16:9 of 7.0 inches", 1680, 945, 240.0f, FormFactor::Tablet},
        {"0 dots per inch", 1920, 1080, 0.0f, FormFactor::Tablet},
    };
    for (const Case& k : cases) {
        // The first measurement is kept, so without the reset each later case would be answered
        // with the first screen's result.
        QualityManager::ResetForTests();
        UseScreen(k.width, k.height, k.dpi);
        EXPECT_EQ(QualityManager::get_FormFactor(), k.expected) << k.name;
        EXPECT_EQ(QualityManager::get_FormFactorSuffix(),
                  k.expected == FormFactor::Tablet ? QualityManager::kTabletSuffix : QualityManager::kPhoneSuffix)
            << k.name;
    }
    // Reads what the last case left behind: 1920 / 0 is infinite as a float, which is also why
    // that screen counts as at least 7 inches. The case with 0 dots per inch must therefore stay
    // last in the table.
    EXPECT_TRUE(std::isinf(QualityManager::get_PhysicalScreenSize().x));
}

TEST_F(QualityManagerTest, ASecondMeasurementKeepsTheFirstValues) {
    UseScreen(1920, 1080, 300.0f);
    // The getter measures on first use: 1920 / 300 = 6.4 and 1080 / 300 = 3.6.
    EXPECT_EQ(QualityManager::get_PhysicalScreenSize(), engine::Vector2(6.4f, 3.6f));
    // This size has an aspect of 1.33 and would be a tablet if measured afresh, so the phone
    // expected at the end shows that the old values were kept.
    Screen::SetResolution(1024, 768, false);
    QualityManager::MeasureScreen();
    EXPECT_EQ(QualityManager::get_PhysicalScreenSize(), engine::Vector2(6.4f, 3.6f));
    EXPECT_EQ(QualityManager::get_FormFactor(), FormFactor::Phone);
}

TEST_F(QualityManagerTest, OlderTabletsRenderAt1024By768AndTheOthersAtTheirNativeSize) {
    for (int generation = 18; generation <= 28; ++generation) {
        QualityManager::ResetForTests();
        UseScreen(2048, 1536, 264.0f, true);
        iPhone::set_generation(iPhoneGeneration(generation));
        // The chosen resolution belongs to the manager object and the measurement is static, so
        // each generation needs both a new manager and the reset above.
        QualityManager manager;
        manager.ApplyScreen();
        // Four of the eleven generations in the loop get the small size. The numbers are not
        // contiguous, so the rule cannot be a simple comparison with one limit.
        const bool small = generation == 19 || generation == 20 || generation == 23 || generation == 28;
        const engine::Vector2 expected = small ? engine::Vector2(1024, 768) : engine::Vector2(2048, 1536);
        EXPECT_EQ(manager.get_Resolution(), expected) << generation;
        EXPECT_EQ(Screen::width(), int(expected.x)) << generation;
        EXPECT_EQ(Screen::height(), int(expected.y)) << generation;
        EXPECT_TRUE(Screen::fullScreen()) << generation;
        EXPECT_TRUE(manager.get_IsResolutionChosen());
        // Chosen once: a later call only measures again.
        Screen::SetResolution(640, 480, true);
        manager.ApplyScreen();
        EXPECT_EQ(manager.get_Resolution(), expected) << generation;
    }
    EXPECT_EQ(engine::iPhoneGenerationName(iPhoneGeneration::iPadMini4Gen), "iPadMini4Gen");
}

TEST_F(QualityManagerTest, EachLevelCallsItsHookAndAnotherLevelNone) {
    QualityManager manager;
    const Ref<QualityHookProbe> probe = GameObject::Create("Probe")->AddComponent<QualityHookProbe>();
    for (int level : {0, 1, 2, 3}) {
        // Uses up the once-flag first. Otherwise a query inside ApplyByQuality could apply level 2
        // over the level set on the next line.
        QualityManager::ApplyQualityOnce();
        QualitySettings::SetQualityLevel(level);
        // The same probe serves all the levels, so its counts start again from zero each time.
        probe->low = probe->medium = probe->high = 0;
        manager.ApplyByQuality(probe);
        EXPECT_EQ(probe->low, level == 0 ? 1 : 0) << level;
        EXPECT_EQ(probe->medium, level == 1 ? 1 : 0) << level;
        // Level 3 has no hook: all three comparisons then expect 0, so it must not fall back to
        // the high one.
        EXPECT_EQ(probe->high, level == 2 ? 1 : 0) << level;
    }
    // An unset reference is an error here, not something to pass over silently.
    EXPECT_THROW(manager.ApplyByQuality(Ref<QualityLevelBehaviour>()), engine::NullReferenceException);
}

// The switch at start shows the high-quality children: what the camera sees is only their colour.
TEST_F(QualityManagerTest, TheChildSwitchShowsOnlyItsHighQualityChildren) {
    GameRoot::get_Instance();
    Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->set_position({0, 0, -10});
    Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color::black);
    Ref<GameObject> group = GameObject::Create("Rocks");
    struct Child {
        const char* name;
        float x;
        engine::Color colour;
    };
    // One name with each suffix and one with none. They stand 2.5 units apart, so each sample
    // below meets one cube or the bare background.
    const Child children[] = {{"Rock_High", -2.5f, engine::Color::red},
                              {"Rock_Low", 0.0f, engine::Color::green},
                              {"Rock", 2.5f, engine::Color::blue}};
    for (const Child& c : children) {
        Ref<GameObject> cube = GameObject::CreatePrimitive(engine::PrimitiveType::Cube);
        cube->set_name(c.name);
        cube->transform()->SetParent(group->transform());
        cube->transform()->set_position({c.x, 0, 0});
        // Each cube gets a material of its own, and an unlit one, so the pixel is exactly the
        // colour set here, whatever the lights.
        Ref<engine::Material> m = engine::Object::CreateObject<engine::Material>(engine::Shader::Find("Unlit/Color"));
        m->SetColor("_Color", c.colour);
        cube->GetComponent<engine::Renderer>()->set_sharedMaterial(m);
    }
    // Added once all the children are in place, because its start goes through the children that
    // exist by then.
    group->AddComponent<QualityLevelChildSwitch>();
    Step(1);
    const engine::SideView::Image& img = engine::SideView::Render(camera, 160, 90);
    // Turns a world x into a pixel column on the middle row: the viewport runs from 0 to 1, so x =
    // 0, straight ahead of the camera, gives 0.5 * 160 = 80.
    auto at = [&](float x) { return img.GetPixel(int(camera->WorldToViewportPoint({x, 0, 0}).x * 160.0f), 45); };
    EXPECT_EQ(at(-2.5f), engine::Color32(255, 0, 0, 255));
    // Black is the background, so the cube is hidden rather than drawn in another colour. The
    // child without a suffix is hidden in the same way.
    EXPECT_EQ(at(0.0f), engine::Color32(0, 0, 0, 255));
    EXPECT_EQ(at(2.5f), engine::Color32(0, 0, 0, 255));
}

TEST_F(QualityManagerTest, AComponentIsDecidedElsewhereOnlyBelowASwitch) {
    Ref<GameObject> top = GameObject::Create("Top");
    Ref<QualityLevelChildSwitch> sw = top->AddComponent<QualityLevelChildSwitch>();
    Ref<GameObject> below = GameObject::Create("Below");
    below->transform()->SetParent(top->transform());
    Ref<GameObject> deeper = GameObject::Create("Deeper");
    deeper->transform()->SetParent(below->transform());
    Ref<GameObject> apart = GameObject::Create("Apart");
    // The switch's own object does not count; the search concerns the objects above the one asked
    // about, at any depth, as the grandchild below shows.
    EXPECT_FALSE(QualityLevelChildSwitch::HasComponentElsewhere(sw));
    EXPECT_TRUE(QualityLevelChildSwitch::HasComponentElsewhere(below->transform()));
    EXPECT_TRUE(QualityLevelChildSwitch::HasComponentElsewhere(deeper->transform()));
    EXPECT_FALSE(QualityLevelChildSwitch::HasComponentElsewhere(apart->transform()));
}

TEST_F(QualityManagerTest, VariantNamesCarryTheFormFactorAndATabletsGeneration) {
    struct Case {
        const char* name;
        int width, height;
        iPhoneGeneration generation;
        bool useGenerationSuffix;
        std::string expected;
    };
    // The prefix comes from the constant, while the suffixes are written out in the table so that
    // a change to them is noticed.
    const std::string base = std::string(QualityManager::kVariantPrefix) + "Camera";
    // At 326 dots per inch 1334 pixels are about 4.1 inches, and the aspect is 1.78: a phone,
    // which gets no generation suffix even with the flag. The others have an aspect of about 1.33
    // and are tablets at any size.
    const Case cases[] = {
        {"a phone, with the flag", 1334, 750, iPhoneGeneration::iPhone6, true, base + "_Phone"},
        {"a tablet, without it", 2048, 1536, iPhoneGeneration::iPadMini2Gen, false, base + "_Tablet"},
        {"a small tablet", 2048, 1536, iPhoneGeneration::iPadMini2Gen, true, base + "_Tablet_Small"},
        {"a large tablet", 2732, 2048, iPhoneGeneration::iPadPro1Gen, true, base + "_Tablet_Large"},
        {"another tablet", 2048, 1536, iPhoneGeneration::iPadAir2, true, base + "_Tablet_Standard"},
    };
    for (const Case& k : cases) {
        QualityManager::ResetForTests();
        UseScreen(k.width, k.height, 326.0f);
        iPhone::set_generation(k.generation);
        // The type argument supplies the "Camera" part of the name.
        EXPECT_EQ(QualityManager::FormFactorVariantName<Camera>(k.useGenerationSuffix), k.expected) << k.name;
    }
    // A missing resource gives an empty reference instead of an exception, so a caller has to test
    // the result.
    EXPECT_FALSE(QualityManager::LoadFormFactorVariant<GameObject>(true)) << "no such resource";
}

// At boot no render-texture manager and no zone are loaded: the reset stops, the other managers
// are built all the same, and the level and the screen come on first demand.
TEST_F(QualityManagerTest, TheBootWithoutManagerOrZoneStopsTheResetAndGoesOn) {
    // Set before the root is built. This generation is one that gets the small size, which the
    // resolution and the shared texture show at the end.
    iPhone::set_generation(iPhoneGeneration::iPadAir1);
    GameRoot::get_Instance();
    QualityManager* quality = testsupport::RootManager<QualityManager>();
    // Asserted rather than expected, because the pointer is dereferenced further down.
    ASSERT_NE(quality, nullptr);
    ASSERT_NE(ZoneManager::Get(), nullptr) << "the list went on after the quality manager";
    // Asked before GetQualityLevel, since that query applies the level itself and would hide
    // whether the boot had done so.
    EXPECT_FALSE(QualityManager::get_IsQualityApplied());
    EXPECT_FALSE(quality->get_IsResolutionChosen());
    EXPECT_EQ(QualityManager::GetQualityLevel(), 2);
    // The render-texture manager's start measures the screen and chooses the resolution.
    Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<RenderTextureManager>();
    cameraObject->AddComponent<RenderToTextureEffect>();
    Step(1);
    EXPECT_TRUE(quality->get_IsResolutionChosen());
    EXPECT_EQ(quality->get_Resolution(), engine::Vector2(1024, 768));
    // The shared texture takes the chosen width, so the resolution has to be settled before the
    // texture is made.
    EXPECT_EQ(RenderTextureManager::get_SharedTexture()->width(), 1024);
    EXPECT_EQ(RenderTextureManager::get_OptionA(), 1);
}

TEST_F(QualityManagerTest, TheEffectsSwitchIsStoredThenReappliesTheFirstZonesSwitches) {
    GameRoot::get_Instance();
    // No zone exists yet. The value is stored first and the search for the zone fails afterwards,
    // so a caller that catches the exception is left with the new value.
    EXPECT_THROW(QualityManager::SetEffectsToggle(true), engine::NullReferenceException);
    EXPECT_TRUE(QualityManager::get_EffectsToggle()) << "stored before the missing zone stopped it";
    Ref<GameObject> zone = GameObject::Create("Zone");
    zone->AddComponent<ZoneTrigger>();
    Ref<GameObject> group = GameObject::Create("Group");
    group->transform()->SetParent(zone->transform());
    Ref<GameObject> high = GameObject::Create("Tree_High");
    high->transform()->SetParent(group->transform());
    // Hidden by hand, and no step follows in which the switch could start, so only the call below
    // can show it again.
    high->SetActive(false);
    group->AddComponent<QualityLevelChildSwitch>();
    // The switches are applied again when the value is false too: the high-quality child appears
    // although the effects are being turned off.
    QualityManager::SetEffectsToggle(false);
    EXPECT_FALSE(QualityManager::get_EffectsToggle());
    EXPECT_TRUE(high->activeSelf());
}

}  // namespace

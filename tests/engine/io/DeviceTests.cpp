/*
 * Checks the static device state behind SystemInfo, Screen and QualitySettings. SetProfile
 * replaces the device facts and also resets the screen and quality settings to that profile, so
 * overrides made earlier do not survive it. Screen and QualitySettings can be reset on their own
 * too, while the fixture resets through SystemInfo after each test. Setters either ignore an
 * impossible request, as SetResolution does, or clamp it to an allowed value.
 */
#include <gtest/gtest.h>

#include "engine/io/Device.h"

using namespace engine;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { SystemInfo::ResetForTests(); }
};

}  // namespace

TEST_F(DeviceTest, DefaultProfileIsA720pDesktop) {
    // Resetting SystemInfo has to bring Screen and QualitySettings back to their defaults too,
    // which the fixture's TearDown relies on.
    SystemInfo::ResetForTests();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 60}));
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
    EXPECT_FALSE(SystemInfo::supportsVibration());
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_TRUE(Screen::showCursor());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
}

TEST_F(DeviceTest, ProfileInjectsEveryFactAndResetsScreenAndQuality) {
    // Both overrides are made before SetProfile so that the checks below can tell a real reset
    // from untouched defaults.
    Screen::SetResolution(640, 480, true);
    QualitySettings::set_vSyncCount(0);

    DeviceProfile phone = DeviceProfile::Handheld();
    phone.deviceModel = "TestPhone";
    phone.processorCount = 6;
    SystemInfo::SetProfile(phone);

    EXPECT_EQ(SystemInfo::deviceModel(), "TestPhone");
    EXPECT_EQ(SystemInfo::processorCount(), 6);
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Handheld);
    EXPECT_TRUE(SystemInfo::supportsVibration());
    EXPECT_EQ(Screen::width(), phone.screenWidth);
    EXPECT_EQ(Screen::height(), phone.screenHeight);
    EXPECT_EQ(Screen::dpi(), phone.dpi);
    EXPECT_EQ(Screen::resolutions(), phone.resolutions);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), phone.defaultQualityLevel);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);  // the level's preset, not the old override
}

TEST_F(DeviceTest, SetResolutionUpdatesTheScreenAndIgnoresBadSizes) {
    Screen::SetResolution(1920, 1080, true, 144);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 144}));
    EXPECT_TRUE(Screen::fullScreen());

    Screen::SetResolution(800, 600, false);  // refresh 0 keeps the rate
    EXPECT_EQ(Screen::currentResolution(), (Resolution{800, 600, 144}));
    EXPECT_FALSE(Screen::fullScreen());

    // One bad side rejects the whole call: width, height and the full screen flag keep their
    // earlier values, so the true passed here is not applied.
    Screen::SetResolution(0, 600, true);
    Screen::SetResolution(800, -1, true);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{800, 600, 144}));
    EXPECT_FALSE(Screen::fullScreen());

    Screen::ResetForTests();
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 60}));
}

TEST_F(DeviceTest, ScreenFlagsAreSettable) {
    Screen::set_sleepTimeout(SleepTimeout::NeverSleep);
    Screen::set_orientation(ScreenOrientation::Portrait);
    Screen::set_autorotateToPortraitUpsideDown(false);
    Screen::set_lockCursor(true);
    // Compared with the plain number to pin the value of NeverSleep at -1.
    EXPECT_EQ(Screen::sleepTimeout(), -1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Screen::autorotateToPortraitUpsideDown());
    EXPECT_TRUE(Screen::autorotateToPortrait());
    EXPECT_TRUE(Screen::lockCursor());
}

TEST_F(DeviceTest, QualityLevelIsClampedToTheList) {
    const std::vector<std::string> names = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    EXPECT_EQ(QualitySettings::names(), names);
    struct Case {
        int requested;
        int expected;
    };
    // Six names give levels 0 to 5, so -5 becomes 0, and 6 and 1000 become 5.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{6, 5}, Case{1000, 5}}) {
        QualitySettings::SetQualityLevel(c.requested);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.requested;
    }
    // Stepping past either end stays at that end and does not wrap round.
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(DeviceTest, QualityLevelsApplyRisingPresets) {
    // Level 0 is read first as a baseline. Lights and shadow distance are only compared as larger,
    // so their exact numbers can change without breaking this test.
    QualitySettings::SetQualityLevel(0);
    const int fastestLights = QualitySettings::pixelLightCount();
    const float fastestShadows = QualitySettings::shadowDistance();
    QualitySettings::SetQualityLevel(5, false);
    EXPECT_GT(QualitySettings::pixelLightCount(), fastestLights);
    EXPECT_GT(QualitySettings::shadowDistance(), fastestShadows);
    EXPECT_EQ(QualitySettings::shadowCascades(), 4);
}

TEST_F(DeviceTest, QualitySettersClampToValidValues) {
    struct Case {
        int requested;
        int antiAliasing;
        int cascades;
        int vSync;
    };
    // Columns are requested, antiAliasing, cascades, vSync. Anti-aliasing and cascades round down
    // to a supported step: 3 gives 2 samples and 2 cascades, 7 gives 4 and 4, and 16 gives 8 and
    // 4. The vSync count is only clamped to 0 to 4, so 3 stays 3.
    const Case cases[] = {{-1, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}, {3, 2, 2, 3}, {4, 4, 4, 4}, {7, 4, 4, 4}, {16, 8, 4, 4}};
    for (const Case& c : cases) {
        QualitySettings::set_antiAliasing(c.requested);
        QualitySettings::set_shadowCascades(c.requested);
        QualitySettings::set_vSyncCount(c.requested);
        EXPECT_EQ(QualitySettings::antiAliasing(), c.antiAliasing) << c.requested;
        EXPECT_EQ(QualitySettings::shadowCascades(), c.cascades) << c.requested;
        EXPECT_EQ(QualitySettings::vSyncCount(), c.vSync) << c.requested;
    }
    QualitySettings::set_pixelLightCount(-3);
    QualitySettings::set_shadowDistance(-10.0f);
    QualitySettings::set_particleRaycastBudget(-1);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 0);
    EXPECT_EQ(QualitySettings::shadowDistance(), 0.0f);
    EXPECT_EQ(QualitySettings::particleRaycastBudget(), 0);

    QualitySettings::ResetForTests();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
}

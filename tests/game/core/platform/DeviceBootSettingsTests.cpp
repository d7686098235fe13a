/*
 * Tests what the boot component does to the device when its Start runs: frame rate, rotation lock
 * and a routine that switches the sleep timeout back and forth, chosen by device model. BootOn
 * installs a device profile, creates the component and runs one frame. The settings are global to
 * the process, so teardown puts them back. The routine, the switch component, the pause hook and
 * the list of resolutions have tests of their own.
 */
#include "game/core/platform/DeviceBootSettings.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "game/core/platform/PlatformTraits.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::Application;
using engine::DeviceProfile;
using engine::Screen;
using engine::SleepTimeout;
using engine::SystemInfo;

namespace {

class DeviceBootSettingsTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        SystemInfo::ResetForTests();
        Application::ResetForTests();
        // The handler is static and may hold a lambda that refers to a finished test's local
        // variables, so it must not outlast the test.
        DeviceBootSettings::pauseHandler() = nullptr;
    }
    void BootOn(const std::string& model) {
        DeviceProfile profile = DeviceProfile::Handheld();
        profile.deviceModel = model;
        SystemInfo::SetProfile(profile);
        // Switched on beforehand, so that a locked result proves the boot code turned rotation
        // off, and a lock from the previous case can't carry over.
        Screen::set_autorotateToPortrait(true);
        Screen::set_autorotateToLandscapeLeft(true);
        boot = engine::GameObject::Create("boot")->AddComponent<DeviceBootSettings>();
        Step();  // Start runs
    }
    engine::Ref<DeviceBootSettings> boot;
};

TEST_F(DeviceBootSettingsTest, FrameRateRotationAndKeepAwakeByModel) {
    struct Case {
        std::string model;
        int frameRate;
        bool rotationLocked;
        bool keepAwakeRoutine;
    };
    // An empty or unlisted model gets the defaults: 60 frames, free rotation and the routine
    // running. The last entry differs from a real model name only in case and must land there too.
    const Case cases[] = {{DeviceBootSettings::kModelA, 60, true, true},
                          {DeviceBootSettings::kModelB, 60, false, false},
                          {DeviceBootSettings::kModelC, 30, false, true},
                          {"", 60, false, true},
                          {"iphone4,1", 60, false, true}};  // exact, case-sensitive match only
    for (const Case& c : cases) {
        BootOn(c.model);
        EXPECT_EQ(Application::targetFrameRate(), c.frameRate) << c.model;
        EXPECT_EQ(!Screen::autorotateToPortrait() && !Screen::autorotateToLandscapeLeft() &&
                      !Screen::autorotateToLandscapeRight() && !Screen::autorotateToPortraitUpsideDown(),
                  c.rotationLocked)
            << c.model;
        EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep) << c.model;
        // The routine's first wait ends on the next frame, when it hands back the system setting.
        Step();
        EXPECT_EQ(Screen::sleepTimeout(), c.keepAwakeRoutine ? SleepTimeout::SystemSetting : SleepTimeout::NeverSleep)
            << c.model;
        // Ends this case's routine, which would otherwise go on changing the global sleep timeout
        // during the next case.
        engine::Object::DestroyImmediate(boot->gameObject());
    }
}

TEST_F(DeviceBootSettingsTest, KeepAwakeRoutineAlternatesOnItsSchedule) {
    BootOn(DeviceBootSettings::kModelC);
    Step();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    // 540 frames of 1/60 s make 9 s, which leaves about 60 frames of the wait for the loop below
    // to count.
    Step(540, 1.0f / 60.0f);  // 9 s: still in the 10 s wait
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    int frames = 0;
    // The limit of 200 frames ends the loop even if the setting never changes; the check on the
    // count then fails.
    while (Screen::sleepTimeout() == SleepTimeout::SystemSetting && frames < 200) {
        Step();
        ++frames;
    }
    // Two frames of slack allow for rounding in the summed frame times and for the frame in which
    // the wait begins.
    EXPECT_NEAR(frames, 60, 2);  // the rest of the 10 s
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    // The keep-awake setting lasts a single frame before the system setting returns for another 10
    // s.
    Step();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(DeviceBootSettingsTest, SleepRoutineStepsAndSwitchMembers) {
    SleepTimeoutRoutine routine;
    // MoveNext applies a setting and returns how long to wait before the next call. The negative
    // value is no real delay: such a wait is over on the next frame. The third call starts the
    // cycle again.
    EXPECT_FLOAT_EQ(routine.MoveNext(), -2.0f);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FLOAT_EQ(routine.MoveNext(), 10.0f);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_FLOAT_EQ(routine.MoveNext(), -2.0f);

    auto sw = engine::GameObject::Create("switch")->AddComponent<SleepTimeoutSwitch>();
    // The methods are looked up by these strings, so renaming one in the component would break
    // callers like this.
    sw->gameObject()->SendMessage("KeepAwake");
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    sw->gameObject()->SendMessage("UseSystemSleep");
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(DeviceBootSettingsTest, GoingToTheBackgroundPausesTheGame) {
    int pauses = 0;
    DeviceBootSettings::pauseHandler() = [&] { ++pauses; };
    BootOn("x");
    // Pausing calls the handler and resuming does not, so one round trip counts as 1.
    player->SetPaused(true);
    player->SetPaused(false);
    EXPECT_EQ(pauses, 1);
}

TEST(PlatformDisplayInfoTest, ResolutionsFallBackToFiveFixedSizesLargestFirst) {
    DeviceProfile profile;
    // An empty list from the device is what brings in the fixed sizes.
    profile.resolutions.clear();
    SystemInfo::SetProfile(profile);
    const std::vector<engine::Resolution> expected = {
        {1920, 1080, 0}, {1600, 900, 0}, {1280, 720, 0}, {1024, 576, 0}, {640, 360, 0}};
    EXPECT_EQ(PlatformDisplayInfo::GetResolutions(), expected);
    // This test has no fixture to clean up after it, so it restores the profile itself. With the
    // default profile back, the screen's own list is returned unchanged.
    SystemInfo::ResetForTests();
    EXPECT_EQ(PlatformDisplayInfo::GetResolutions(), Screen::resolutions());
    EXPECT_FALSE(PlatformTraits::GetBindingsScriptOverride().has_value());
    EXPECT_NE(PlatformDisplayInfo::get_ConsoleScriptNameA(), PlatformDisplayInfo::get_ConsoleScriptNameB());
}

}  // namespace

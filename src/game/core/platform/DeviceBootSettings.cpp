/*
 * Applies sleep, rotation and frame rate settings by device model when the component starts, then
 * keeps switching the sleep timeout from a coroutine. Pausing and asset clean-up go through
 * replaceable static handlers, so other modules can install their own functions. A second
 * component offers the two sleep settings as methods registered by name.
 */
#include "game/core/platform/DeviceBootSettings.h"

#include "engine/scene/Resources.h"

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "game/core/DebugLog.h"

namespace game {

// step_ flips between 0 and 1, so the calls return -2, 10, -2, 10 and so on, each after setting
// the matching timeout.
float SleepTimeoutRoutine::MoveNext() {
    if (step_ == 0) {
        Screen::set_sleepTimeout(SleepTimeout::NeverSleep);
        step_ = 1;
        return -2.0f;
    }
    Screen::set_sleepTimeout(SleepTimeout::SystemSetting);
    step_ = 0;
    return 10.0f;
}

void DeviceBootSettings::Reflect(Reflector& r) { Super::Reflect(r); }

std::function<void()>& DeviceBootSettings::pauseHandler() {
    // A function-local static is built on first use, so a handler can be installed at any time,
    // and all instances share it.
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& DeviceBootSettings::unloadUnusedAssets() {
    static std::function<void()> unload = [] { Resources::UnloadUnusedAssets(); };
    return unload;
}

void DeviceBootSettings::PauseGame() {
    if (pauseHandler()) pauseHandler()();
}

Coroutine DeviceBootSettings::CreateSleepRoutine() {
    // The routine object lives in the coroutine frame, so its step survives each wait. The loop
    // has no end of its own.
    SleepTimeoutRoutine routine;
    for (;;) co_await WaitForSeconds(routine.MoveNext());
}

void DeviceBootSettings::Start() {
    const std::string model = SystemInfo::deviceModel();
    Screen::set_sleepTimeout(SleepTimeout::SystemSetting);
    if (model == kModelA) {
        Screen::set_autorotateToPortrait(false);
        Screen::set_autorotateToPortraitUpsideDown(false);
        Screen::set_autorotateToLandscapeLeft(false);
        Screen::set_autorotateToLandscapeRight(false);
    }
    Screen::set_sleepTimeout(SleepTimeout::NeverSleep);
    // For model B no routine follows, so the NeverSleep set just above stays in force.
    if (model != kModelB) StartCoroutine(CreateSleepRoutine());
    DebugLog::Log(kLogPrefix + model);
    Application::set_targetFrameRate(model == kModelC ? 30 : 60);
    if (unloadUnusedAssets()) unloadUnusedAssets()();
}

void DeviceBootSettings::OnApplicationPause(bool paused) {
    if (paused) PauseGame();
}

void SleepTimeoutSwitch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("KeepAwake", &SleepTimeoutSwitch::KeepAwake);
    r.Method("UseSystemSleep", &SleepTimeoutSwitch::UseSystemSleep);
}

void SleepTimeoutSwitch::KeepAwake() { Screen::set_sleepTimeout(SleepTimeout::NeverSleep); }
void SleepTimeoutSwitch::UseSystemSleep() { Screen::set_sleepTimeout(SleepTimeout::SystemSetting); }

}  // namespace game

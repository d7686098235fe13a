#pragma once
// Device settings made at start-up: screen sleep, auto-rotation, target frame rate and a memory
// clean-up, chosen by device model; the keep-awake routine; and a component with the two sleep
// settings for scene events to call.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "game/core/Prelude.h"

namespace game {

// One resumption after another: stay awake and wait -2 s (ends on the next frame), then the
// system's sleep setting and wait 10 s, and again.
class SleepTimeoutRoutine {
public:
    // Applies the step's sleep timeout and returns the seconds to wait before the next one.
    float MoveNext();
    int get_Step() const { return step_; }

private:
    int step_ = 0;
};

class DeviceBootSettings : public MonoBehaviour {
    ENGINE_COMPONENT(DeviceBootSettings, MonoBehaviour)
public:
    // Model A locks auto-rotation, model B gets no keep-awake routine, model C runs at 30 fps.
    static constexpr const char* kModelA = "iPad1,1";
    static constexpr const char* kModelB = "iPhone3,1";
    static constexpr const char* kModelC = "iPhone4,1";
    static constexpr const char* kLogPrefix = "Device model: ";

    void Reflect(Reflector& r) override;
    Coroutine CreateSleepRoutine();
    // Pauses the game and its audio, through the handler the game manager installs.
    static void PauseGame();
    static std::function<void()>& pauseHandler();
    // The engine's resource clean-up, connected by the resources module.
    static std::function<void()>& unloadUnusedAssets();

protected:
    void Start() override;
    // Going to the background pauses the game.
    void OnApplicationPause(bool paused) override;
};

class SleepTimeoutSwitch : public MonoBehaviour {
    ENGINE_COMPONENT(SleepTimeoutSwitch, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void KeepAwake();
    void UseSystemSleep();
};

}  // namespace game
